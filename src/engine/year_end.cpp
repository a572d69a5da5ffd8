/*
 * Runs two year-end operations over every assignment of a plan. runOverAssignments is the shared
 * frame: it checks the plan, reads its assignments with assignmentsOf, reads the template once
 * into a PlanCache and calls a per-employee lambda for each assignment, reporting progress and any
 * failure text. CommitYearEnd's lambda gives each employee the plan year one year on, carrying
 * forward the capped remainder, and afterwards saves the plan's new current year.
 * EndBroughtForwardPeriod's lambda cuts the current year's brought-forward amount to the full pay
 * taken up to a cut-off date. Both lambdas do their work through RunOnEmployee.
 */
#include "engine/year_end.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/plan_cache.h"
#include "engine/progress_sink.h"
#include "plans/taken_in_period.h"
#include "plans/cls_plan_template.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace osp {
namespace {

// Used both when the plan has no assignment rows and when it has no complete current year.
const QString kNotAssigned = QStringLiteral("This plan is not assigned to any employees.");

struct Assignment {
    qint32 ndx = 0;
    qint32 masterId = 0;
};

// The plan's assignments in employee order; none with `message` set when they
// cannot be read (the database's reason) or there are none.
std::vector<Assignment> assignmentsOf(ClsServerExe& server, const clsPlanTemplate& plan, QString* message)
{
    std::vector<Assignment> result;
    // Read by position: the two columns are the statement's own.
    const Result<RecordsetPtr> rows = server.fetch(
        QStringLiteral("SELECT Ndx, Master_Id FROM DB_OSP_PLANS WHERE Plan_Id = ? ORDER BY Master_Id, Ndx"),
        {Value(int(plan.Plan_Id()))});
    if (!rows) {
        *message = rows.error().text;
        return result;
    }
    constexpr int kNdx = 0;
    constexpr int kMasterId = 1;
    const Recordset& read = *rows.value();
    result.reserve(std::size_t(read.visibleRowCount()));
    for (int r = 0; r < read.visibleRowCount(); ++r)
        result.push_back({qint32(read.valueAt(r, kNdx).toLong()), qint32(read.valueAt(r, kMasterId).toLong())});
    // An empty list with a message set lets runOverAssignments return early; a failed read also
    // returns empty, with the database's text.
    if (result.empty())
        *message = kNotAssigned;
    return result;
}

// Position 3 of 4 gives 75 and the last gives 100, since position starts at 1; a count of 0 is
// treated as 1.
int percentOf(std::size_t position, std::size_t count) { return int(position * 100 / std::max<std::size_t>(count, 1)); }

// The shared frame of both year-end runs: checks, one employee at a time, the end of the progress.
template <typename PerEmployee>
BulkRunResult runOverAssignments(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, ProgressSink* progress,
                                 PerEmployee&& perEmployee)
{
    BulkRunResult result;
    if (!plan) {
        result.message = QStringLiteral("No plan was given.");
        return result;
    }
    // A plan without both a current start and a current end, as day() 0 shows, is treated as not
    // assigned.
    if (plan->Current_Valid_Start().day() == 0 || plan->Current_Valid_End().day() == 0) {
        result.message = kNotAssigned;
        return result;
    }
    const std::vector<Assignment> assignments = assignmentsOf(session.server(), *plan, &result.message);
    if (assignments.empty())
        return result;
    PlanCache plans(session.server()); // the template is read once for the whole run
    // The lambdas work on this cached template, not on `plan`.
    const PlanTemplatePtr cached = plans.byId(plan->Plan_Id());
    if (!cached) {
        result.message = QStringLiteral("The plan could not be read.");
        return result;
    }
    std::size_t position = 0;
    for (const Assignment& assignment : assignments) {
        ++position;
        const int percent = percentOf(position, assignments.size());
        reportProgress(session.host(), progress, percent, QStringLiteral("Processing Year End...%1").arg(assignment.masterId));
        ++result.employees;
        const QString failure = perEmployee(plans, cached, assignment, percent);
        // A failure is reported for that employee and the loop goes on.
        if (!failure.isEmpty())
            reportEmployeeFailure(session.host(), result, progress, percent, assignment.masterId, failure);
    }
    reportProgress(session.host(), progress, -1, QString());
    return result;
}

} // namespace

