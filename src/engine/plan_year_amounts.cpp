/*
 * Saves an assignment page's plan-year amounts and, when needed, the assignment itself, all inside
 * one employee transaction. SavePlanAssignmentPage holds session.processing() for the whole save,
 * opens an EmployeeTransaction, writes the year's brought-forward amount, full adjustment and
 * notes through writeAmounts, then either hands the entry to SavePlanAssignment or recalculates
 * the employee. It commits only after every step has succeeded. Without a year the page is a plain
 * assignment save, and no transaction is opened here.
 */
#include "engine/plan_year_amounts.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/absence_processing.h"
#include "host/session.h"

namespace osp {
namespace {

PlanAssignmentOutcome failed(const QString& why) { return PlanAssignmentOutcome::failure(why); }

// The year row must belong to the employee and to the assignment: a stale page
// never writes another plan's year.
Status writeAmounts(ClsServerExe& server, qint32 masterId, qint32 assignment, const PlanYearAmounts& year)
{
    // The check matches the year's Ndx together with Master_Id and Parent_Id, so a year Ndx from
    // another employee or assignment finds nothing; the UPDATE's own WHERE tests only Ndx and
    // Master_Id.
    const Result<RecordsetPtr> row = server.fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = ? "
                                                                 "AND Master_Id = ? AND Parent_Id = ?"),
                                                  {Value(int(year.Ndx)), Value(int(masterId)), Value(int(assignment))});
    if (!row)
        return row.error();
    // No matching row is reported as a failure rather than an UPDATE that quietly touches nothing.
    if (row.value()->EOF_())
        return Status::failure(QStringLiteral("The plan year could not be found."));
    // The amounts go in as single floats; empty notes become Null, and longer notes are cut to
    // their first 2000 characters.
    const Result<int> written =
        server.execute(QStringLiteral("UPDATE DB_OSP_YEARLY_BREAKDOWN SET Brought_Forward_Amount = ?, Full_Adjusted = ?, "
                                      "Notes = ? WHERE Ndx = ? AND Master_Id = ?"),
                       {Value::single(float(year.Brought_Forward_Amount)), Value::single(float(year.Full_Adjusted)),
                        year.Notes.isEmpty() ? Value::null() : Value(year.Notes.left(2000)), Value(int(year.Ndx)),
                        Value(int(masterId))});
    if (!written)
        return written.error();
    return {};
}

} // namespace

PlanAssignmentOutcome SavePlanAssignmentPage(Session& session, const PlanAssignmentEntry& entry, bool assignmentChanged,
                                             const std::optional<PlanYearAmounts>& year)
{
    // With no year on the page, SavePlanAssignment does the whole save on its own.
    if (!year)
        return SavePlanAssignment(session, entry);
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), entry.Master_Id);
    if (!transaction.isOpen())
        return failed(transaction.error());
    ClsServerExe& server = *transaction.server();
    // The amounts are written before any recalculation, so the plan years are worked out with
    // them.
    if (const Status written = writeAmounts(server, entry.Master_Id, entry.Ndx, *year); !written)
        return failed(written.error().text);
    PlanAssignmentOutcome outcome;
    if (assignmentChanged) {
        // Saved inside this transaction: a refusal there undoes the amounts too.
        outcome = SavePlanAssignment(session, entry);
        if (!outcome.saved)
            return outcome;
    } else {
        // The assignment is unchanged, so only the employee is worked out again to carry the new
        // amounts; the outcome keeps the entry's own Ndx.
        if (const Status recalculated = RecalculateEmployee(session, entry.Master_Id, nullptr, false, 0, true); !recalculated)
            return failed(recalculated.error().text);
        outcome.saved = true;
        outcome.Ndx = entry.Ndx;
    }
    // The commit is the last step; every earlier return leaves the transaction uncommitted.
    if (!transaction.commit())
        return failed(transaction.error());
    return outcome;
}

} // namespace osp
