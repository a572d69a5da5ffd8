#include "engine/adjust_yearly_breakdown.h"

#include "engine/bulk_run.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/plan_cache.h"
#include "plans/cls_osp_plan.h"

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

bool covers(const Recordset& rs, OADate date)
{
    const Value end = rs.value(F("End_Date"));
    return rs.value(F("Start_Date")).toDate().day() <= date.day()
        && (end.isEmptyOrNull() || end.toDate().day() >= date.day());
}

// The employee's assignment of the type at the date (the first when the data
// holds more than one).
OSPPlanPtr assignmentAt(Recordset& plans, const QString& type, OADate date)
{
    for (plans.MoveFirst(); !plans.EOF_(); plans.MoveNext()) {
        if (plans.value(F("Plan_Type")).toString() == type && covers(plans, date)) {
            auto assignment = std::make_shared<clsOSPPlan>();
            assignment->readRow(plans);
            return assignment;
        }
    }
    return nullptr;
}

// The assignment's plan year of the type at the date, the latest written when there are more.
Recordset::Bookmark yearAt(Recordset& years, qint32 parent, const QString& type, OADate date)
{
    Recordset::Bookmark found = -1;
    qint32 foundNdx = 0;
    for (years.MoveFirst(); !years.EOF_(); years.MoveNext()) {
        if (years.value(F("Parent_Id")).toLong() != parent || years.value(F("Plan_Type")).toString() != type
            || !covers(years, date))
            continue;
        const qint32 ndx = years.value(F("Ndx")).toLong();
        if (found < 0 || ndx > foundNdx) {
            found = years.bookmark();
            foundNdx = ndx;
        }
    }
    return found;
}

void forceOrAdd(Recordset& years, const QString& field, double force, double add)
{
    if (force != 0)
        years.setValue(field, Value::single(float(force)));
    else if (add != 0)
        years.setValue(field, Value::single(float(years.value(field).toDouble() + add)));
}

} // namespace

QString AdjustYearlyBreakdown(qint32 Master_Id, const Value& Effective_Date, const QString& Plan_Type,
                              double ForceThisManualAdjust, double AddThisToManualAdjust,
                              double ForceThisBroughtForward, double AddThisToBroughtForward)
{
    const QString described = QStringLiteral("MasterId= %1 Date= %2 Plan_Type= %3")
                                  .arg(Master_Id)
                                  .arg(Effective_Date.toString(), Plan_Type);
    if (Master_Id == 0 || !Effective_Date.isDateLike())
        return QStringLiteral("AdjustYearlyBreakdown - Invalid data provided - ") + described;
    const OADate date = Effective_Date.toDate().dateOnly();

    bool found = false;
    PlanCache plans;
    const QString failure = RunOnEmployee(Master_Id, plans, [&](EmployeeWorkspace& ws, EmployeeCalculation& calc) {
        const OSPPlanPtr assignment = assignmentAt(ws.plans(), Plan_Type, date);
        if (!assignment)
            return QString();
        Recordset& years = ws.years();
        const Recordset::Bookmark year = yearAt(years, assignment->Ndx(), Plan_Type, date);
        if (year < 0)
            return QString();
        found = true;
        years.setBookmark(year);
        forceOrAdd(years, F("Full_Adjusted"), ForceThisManualAdjust, AddThisToManualAdjust);
        forceOrAdd(years, F("Brought_Forward_Amount"), ForceThisBroughtForward, AddThisToBroughtForward);
        years.Update();
        const OADate yearStart = years.value(F("Start_Date")).toDate().dateOnly();
        calc.rebuildYearlyBreakdown(assignment, 0, yearStart);
        calc.recalculateFrom(OADate(), {});
        calc.rebuildEveryAssignmentsYears();
        calc.rebuildTouchedYears();
        return QString();
    });
    if (!failure.isEmpty())
        return QStringLiteral("Plan Manual Adjust: - ") + failure;
    if (!found)
        return QStringLiteral("AdjustYearlyBreakdown - Unable to locate matching yearly breakdown - ") + described;
    return QString();
}

} // namespace osp
