/*
 * Validates, saves and deletes an employee's plan assignments against DB_OSP_PLANS and
 * DB_OSP_YEARLY_BREAKDOWN. A save first validates the entry. Then, inside one employee
 * transaction, it checks for clashing assignments of the same type, ends an open-ended assignment
 * in force when a new open-ended one starts, writes the row and recalculates the employee before
 * committing. A delete removes the row's plan years, then the row, then recalculates and commits.
 * Every failure returns before the commit and becomes a refusal.
 */
#include "engine/plan_assignment_save.h"

#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "data/recordset.h"
#include "data/transaction_guard.h"
#include "engine/absence_processing.h"
#include "engine/host_answers.h"
#include "host/session.h"
#include "plans/cls_plan_template.h"

namespace osp {
namespace {

// Titles shown with refusals: one for plan-level problems, one for bad entry values.
const QString kPlanTitle = QStringLiteral("Absence Plan");
const QString kInvalidDateTitle = QStringLiteral("Invalid Plan Date");

PlanAssignmentOutcome failed(const QString& why) { return PlanAssignmentOutcome::failure(why); }

// The other assignments of the type that stand in the way of this one.
PlanAssignmentOutcome overlapOf(ClsServerExe& server, const PlanAssignmentEntry& entry)
{
    // An open-ended entry is measured by its start date alone. For an entry from day 100 to day
    // 200, another assignment of the type starting on day 250 is refused by the first query, and
    // one ending on day 150 by the second.
    const OADate latest = entry.End_Date.value_or(entry.Start_Date);
    // Excludes the entry's own row by Ndx, so editing an assignment does not clash with itself.
    const Result<RecordsetPtr> later = server.fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Master_Id = ? AND Ndx <> ? "
                                                        "AND Plan_Type = ? AND Start_Date >= ?"),
                                         {Value(int(entry.Master_Id)), Value(int(entry.Ndx)), Value(entry.Plan_Type),
                                          Value(latest)});
    if (!later)
        return failed(later.error().text);
    if (!later.value()->EOF_())
        return PlanAssignmentOutcome::refusal(
            QStringLiteral("A plan of this type already exists with a start date on or after the one specified."), kPlanTitle);
    // A row with a Null End_Date never matches End_Date >= ?, so an open-ended assignment already
    // in force passes here and is left for closePlanInForce.
    const Result<RecordsetPtr> endsLater = server.fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Master_Id = ? AND Ndx <> ? "
                                                           "AND Plan_Type = ? AND End_Date >= ?"),
                                            {Value(int(entry.Master_Id)), Value(int(entry.Ndx)), Value(entry.Plan_Type),
                                             Value(entry.Start_Date)});
    if (!endsLater)
        return failed(endsLater.error().text);
    if (!endsLater.value()->EOF_())
        return PlanAssignmentOutcome::refusal(
            QStringLiteral("A plan of this type already exists with an end date later than the plan start date specified."),
            kPlanTitle);
    return PlanAssignmentOutcome();
}

// A new open assignment ends the one of its type in force the day before it
// starts: that one ends on that day and loses its later plan years. The one in
// force is found by its dates, never by its place among the rows.
Status closePlanInForce(ClsServerExe& server, const PlanAssignmentEntry& entry)
{
    // Example: a new assignment starting on day 100 makes day 99 the last day of the one in force.
    const OADate dayBefore = entry.Start_Date.addDays(-1);
    // Matches assignments started by day 99 that are open or still running on day 100; the
    // descending order puts the latest start first, then the highest Ndx.
    const Result<RecordsetPtr> read =
        server.fetch(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ? AND Ndx <> ? AND Plan_Type = ? "
                                    "AND Start_Date <= ? AND (End_Date IS NULL OR End_Date >= ?) "
                                    "ORDER BY Start_Date DESC, Ndx DESC"),
                     {Value(int(entry.Master_Id)), Value(int(entry.Ndx)), Value(entry.Plan_Type), Value(dayBefore),
                      Value(entry.Start_Date)});
    if (!read)
        return read.error();
    const RecordsetPtr& previous = read.value();
    // Having no assignment in force is not an error: nothing is closed.
    if (previous->EOF_())
        return {};
    previous->MoveFirst();
    const qint32 previousNdx = previous->value(QStringLiteral("Ndx")).toLong();
    if (!previous->setValue(QStringLiteral("End_Date"), Value(dayBefore)) || !previous->Update())
        return Status::failure(QStringLiteral("the plan in force could not be given its end date"));
    // The new end date reaches the database before that assignment's later plan years are deleted.
    if (const Result<RecordsetPtr> written = server.batchUpdate(previous); !written)
        return written.error();
    // Removes only plan years that start after the new end day; those starting on or before it
    // stay.
    const Result<int> removed =
        server.execute(QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN WHERE Parent_Id = ? AND Start_Date > ? AND Master_Id = ?"),
                       {Value(int(previousNdx)), Value(dayBefore), Value(int(entry.Master_Id))});
    if (!removed)
        return removed.error();
    return {};
}