BulkRunResult CommitYearEnd(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, ProgressSink* progress)
{
    if (!plan) {
        BulkRunResult result;
        result.message = QStringLiteral("No plan was given.");
        return result;
    }
    // The new year is the current one shifted by one year; it is worked out before the run because
    // `plan` keeps its old year until the end.
    const OADate oldStart = plan->Current_Valid_Start();
    const OADate newStart = DateAdd(DateInterval::Year, 1, plan->Current_Valid_Start());
    const OADate newEnd = DateAdd(DateInterval::Year, 1, plan->Current_Valid_End());

    auto perEmployee = [&](PlanCache& plans, const PlanTemplatePtr& cached, const Assignment& assignment, int percent) {
        // Absences are worked out under the new current year.
        cached->setCurrent_Valid_Start(newStart);
        cached->setCurrent_Valid_End(newEnd);
        return RunOnEmployee(session, assignment.masterId, plans, [&](EmployeeWorkspace& ws, EmployeeCalculation& calc) {
            using Y = PlanYearColumn;
            using A = PlanAssignmentColumn;
            PlanAssignmentRows& assignments = ws.assignmentRows();
            // The row is found by its Ndx; when it is gone, this employee fails with that text and
            // the run goes on.
            const int assignmentRow = assignments.positionOfNdx(assignment.ndx);
            if (assignmentRow < 0)
                return QStringLiteral("the plan assignment no longer exists");
            // As stored: a Null type or reason is copied as Null.
            const Value planType = assignments.stored(assignmentRow, A::Plan_Type);
            const Value reason = assignments.stored(assignmentRow, A::Reason);

            PlanYearRows& years = ws.yearRows();
            float broughtForward = 0.0f;
            // The carried amount is the lesser of what is left and the plan's maximum: 7.5 left
            // with a maximum of 5 carries 5, and -2 left carries -2. Without a current year
            // nothing is carried.
            if (const int current = calc.findYear(assignment.ndx, oldStart); current >= 0)
                broughtForward = std::min(float(years[current].Full_Remaining), cached->Max_Brought_Forward());
            int next = calc.findYear(assignment.ndx, newStart);
            // An existing row for the new year is reused, so running again adds no second row; a
            // new row takes the assignment's reason.
            if (next < 0)
                next = years.add([&](PlanYearRows::Edit& added) { added.set(Y::Reason, reason); });
            years.edit(next)
                .set(Y::Master_Id, Value(int(assignment.masterId)))
                .set(Y::Parent_Id, Value(int(assignment.ndx)))
                .set(Y::Plan_Type, planType)
                .set(Y::Start_Date, Value(newStart))
                .set(Y::End_Date, Value(newEnd));
            calc.computeYear(next, cached, assignment.ndx);
            // Written after computeYear, so the new year ends with the carried amount.
            years.edit(next).set(Y::Brought_Forward_Amount, Value::single(broughtForward));

            // The assignment's current year moves to the new one.
            assignments.edit(assignmentRow)
                .set(A::Current_Valid_Start, Value(newStart))
                .set(A::Current_Valid_End, Value(newEnd));

            reportProgress(session.host(), progress, percent, QStringLiteral("Updating Absence Records...%1").arg(assignment.masterId));
            // The employee's absences are worked out again under the new year rows, then the years
            // touched are rebuilt.
            calc.recalculateFrom(OADate(), {});
            calc.rebuildTouchedYears();
            return QString();
        });
    };
    BulkRunResult result = runOverAssignments(session, plan, progress, perEmployee);
    // The plan is moved on and saved only when the run left result.message empty.
    if (result.message.isEmpty()) {
        plan->setCurrent_Valid_Start(newStart);
        plan->setCurrent_Valid_End(newEnd);
        plan->setServer(&session.server());
        if (!plan->SavePlanToDB())
            result.message = QStringLiteral("The plan's new current year could not be saved.");
    }
    return result;
}

BulkRunResult EndBroughtForwardPeriod(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, OADate cutOff,
                                      ProgressSink* progress)
{
    // A cut-off date with day() 0 is refused before anything is read.
    if (cutOff.day() == 0) {
        BulkRunResult result;
        result.message = QStringLiteral("No cut-off date was given.");
        return result;
    }
    auto perEmployee = [&](PlanCache& plans, const PlanTemplatePtr& cached, const Assignment& assignment, int) {
        return RunOnEmployee(session, assignment.masterId, plans, [&](EmployeeWorkspace& ws, EmployeeCalculation& calc) {
            const int year = calc.findYear(assignment.ndx, cached->Current_Valid_Start());
            // An employee with no year starting on the current start is skipped without a failure.
            if (year < 0)
                return QString();
            const clsTakenDuringPeriod taken =
                computeTakenInPeriod(ws.absenceViews(), ws.dailyViews(), TakenPlanFacts::of(*cached),
                                     cached->Current_Valid_Start(), cutOff, false, false);
            PlanYearRows& years = ws.yearRows();
            const double broughtForward = years[year].Brought_Forward_Amount;
            const double fullTaken = taken.lCountDaysFullPay();
            // A positive amount above the full pay taken is cut to that figure: 5 brought forward
            // with 3 taken gives 3. An amount of 2 with 3 taken, or one of 0 or below, is left
            // alone.
            if (broughtForward > 0 && broughtForward > fullTaken) {
                years.edit(year).set(PlanYearColumn::Brought_Forward_Amount, Value::single(float(fullTaken)));
                // Absences after the cut-off no longer have the forfeited days.
                calc.recalculateFrom(OADate(), {});
                calc.rebuildTouchedYears();
            }
            return QString();
        });
    };
    return runOverAssignments(session, plan, progress, perEmployee);
}

} // namespace osp
