/*
 * Entry points that act on one employee's absences and on the audit log. RemoveAbsence and
 * AddAbsence each open an EmployeeTransaction for the employee first and commit only after the
 * removal or the calculation has succeeded; an early return leaves it uncommitted. The
 * recalculation entries hand on to RecalculateEmployee and to the plan-assignment run. The readers
 * return record sets marked read-only.
 */
#include "engine/absence_operations.h"

#include "engine/absence_processing.h"
#include "engine/absence_removal.h"
#include "engine/absence_validation.h"
#include "engine/audit_trail.h"
#include "engine/progress_sink.h"
#include "engine/recalculate_plan_assignments.h"

#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "data/transaction_guard.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "host/session.h"

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// A null pointer is passed through unchanged.
RecordsetPtr readOnly(RecordsetPtr rs)
{
    if (rs)
        rs->setReadOnly(true);
    return rs;
}

} // namespace

Result<bool> RemoveAbsence(Session& session, OADate StartDate, OADate EndDate, qint32 MasterId, const QString& AbsenceType)
{
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), MasterId);
    if (!transaction.isOpen())
        return Error(transaction.error());
    const ReadFailureWatch reads(&session.server());
    QString error;
    EmployeeWorkspace ws(session.server());
    if (!ws.load(MasterId, &error))
        return Error(error);
    Recordset& absences = ws.absences();
    Recordset::Bookmark target = -1;
    // The first absence whose reason, start day and end day all match is taken; a second absence
    // with the same type and dates is left in place.
    for (absences.MoveFirst(); !absences.EOF_(); absences.MoveNext()) {
        if (absences.value(F("Reason")).toString() == AbsenceType
            && absences.value(F("Start_Date")).toDate().day() == StartDate.day()
            && absences.value(F("End_Date")).toDate().day() == EndDate.day()) {
            target = absences.bookmark();
            break;
        }
    }
    // No match gives false, and nothing is committed.
    if (target < 0)
        return false;

    // The audit table is optional here: without it the removal goes ahead unrecorded.
    AuditTrail audit(session, MasterId);
    audit.open();
    const AbsenceRemoval removal = removeLoadedAbsence(session, MasterId, ws, target, audit, reads);
    // Dates outside the working years come back as an error with no text.
    if (removal.outcome == AbsenceRemoval::Outcome::OutsideWorkingYears)
        return Error(QString());
    if (!removal.ok())
        return Error(removal.why);
    if (!transaction.commit())
        return Error(transaction.error());

    // The removal is committed; only a row found again means it did not take.
    const Result<RecordsetPtr> check = session.server().fetch(
        QStringLiteral("SELECT Ndx FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Start_Date = ? AND End_Date = ? AND Reason = ?"),
        {Value(int(MasterId)), Value(StartDate.dateOnly()), Value(EndDate.dateOnly()), Value(AbsenceType)});
    if (check && !check.value()->EOF_())
        return Error(QString());
    return true;
}

qint32 AddAbsence(Session& session, qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                  const QString& Reason_For_Absence, const QString& Certification, OADate Certificate_Expiry,
                  bool Unpaid, bool Full_Pay, bool Exclude_From_Entitlement, const QString& Notes, QString* why,
                  const AbsenceEntryCheck& check)
{
    QString ignored;
    // Failures are written through this reference, to the caller's string or to a local one, so no
    // step needs to test why for null.
    QString& failure = why ? *why : ignored;
    // A day of 0 means no date. The same day for start and end is allowed; a start one day after
    // the end is refused.
    if (Master_Id <= 0 || Start_Date.day() == 0 || End_Date.day() == 0 || Start_Date.day() > End_Date.day()) {
        failure = QStringLiteral("no employee, no dates, or the start after the end");
        return 0;
    }
    // Checked before the transaction opens, and raised to the host as well as returned.
    if (!isWithinWorkingYears(Start_Date) || !isWithinWorkingYears(End_Date)) {
        failure = outsideWorkingYearsMessage(QStringLiteral("The absence dates"));
        session.host().RaiseFailureText(failure);
        return 0;
    }
    EmployeeTransaction transaction(&session.server(), Master_Id);
    if (!transaction.isOpen()) {
        failure = transaction.error();
        return 0;
    }
    RecordsetPtr rs = transaction.server()->NewRowsOf(QStringLiteral("DB_OSP_ABSENCE"));
    if (!rs) {
        failure = transaction.server()->lastError();
        return 0;
    }
    // The row is added and updated in the record set before the check, so the check and
    // ProcessAbsenceRecord find it as the current row; no Ndx is set here.
    rs->AddNew();
    rs->setValue(F("Master_Id"), Value(int(Master_Id)));
    rs->setValue(F("Start_Date"), Value(Start_Date.dateOnly()));
    rs->setValue(F("Reason"), Value(Reason));
    rs->setValue(F("End_Date"), Value(End_Date.dateOnly()));
    rs->setValue(F("Reason_For_Absence"), Value(Reason_For_Absence));
    rs->setValue(F("Certification"), Value(Certification));
    // An expiry with no date leaves the field as the new row has it.
    if (Certificate_Expiry.day() > 0)
        rs->setValue(F("Certificate_Expiry"), Value(Certificate_Expiry.dateOnly()));
    rs->setValue(F("Unpaid"), Value(Unpaid ? 1 : 0));
    rs->setValue(F("Full_Pay"), Value(Full_Pay ? 1 : 0));
    rs->setValue(F("Exclude_From_Entitlement"), Value(Exclude_From_Entitlement ? 1 : 0));
    rs->setValue(F("Notes"), Value(Notes));
    rs->Update();
    // A refused check returns 0 with the check's own reason, before any calculation.
    if (!(check ? check(session, rs, &failure) : ValidateAbsenceEntry(session, rs, &failure)))
        return 0;
    ProcessAbsenceArgs args;
    args.bSilent = true;
    if (const Status processed = ProcessAbsenceRecord(session, rs, args); !processed) {
        failure = processed.error().text;
        session.host().RaiseFailureText(QStringLiteral("Add Absence: - ") + failure);
        return 0;
    }
    if (!transaction.commit()) {
        failure = transaction.error();
        return 0;
    }
    // The Ndx is read from the caller's row, which the processing fills in from what it saved.
    return rs->value(F("Ndx")).toLong();
}

