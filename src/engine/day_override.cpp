/*
 * Saves the hand-set values of one day of an absence and works the employee out again. Inside the
 * RunOnEmployee callback, it finds the absence by Ndx and its row for the day, and writes the
 * entry over that row. It then recalculates from the absence's start and rebuilds the touched plan
 * years. Any message returned reports what failed.
 */
#include "engine/day_override.h"

#include "engine/bulk_run.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/plan_cache.h"
#include "host/session.h"

namespace osp {
namespace {

// Override flags are written as 0 or 1, never Null, so an unticked override reads as cleared.
std::optional<qint16> flagOf(bool set) { return qint16(set ? 1 : 0); }

// Only a ticked override keeps its value; an unticked one clears the value the
// calculation would otherwise keep as if set by hand (a waiting or excluded
// day of 1 stays 1 through a recalculation).
void apply(DayRow& row, const DayOverrideEntry& entry)
{
    row.Hours_Overriden = flagOf(entry.overrideHours);
    // Unticked hours, cost and working day keep their stored values, but with their overrides at 0
    // the recalculation derives them afresh.
    if (entry.overrideHours)
        row.Hours = entry.hours;
    row.Cost_Overriden = flagOf(entry.overrideCost);
    if (entry.overrideCost)
        row.Cost = entry.cost;
    row.WorkingDay_Overriden = flagOf(entry.overrideWorkingDay);
    if (entry.overrideWorkingDay)
        row.Working_Day = flagOf(entry.workingDay);
    row.WaitingDay_Overriden = flagOf(entry.overrideWaitingDay);
    row.Waiting_Day = flagOf(entry.overrideWaitingDay && entry.waitingDay);
    row.ExcludedDay_Overriden = flagOf(entry.overrideExcludedDay);
    row.Excluded_Day = flagOf(entry.overrideExcludedDay && entry.excludedDay);
}

} // namespace

QString SaveDayOverride(Session& session, qint32 masterId, qint32 absenceId, OADate day, const DayOverrideEntry& entry)
{
    // The negated range also rejects NaN hours.
    if (entry.overrideHours && !(entry.hours >= 0.0 && entry.hours <= 24.0))
        return QStringLiteral("The hours of a day must be between 00:00 and 24:00.");
    PlanCache plans(session.server());
    return RunOnEmployee(session, masterId, plans, [&](EmployeeWorkspace& ws, EmployeeCalculation& calc) -> QString {
        Recordset& absences = ws.absences();
        const Recordset::Bookmark absence = absences.findKey(QStringLiteral("Ndx"), absenceId);
        if (absence < 0 || !absences.setBookmark(absence))
            return QStringLiteral("The absence could not be found.");
        const OADate start = absences.value(QStringLiteral("Start_Date")).toDate();
        const Value end = absences.value(QStringLiteral("End_Date"));
        // Days are compared by day number, so times of day do not matter; an absence without an
        // end accepts any day from its start on.
        if (day.day() < start.day() || (!end.isEmptyOrNull() && day.day() > end.toDate().day()))
            return QStringLiteral("The day is not inside the absence.");
        DayRow* found = nullptr;
        // If several rows share the day, the last one is taken.
        for (DayRow& row : ws.daysOf(absence))
            if (row.Start_Date.day() == day.day())
                found = &row;
        if (!found)
            return QStringLiteral("The absence has no row for that day.");
        apply(*found, entry);
        if (!calc.recalculateFrom(start, {}))
            return QStringLiteral("The absence could not be worked out again.");
        calc.rebuildTouchedYears();
        return QString();
    });
}

} // namespace osp
