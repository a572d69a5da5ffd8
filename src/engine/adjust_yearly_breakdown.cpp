/*
 * Changes the manual adjustment and brought-forward amount of an employee's plan year, found by
 * assignment type and date. The work runs inside RunOnEmployee, so the edit and the recalculation
 * after it are written together or not at all. The callback finds the assignment and its year,
 * edits the two columns through forceOrAdd, then rebuilds the years and recalculates the absences.
 * A missing assignment or year is not a failure inside the run; the `found` flag reports it
 * afterwards.
 */
#include "engine/adjust_yearly_breakdown.h"

#include "engine/bulk_run.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/plan_cache.h"
#include "host/session.h"

namespace osp {
namespace {

// A non-zero force replaces the stored value; otherwise a non-zero add goes on top of it, and two
// zeros leave the column untouched. Values are stored as single-precision floats; for example,
// stored 2 with force 0 and add 1.5 stores 3.5.
void forceOrAdd(PlanYearRows::Edit& edit, PlanYearColumn column, double stored, double force, double add)
{
    if (force != 0)
        edit.set(column, Value::single(float(force)));
    else if (add != 0)
        edit.set(column, Value::single(float(stored + add)));
}

} // namespace

QString AdjustYearlyBreakdown(Session& session, qint32 Master_Id, const Value& Effective_Date, const QString& Plan_Type,
                              double ForceThisManualAdjust, double AddThisToManualAdjust,
                              double ForceThisBroughtForward, double AddThisToBroughtForward)
{
    const QString described = QStringLiteral("MasterId= %1 Date= %2 Plan_Type= %3")
                                  .arg(Master_Id)
                                  .arg(Effective_Date.toString(), Plan_Type);
    // A zero Master_Id or an effective date that is not date-like fails before anything is loaded.
    if (Master_Id == 0 || !Effective_Date.isDateLike())
        return QStringLiteral("AdjustYearlyBreakdown - Invalid data provided - ") + described;
    const OADate date = Effective_Date.toDate().dateOnly();

    bool found = false;
    PlanCache plans(session.server());
    const QString failure = RunOnEmployee(session, Master_Id, plans, [&](EmployeeWorkspace& ws, EmployeeCalculation& calc) {
        const OSPPlanPtr assignment = calc.assignmentAt(Plan_Type, date);
        // No assignment or no year returns no failure and leaves `found` false, so the caller
        // gives the "unable to locate" text.
        if (!assignment)
            return QString();
        PlanYearRows& years = ws.yearRows();
        const int year = calc.findYear(assignment->Ndx(), date);
        if (year < 0)
            return QString();
        found = true;
        {
            // The row is copied before editing so that an add builds on the value as read; the
            // inner block ends the Edit before the year's start is read back and the rebuild runs.
            const PlanYearRow stored = years[year];
            PlanYearRows::Edit edit = years.edit(year);
            forceOrAdd(edit, PlanYearColumn::Full_Adjusted, stored.Full_Adjusted, ForceThisManualAdjust,
                       AddThisToManualAdjust);
            forceOrAdd(edit, PlanYearColumn::Brought_Forward_Amount, stored.Brought_Forward_Amount,
                       ForceThisBroughtForward, AddThisToBroughtForward);
        }
        const OADate yearStart = years[year].Start_Date;
        // The rebuild starts from the edited year's start; then come the recalculation, the
        // rebuild of every assignment's years and the rebuild of the touched years, in that order.
        calc.rebuildYearlyBreakdown(assignment, 0, yearStart);
        calc.recalculateFrom(OADate(), {});
        calc.rebuildEveryAssignmentsYears();
        calc.rebuildTouchedYears();
        return QString();
    });
    // A failure inside the run is reported first; `found` is only checked when the run went
    // through.
    if (!failure.isEmpty())
        return QStringLiteral("Plan Manual Adjust: - ") + failure;
    if (!found)
        return QStringLiteral("AdjustYearlyBreakdown - Unable to locate matching yearly breakdown - ") + described;
    return QString();
}

} // namespace osp