Status UpdateAbsenceRecords(Session& session, qint32 lMasterId, OADate dtFrom, bool ClearBreakdown, const QString& strType)
{
    Q_UNUSED(dtFrom);
    Q_UNUSED(ClearBreakdown);
    Q_UNUSED(strType);
    // Every assignment's years are rebuilt; no shared plan cache is given and half days are not
    // rebuilt.
    return RecalculateEmployee(session, lMasterId, nullptr, false, 0, true);
}

QString RecalculatePlanAssignments(Session& session, qint32 planId, bool RebuildHalfDays)
{
    const BulkRunResult result = RecalculatePlanAssignments(session, planId, RebuildHalfDays, false, nullptr);
    // A message, when there is one, wins over the failures; otherwise the failures are joined by
    // newlines, giving "" when there are none.
    return result.message.isEmpty() ? result.failures.join(QLatin1Char('\n')) : result.message;
}

Result<RecordsetPtr> GetDailyBreakdown(Session& session, qint32 lAbsenceId)
{
    Result<RecordsetPtr> rows = session.server().fetch(
        QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? ORDER BY Start_Date"), {Value(int(lAbsenceId))});
    if (rows)
        readOnly(rows.value());
    return rows;
}

Result<RecordsetPtr> GetAuditRows(Session& session, const QString& AbsenceType)
{
    const QString order = QStringLiteral(" ORDER BY Master_Id, Absence_Id, Change_Date, New_Start_Date");
    // The comparison with "ALL" is case-sensitive: any other text filters on Absence_Type.
    Result<RecordsetPtr> rows = AbsenceType == QLatin1String("ALL")
        ? session.server().fetch(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT") + order)
        : session.server().fetch(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT WHERE Absence_Type = ?") + order,
                                 {Value(AbsenceType)});
    if (rows)
        readOnly(rows.value());
    return rows;
}

Status ClearAuditLog(Session& session, qint32 MasterId, qint32 AbsenceID, OADate ClearDate)
{
    ClsServerExe* server = &session.server();
    QStringList conditions;
    QList<Value> params;
    // The absence filter is added only with an employee: an absence id given alone is ignored.
    if (MasterId > 0) {
        conditions << QStringLiteral("Master_Id = ?");
        params << Value(int(MasterId));
        if (AbsenceID > 0) {
            conditions << QStringLiteral("Absence_Id = ?");
            params << Value(int(AbsenceID));
        }
    }
    if (ClearDate.day() > 0) {
        // Rows changed at any time on the day count: everything before the next day.
        conditions << QStringLiteral("Change_Date < ?");
        // For example, a ClearDate at any time on date D gives Change_Date < D+1 at midnight, so
        // all of D's rows are deleted.
        params << Value(ClearDate.dateOnly().addDays(1));
    }
    QString sql = QStringLiteral("DELETE FROM LOG_OSP_AUDIT");
    // With no conditions every audit row is deleted.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The count of deleted rows is not used; only a failure is returned.
    if (const Result<int> removed = server->execute(sql, params); !removed)
        return removed.error();
    return {};
}

} // namespace osp
