/*
 * Pure steps of the absence calculation, each taking plain values so it can be worked out alone.
 * They decide whether a sickness links to the one before and which sick start is kept. They also
 * give the window in which earlier taken days count, band entitlements with pro rata and
 * adjustments, and plan-year dates. The last steps count waiting days already used, apply the
 * return-to-work exclusion and work out the long-term sick chain.
 */
#include "engine/calculation_steps.h"

#include "util/generic_functions.h"

#include <algorithm>
#include <cmath>

namespace osp {
namespace {

// A value rounded to a whole number the way the calculations do (half to even).
double wholeNumber(double v) { return std::nearbyint(v); }

} // namespace

// Different reasons always break the link. Otherwise the link breaks when the current absence
// starts on a half day (for a single day, its end flag), when any working day lies between the two
// absences, or when the previous absence ends on a half day. For example, Friday to Monday across
// a weekend stays linked.
bool linkIsBroken(const LinkSide& current, const LinkSide& previous, const std::function<bool(OADate)>& isWorkingDay)
{
    const bool single = current.start.day() == current.end.day();
    bool broken = single ? current.halfDayEnd : current.halfDayStart;
    if (previous.reason != current.reason)
        return true;
    const bool previousSingle = previous.start.day() == previous.end.day();
    const bool previousEndsHalf = previousSingle ? previous.halfDayStart : previous.halfDayEnd;
    for (OADate d = previous.end.addDays(1); !broken && d < current.start; d = d.addDays(1))
        broken = isWorkingDay(d);
    return broken || previousEndsHalf;
}

OADate firstPassSickStart(bool linked, OADate start, OADate previousSick, bool newYearStartsAgain,
                          std::optional<OADate>* carried)
{
    carried->reset();
    if (!linked)
        return start;
    // A linked sickness that crosses into a new calendar year restarts at its own start when the
    // plan says so, carrying the earlier start out for storedSickStart.
    if (previousSick.year() != start.year() && newYearStartsAgain) {
        *carried = previousSick;
        return start;
    }
    return previousSick;
}

OADate storedSickStart(bool linked, OADate start, OADate previousSick, bool fixedYear, bool newYearStartsAgain,
                       const std::optional<OADate>& carried)
{
    // A start carried from the first pass wins. Otherwise an unlinked absence keeps its own start,
    // and a linked one keeps the previous start. The exception is a fixed-year plan that restarts
    // each year when the years differ.
    if (carried)
        return *carried;
    if (!linked)
        return start;
    const bool sameYear = previousSick.year() == start.year();
    return sameYear || !newYearStartsAgain || !fixedYear ? previousSick : start;
}

TakenWindow rollingYearTakenWindow(OADate sickStart, OADate absenceStart)
{
    TakenWindow window;
    // The window runs from one year before the day after the sick start to the day before the
    // absence; for example, sick start 10 Mar 2024 and absence 15 Mar 2024 give 11 Mar 2023 to 14
    // Mar 2024.
    window.from = DateAdd(DateInterval::Year, -1, sickStart.addDays(1));
    window.to = absenceStart.addDays(-1);
    window.empty = window.from.day() == window.to.day();
    return window;
}

TakenWindow fixedYearTakenWindow(OADate yearStart, OADate absenceStart)
{
    TakenWindow window;
    window.from = yearStart;
    window.to = absenceStart.addDays(-1);
    // The window is empty when the absence starts on or before the year start.
    window.empty = absenceStart.day() <= yearStart.day();
    return window;
}

BandAmounts bandEntitlement(const BandAmounts& band, bool proRata, double workedPerWeek, double planWeek,
                           double adjusted, double broughtForward)
{
    if (!proRata)
        return {band.full + adjusted + broughtForward, band.reduced1, band.reduced2};
    // Pro rata scales each band by worked over plan week, or by 1 when the plan week is 0, and
    // AsymUp keeps two decimals. The adjusted and brought-forward amounts go on full pay only and
    // are not scaled.
    const double ratio = planWeek == 0.0 ? 1.0 : workedPerWeek / planWeek;
    return {GenericFunctions().AsymUp(band.full * ratio + adjusted + broughtForward, 2),
            GenericFunctions().AsymUp(band.reduced1 * ratio, 2), GenericFunctions().AsymUp(band.reduced2 * ratio, 2)};
}

int planYearOf(OADate date, int month, int day)
{
    const int year = date.year();
    // A date before the plan year's start month and day belongs to the previous plan year; for
    // example, with a 1 Apr start, 15 Mar 2024 is in plan year 2023.
    if (date.month() < month || (date.month() == month && date.dayOfMonth() < day))
        return year - 1;
    return year;
}

PlanYearDates planYearDates(int year, int month, int day)
{
    const OADate start = DateSerial(year, month, day);
    // The year ends the day before the same date a year on: 1 Apr 2023 to 31 Mar 2024.
    return {start, DateAdd(DateInterval::Year, 1, start).addDays(-1)};
}

PlanYearAmounts planYearAmounts(double fullEntitlement, double reduced1, double reduced2, double adjusted,
                                double broughtForward)
{
    // The full amount is summed first and then narrowed to float, so it holds the single-precision
    // value.
    const float full = float(fullEntitlement + adjusted + broughtForward);
    return {double(full), reduced1, reduced2, adjusted, broughtForward};
}

int waitingDaysTaken(const QString& reason, OADate sickStart, OADate absenceStart,
                     const std::vector<WaitingDaysSource>& candidates)
{
    int taken = 0;
    for (const WaitingDaysSource& other : candidates) {
        // Only absences with the same reason and the same sick start count, and only their waiting
        // days dated before this absence.
        if (other.reason != reason || !other.sickStart || other.sickStart->day() != sickStart.day() || !other.days)
            continue;
        for (const DayRow& day : *other.days)
            if (day.Start_Date.day() < absenceStart.day() && DayRow::set(day.Waiting_Day))
                ++taken;
    }
    return taken;
}

bool returnToWorkExcluded(OADate sickStart, const QString& previousReason, OADate previousEnd, int period)
{
    // Excluded when the period is positive, the previous absence was Sick and at most `period`
    // days lie between its end and this sick start; for example, an end on the 1st and a start on
    // the 5th leave 3 days.
    return period > 0 && previousReason == QLatin1String("Sick") && (sickStart - previousEnd) - 1 <= period;
}

LongTermChain longTermSickChain(double threshold, const ChainLink& current, const std::vector<ChainLink>& before)
{
    LongTermChain chain;
    // Working days lost are rounded half to even at each step. A continuous absence adds the
    // earlier links in order and stops after the first non-continuous one, which is still counted.
    double lost = wholeNumber(current.workingDaysLost);
    if (current.continuous) {
        for (const ChainLink& link : before) {
            lost = wholeNumber(lost + link.workingDaysLost);
            ++chain.membersBefore;
            if (!link.continuous)
                break;
        }
    }
    // The absence is long-term sick once the chained total reaches a positive threshold.
    chain.longTermSick = threshold > 0 && threshold <= lost;
    return chain;
}

} // namespace osp
