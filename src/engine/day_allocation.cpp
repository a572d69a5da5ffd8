/*
 * Places one day of an absence into full pay, the two reduced bands or no pay, and keeps the
 * absence's amounts left and totals in a state shared across its days. The caller prepares the
 * state and calls allocateDay once per day in date order. Checks run in a fixed order:
 * absence-wide full pay, then unpaid, then exclusion, then waiting day, and only then the bands. A
 * day's cost is the hourly rate times its hours, scaled by each band's percentage for the share
 * placed there.
 */
#include "engine/day_allocation.h"

namespace osp {
namespace {

constexpr qint16 kSunday = 1;

// The share of the day's full cost that `part` of the day's amount earns at `percentage`.
Currency partCost(Currency fullCost, double part, double amount, double percentage)
{
    // A zero amount, such as an hours-plan day of no hours, costs nothing rather than dividing by
    // zero. Example: full cost 80 and part 0.5 of amount 1 at 50% gives 80 × 0.5 × 0.5 = 20.
    if (amount <= 0.0)
        return Currency();
    return fullCost.multiplied(part / amount * percentage / 100.0);
}

} // namespace

Currency allocateDay(DayRow& row, bool workingDay, bool halfDay, Currency hourlyRate, const AllocationRules& rules,
                     AllocationState& state)
{
    const bool sunday = row.Day_Of_Week == kSunday;
    // A non-working day is paid only under payable Saturdays, and a Sunday only when Sundays are
    // included. A non-working Sunday under payable Saturdays is placed but uses no entitlement.
    const bool payable = rules.payableSaturdays && (!sunday || rules.includeSundays);
    const bool counts = !(rules.payableSaturdays && sunday && !workingDay);
    const double amount = rules.entitlementInHours ? row.Hours : (halfDay ? 0.5 : 1.0);

    if (workingDay)
        state.workingDaysLost += halfDay ? 0.5 : 1.0;

    row.Full_Pay_Ratio = row.Reduced_Pay1_Ratio = row.Reduced_Pay2_Ratio = row.No_Pay_Ratio = 0.0;
    // Null override flags become 0, while a flag already present, including 0, is kept.
    if (!row.WorkingDay_Overriden)
        row.WorkingDay_Overriden = 0;
    if (!row.WaitingDay_Overriden)
        row.WaitingDay_Overriden = 0;
    if (!row.ExcludedDay_Overriden)
        row.ExcludedDay_Overriden = 0;
    // Marks not set by hand are derived afresh, so a day that is no longer
    // waiting or excluded does not stay marked.
    if (!DayRow::set(row.WaitingDay_Overriden) || !row.Waiting_Day || *row.Waiting_Day != 1)
        row.Waiting_Day = 0;
    if (!DayRow::set(row.ExcludedDay_Overriden) || !row.Excluded_Day || *row.Excluded_Day != 1)
        row.Excluded_Day = 0;

    // Hours is zeroed here and the ratios stay 0.
    if (!workingDay && !payable) {
        row.OSP_Pay_Type = 4;
        row.Hours = 0.0;
        return Currency();
    }

    const Currency fullCost = hourlyRate.multiplied(row.Hours);
    Currency cost;

    // After the reset above, Excluded_Day is 1 only when its override is set and 0 otherwise. The
    // rule-based exclusion reaches only days without an excluded-day override.
    const bool excludedByHand = *row.Excluded_Day == 1 && DayRow::set(row.ExcludedDay_Overriden);
    const bool excludedByRule = !DayRow::set(row.ExcludedDay_Overriden) && state.anyExclusion();
    if (state.fullPay) {
        row.OSP_Pay_Type = 0;
        row.Full_Pay_Ratio = amount;
        state.totalFull += amount;
        cost = fullCost;
    } else if (state.unpaid) {
        row.OSP_Pay_Type = 3;
        row.No_Pay_Ratio = amount;
        state.totalNoPay += amount;
    } else if (excludedByHand || excludedByRule) {
        row.Excluded_Day = 1;
        if (!DayRow::set(row.WaitingDay_Overriden))
            row.Waiting_Day = 0;
        row.OSP_Pay_Type = 3;
        row.No_Pay_Ratio = amount;
        state.totalNoPay += amount;
    } else {
        const bool waitingByHand = *row.Waiting_Day == 1 && DayRow::set(row.WaitingDay_Overriden);
        const bool waitingByRule = !DayRow::set(row.WaitingDay_Overriden) && state.waitingDaysLeft > 0;
        // A waiting day set by hand counts even when the rule has none left, and it still lowers
        // the count left.
        if (waitingByHand || waitingByRule) {
            row.OSP_Pay_Type = 3;
            row.No_Pay_Ratio = amount;
            state.totalNoPay += amount;
            row.Waiting_Day = 1;
            state.waitingDaysLeft -= 1; // one per day, even for a half day or an hours plan
        } else {
            row.Waiting_Day = 0;
            struct Band {
                double& left;
                double& ratio;
                double& total;
                double percentage;
                qint16 code;
            };
            Band bands[] = {
                {state.fullLeft, row.Full_Pay_Ratio, state.totalFull, 100.0, 0},
                {state.reduced1Left, row.Reduced_Pay1_Ratio, state.totalReduced1, rules.reducedPay1Percentage, 1},
                {state.reduced2Left, row.Reduced_Pay2_Ratio, state.totalReduced2, rules.reducedPay2Percentage, 2},
            };
            double toPlace = amount;
            bool started = false;
            // Example: a whole day with 0.5 full left and 10 reduced 1 left places 0.5 at 100% and
            // 0.5 at the reduced 1 percentage. OSP_Pay_Type takes the code of the first band used,
            // here 0.
            for (Band& band : bands) {
                if (toPlace <= 0.0)
                    break;
                if (band.left <= 0.0)
                    continue;
                if (!started) {
                    row.OSP_Pay_Type = band.code;
                    started = true;
                }
                // A day that uses no entitlement goes whole into the first band with some left.
                const double part = (!counts || band.left >= toPlace) ? toPlace : band.left;
                band.ratio = part;
                if (counts) {
                    band.left -= part;
                    band.total += part;
                }
                cost += partCost(fullCost, part, amount, band.percentage);
                toPlace -= part;
            }
            // Whatever no band could take is unpaid, and the day's type is no pay only if no band
            // took any of it.
            if (toPlace > 0.0) {
                if (!started)
                    row.OSP_Pay_Type = 3;
                row.No_Pay_Ratio = toPlace;
                if (counts)
                    state.totalNoPay += toPlace;
            }
        }
    }
    state.totalCost += cost;
    // Records the same test that decided whether the bands were drawn down.
    row.Reduce_Entitlement = counts ? 1 : 0;
    return cost;
}

} // namespace osp
