#include "engine/delete_absence.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/audit_trail.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "host/active_session.h"

#include <exception>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

QString deleteLocked(qint32 masterId, qint32 absenceNdx)
{
    const ReadFailureWatch reads(ActiveServer());
    QString error;
    EmployeeWorkspace ws;
    if (!ws.load(masterId, &error))
        return error.isEmpty() ? QStringLiteral("the employee's absences could not be read") : error;
    Recordset& absences = ws.absences();
    const Recordset::Bookmark target = absences.findKey(F("Ndx"), absenceNdx);
    if (target < 0 || !absences.setBookmark(target))
        return QStringLiteral("The absence could not be found.");
    const QString type = absences.value(F("Reason")).stringOr(QString());
    const OADate start = absences.value(F("Start_Date")).toDate().dateOnly();

    AuditTrail audit(masterId);
    if (!audit.open())
        return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
    audit.remember(absences);
    audit.addRemoval(absences, target);

    HostAnswers host(masterId);
    PlanCache plans;
    EmployeeCalculation calc(ws, host, plans);
    absences.setBookmark(target);
    // The plan year of the sickness it belonged to (a continuation counts from its first day).
    const Value sickStart = absences.value(F("OSP_Sick_Start_Date"));
    calc.touchYear(type, sickStart.isEmptyOrNull() ? start : sickStart.toDate().dateOnly());
    calc.touchYear(type, start);
    ws.dropDaysOf(target);
    absences.Delete();
    if (const QString outside = ws.datesOutsideWorkingYears(); !outside.isEmpty())
        return outside;
    calc.recalculateFrom(start, {});
    calc.rebuildTouchedYears();
    audit.addChanged(absences, calc.recalculated());
    if (reads.failed())
        return reads.reason();
    if (!calc.save(audit.rows(), {}, &error))
        return error.isEmpty() ? QStringLiteral("the changes could not be saved") : error;
    return QString();
}

} // namespace

QString DeleteAbsenceRecord(qint32 masterId, qint32 absenceNdx)
{
    if (masterId <= 0 || absenceNdx <= 0)
        return QStringLiteral("The absence could not be found.");
    const ProcessingScope busy;
    EmployeeTransaction transaction(ActiveServer(), masterId);
    if (!transaction.isOpen())
        return transaction.error();
    QString failure;
    try {
        failure = deleteLocked(masterId, absenceNdx);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unexpected failure");
    }
    if (!failure.isEmpty())
        return failure; // the transaction rolls back as it goes
    return transaction.commit() ? QString() : transaction.error();
}

} // namespace osp
