#pragma once

#include "engine/day_row.h"
#include "util/currency.h"

namespace osp {

// What the day allocation needs of the plan template.
struct AllocationRules {
    bool entitlementInHours = false;  // Entitlement_Units = OSPHours
    bool payableSaturdays = false;
    bool includeSundays = false;
    double reducedPay1Percentage = 0.0;
    double reducedPay2Percentage = 0.0;
};

// The running state of one absence's allocation (prepared before its first day).
struct AllocationState {
    double fullLeft = 0.0;
    double reduced1Left = 0.0;
    double reduced2Left = 0.0;
    int waitingDaysLeft = 0;
    bool returnToWorkExclusion = false;
    bool weeksOfServiceExclusion = false;
    bool entitlementExclusion = false;
    bool fullPay = false;   // the absence's Full_Pay flag
    bool unpaid = false;    // the absence's Unpaid flag
    // Totals of the absence.
    double totalFull = 0.0;
    double totalReduced1 = 0.0;
    double totalReduced2 = 0.0;
    double totalNoPay = 0.0;
    double workingDaysLost = 0.0;
    Currency totalCost;

    bool anyExclusion() const { return returnToWorkExclusion || weeksOfServiceExclusion || entitlementExclusion; }
};

// Places one day (working-day answer W, half flag H) into the pay bands:
// writes OSP_Pay_Type, the four ratios, Waiting_Day, Excluded_Day,
// Reduce_Entitlement, the override defaults, Hours = 0 on an unpaid
// non-working day, and returns the day's cost. `hourlyRate` is the host's rate
// for the day. Updates the state's amounts left and totals.
Currency allocateDay(DayRow& row, bool workingDay, bool halfDay, Currency hourlyRate, const AllocationRules& rules,
                     AllocationState& state);

} // namespace osp