// Empty text is stored as Null rather than as an empty string.
Value textOrNull(const QString& text) { return text.isEmpty() ? Value::null() : Value(text); }

// Inserts or updates the row; its Ndx, or why it could not be written.
Result<qint32> writeAssignment(ClsServerExe& server, const PlanAssignmentEntry& entry)
{
    // Looked up by Ndx and Master_Id together, so a key that belongs to another employee reads as
    // no row.
    const Result<RecordsetPtr> read = server.fetch(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = ? AND Master_Id = ?"),
                                                   {Value(int(entry.Ndx)), Value(int(entry.Master_Id))});
    if (!read)
        return read.error();
    const RecordsetPtr& rows = read.value();
    // No row with a non-zero Ndx means the row has gone; only Ndx 0 asks for a new row, and only a
    // new row has Master_Id set.
    if (rows->EOF_()) {
        if (entry.Ndx != 0)
            return Result<qint32>::failure(QStringLiteral("the plan assignment was removed while it was being edited"));
        rows->AddNew();
        rows->setValue(QStringLiteral("Master_Id"), Value(int(entry.Master_Id)));
    } else {
        rows->MoveFirst();
    }
    // The && chain stops at the first field that cannot be set, and Update runs only when every
    // field was set.
    const bool filled = rows->setValue(QStringLiteral("Plan_Id"), Value(int(entry.Plan_Id)))
        && rows->setValue(QStringLiteral("Plan_Type"), Value(entry.Plan_Type))
        && rows->setValue(QStringLiteral("Start_Date"), Value(entry.Start_Date))
        && rows->setValue(QStringLiteral("End_Date"), entry.End_Date ? Value(*entry.End_Date) : Value::null())
        && rows->setValue(QStringLiteral("Reason"), textOrNull(entry.Reason))
        && rows->setValue(QStringLiteral("End_Reason"), textOrNull(entry.End_Reason)) && rows->Update();
    if (!filled)
        return Result<qint32>::failure(QStringLiteral("the plan assignment's values could not be set"));
    // The bookmark is kept across batchUpdate and restored so that Ndx is read from the same row;
    // a key of zero or less fails the write.
    const Recordset::Bookmark position = rows->bookmark();
    if (const Result<RecordsetPtr> written = server.batchUpdate(rows); !written)
        return written.error();
    rows->setBookmark(position);
    const qint32 ndx = rows->value(QStringLiteral("Ndx")).toLong();
    if (ndx <= 0)
        return Result<qint32>::failure(QStringLiteral("the plan assignment was written without a key"));
    return ndx;
}

} // namespace

PlanAssignmentOutcome ValidatePlanAssignment(Session& session, const PlanAssignmentEntry& entry)
{
    // The checks run in a fixed order and only the first failure is reported; the host is asked
    // only once the entry's own fields are filled in.
    if (entry.Start_Date.isZero())
        return PlanAssignmentOutcome::refusal(QStringLiteral("Please enter a start date for the plan"), kInvalidDateTitle);
    if (entry.Reason.isEmpty())
        return PlanAssignmentOutcome::refusal(QStringLiteral("Please enter a reason for assigning this plan"),
                                              kInvalidDateTitle);
    if (entry.Plan_Type.isEmpty())
        return PlanAssignmentOutcome::refusal(QStringLiteral("Please choose a plan type"), kInvalidDateTitle);
    HostAnswers host(session.host(), entry.Master_Id);
    const EmployeeDataPtr employee = host.employee(entry.Start_Date);
    if (!employee) // the host has said why
        return PlanAssignmentOutcome::refusal(QString(), QString());
    clsPlanTemplate plan;
    plan.setServer(&session.server());
    if (!plan.LoadPlanFromDB(entry.Plan_Id))
        return PlanAssignmentOutcome::refusal(QStringLiteral("The plan could not be found."), kPlanTitle);
    // Plans of the ePermanentStartDate type count from the employee's service date, all others
    // from the status date.
    const OADate earliest =
        plan.ServiceDateType() == ePermanentStartDate ? employee->ServiceDate() : employee->StatusDate();
    // Compared by day number, so a start on the earliest day itself passes whatever its time.
    if (entry.Start_Date.day() < earliest.day())
        return PlanAssignmentOutcome::refusal(
            employee->Forenames() + QLatin1Char(' ') + employee->Surname()
                + QStringLiteral(" was not an employee at the start date specified.\r\rPlease assign a start date on or "
                                 "after ")
                + formatLongDate(earliest) + QStringLiteral(" for this employee."),
            kInvalidDateTitle);
    return PlanAssignmentOutcome();
}

