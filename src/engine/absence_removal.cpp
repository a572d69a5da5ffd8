#include "engine/absence_removal.h"

#include "data/cls_server_exe.h"
#include "engine/audit_trail.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "host/session.h"

namespace osp {

AbsenceRemoval removeLoadedAbsence(Session& session, qint32 masterId, EmployeeWorkspace& ws, Recordset::Bookmark target, AuditTrail& audit,
                                   const ReadFailureWatch& reads)
{
    AbsenceRemoval result;
    Recordset& absences = ws.absences();
    audit.remember(absences);
    audit.addRemoval(absences, target);

    absences.setBookmark(target);
    const QString type = absences.value(QStringLiteral("Reason")).stringOr(QString());
    const OADate start = absences.value(QStringLiteral("Start_Date")).toDate().dateOnly();
    const Value sickStart = absences.value(QStringLiteral("OSP_Sick_Start_Date"));

    HostAnswers host(session.host(), masterId);
    PlanCache plans(session.server());
    EmployeeCalculation calc(session, ws, host, plans);
    // The plan year of the sickness it belonged to (a continuation counts from its
    // first day), and the one it starts in.
    calc.touchYear(type, sickStart.isEmptyOrNull() ? start : sickStart.toDate().dateOnly());
    calc.touchYear(type, start);
    ws.dropDaysOf(target);
    absences.Delete();
    // The absence removed may be the one with a date out of range; others may not be.
    result.why = ws.datesOutsideWorkingYears();
    if (!result.why.isEmpty()) {
        result.outcome = AbsenceRemoval::Outcome::OutsideWorkingYears;
        return result;
    }
    calc.recalculateFrom(start, {});
    calc.rebuildTouchedYears();
    audit.addChanged(absences, calc.recalculated());
    if (reads.failed()) {
        result.outcome = AbsenceRemoval::Outcome::ReadFailed;
        result.why = reads.reason();
    } else if (!calc.save(audit.rows(), {}, &result.why)) {
        result.outcome = AbsenceRemoval::Outcome::SaveFailed;
    }
    return result;
}

} // namespace osp