PlanAssignmentOutcome SavePlanAssignment(Session& session, const PlanAssignmentEntry& entry)
{
    // Validation runs before any transaction is opened, so a refused entry touches nothing.
    if (PlanAssignmentOutcome invalid = ValidatePlanAssignment(session, entry); invalid.refused)
        return invalid;
    // An end on the same day as the start is allowed; only an end on an earlier day is refused.
    if (entry.End_Date && entry.End_Date->day() < entry.Start_Date.day())
        return PlanAssignmentOutcome::refusal(QStringLiteral("The plan's end date is before its start date."),
                                              kInvalidDateTitle);
    // Held for the whole save, until the function returns.
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), entry.Master_Id);
    if (!transaction.isOpen())
        return failed(transaction.error());
    ClsServerExe& server = *transaction.server();
    if (PlanAssignmentOutcome overlap = overlapOf(server, entry); overlap.refused)
        return overlap;
    // Only a new (Ndx 0) open-ended entry closes the assignment in force; edits and entries with
    // an end date leave it alone.
    if (entry.Ndx == 0 && !entry.End_Date)
        if (const Status closed = closePlanInForce(server, entry); !closed)
            return failed(closed.error().text);
    const Result<qint32> written = writeAssignment(server, entry);
    if (!written)
        return failed(written.error().text);
    PlanAssignmentOutcome outcome;
    outcome.Ndx = written.value();
    // Every plan year and every absence again, with the whole history in view.
    if (const Status recalculated = RecalculateEmployee(session, entry.Master_Id, nullptr, false, 0, true); !recalculated)
        return failed(recalculated.error().text);
    // saved is set only after the commit succeeds, so any earlier return leaves it false.
    if (!transaction.commit())
        return failed(transaction.error());
    outcome.saved = true;
    return outcome;
}

PlanAssignmentOutcome DeletePlanAssignment(Session& session, qint32 masterId, qint32 ndx)
{
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), masterId);
    if (!transaction.isOpen())
        return failed(transaction.error());
    ClsServerExe& server = *transaction.server();
    const Result<RecordsetPtr> row = server.fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Ndx = ? AND Master_Id = ?"),
                                                  {Value(int(ndx)), Value(int(masterId))});
    if (!row)
        return failed(row.error().text);
    // A key not found for this employee is refused with the locked-page message rather than
    // reported as a failure.
    if (row.value()->EOF_())
        return PlanAssignmentOutcome::refusal(QStringLiteral("The current page is locked and cannot be deleted."),
                                              QStringLiteral("Absence"));
    // Its plan years go with it: none may be left to feed the accrued report.
    const QList<Value> keys{Value(int(ndx)), Value(int(masterId))};
    // Plan years go first, then the assignment row, both matched on the employee as well as on the
    // Ndx.
    if (Result<int> years = server.execute(QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN WHERE Parent_Id = ? AND Master_Id = ?"), keys);
        !years)
        return failed(years.error().text);
    if (Result<int> plan = server.execute(QStringLiteral("DELETE FROM DB_OSP_PLANS WHERE Ndx = ? AND Master_Id = ?"), keys); !plan)
        return failed(plan.error().text);
    // The employee is recalculated without the deleted assignment before the commit.
    if (const Status recalculated = RecalculateEmployee(session, masterId, nullptr, false, 0, true); !recalculated)
        return failed(recalculated.error().text);
    if (!transaction.commit())
        return failed(transaction.error());
    PlanAssignmentOutcome outcome;
    outcome.saved = true;
    outcome.Ndx = ndx;
    return outcome;
}

PlanAssignmentOutcome PlanAssignmentOutcome::failure(const QString& why)
{
    // An empty reason falls back to a general message, and every failure carries the plan title.
    return refusal(why.isEmpty() ? QStringLiteral("The plan could not be saved.") : why, kPlanTitle);
}

} // namespace osp
