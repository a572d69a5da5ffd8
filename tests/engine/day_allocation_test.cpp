/*
 * Tests allocateDay, which places one day of an absence into the full, reduced 1, reduced 2 and
 * no-pay bands, writes the shares and marks onto the DayRow, and returns the day's cost. The same
 * AllocationState is passed to every call. It holds what is left in each band, waiting days,
 * exclusion and forcing flags, and running totals, so a loop of calls over consecutive days fills
 * the bands in turn. The helpers build rows on dates in March 2020, rules counting entitlement in
 * days or in hours, and a state with given amounts left. expectPlaced then compares the row and
 * the cost against a Placed value.
 */
#include "engine/day_allocation.h"

#include <QDate>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace osp {
namespace {

// March 2020: Sunday 1, Monday 2 ... Saturday 7, Sunday 8.
OADate march(int day) { return OADate::fromQDate(QDate(2020, 3, day)); }

// A failed parse is recorded as a non-fatal failure naming the text, so the case continues and the
// mismatch shows again at the cost check.
Currency money(const char* text)
{
    Currency value;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(text), &value)) << text;
    return value;
}

// Day_Of_Week is derived from the same date, so the row never disagrees with its Start_Date.
DayRow rowOn(int dayOfMarch, double hours)
{
    DayRow row;
    row.Start_Date = march(dayOfMarch);
    row.Day_Of_Week = qint16(march(dayOfMarch).weekday());
    row.Hours = hours;
    return row;
}

// With entitlementInHours left at its default, the ratios in expectations are fractions of a day:
// 1.0 for a whole day, 0.5 for a half day.
AllocationRules daysPlan(double p1 = 50.0, double p2 = 25.0)
{
    AllocationRules rules;
    rules.reducedPay1Percentage = p1;
    rules.reducedPay2Percentage = p2;
    return rules;
}

// On an hours plan the ratios are hours rather than day fractions, so a full-pay 7.5 hour day
// shows a full ratio of 7.5.
AllocationRules hoursPlan(double p1 = 50.0, double p2 = 25.0)
{
    AllocationRules rules = daysPlan(p1, p2);
    rules.entitlementInHours = true;
    return rules;
}

// Only the three amounts left are set; waiting days, exclusions, forcing flags and totals keep
// their defaults unless a test sets them.
AllocationState leftInBands(double full, double reduced1, double reduced2)
{
    AllocationState state;
    state.fullLeft = full;
    state.reduced1Left = reduced1;
    state.reduced2Left = reduced2;
    return state;
}

// In these tests payType is the first band the day touches: 0 full, 1 reduced 1, 2 reduced 2, 3 no
// pay. A non-working day that is not paid gets 4.
struct Placed {
    qint16 payType;
    double full, reduced1, reduced2, none;
    const char* cost;
};

// Cost is compared as an exact Currency after parsing the expected text, so four-decimal results
// must match digit for digit; the actual value is printed on failure.
void expectPlaced(const DayRow& row, Currency cost, const Placed& want, const std::string& label)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(row.OSP_Pay_Type, want.payType);
    EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, want.full);
    EXPECT_DOUBLE_EQ(row.Reduced_Pay1_Ratio, want.reduced1);
    EXPECT_DOUBLE_EQ(row.Reduced_Pay2_Ratio, want.reduced2);
    EXPECT_DOUBLE_EQ(row.No_Pay_Ratio, want.none);
    EXPECT_EQ(cost, money(want.cost)) << cost.toString().toStdString();
}

TEST(DayAllocation, BandsFillInTurnOverARunOfDays)
{
    // 2 days full, 1.5 reduced 1 (50%), 1 reduced 2 (25%); 8 hours a day at 10 an hour.
    const AllocationRules rules = daysPlan(50.0, 25.0);
    AllocationState state = leftInBands(2.0, 1.5, 1.0);
    const Currency rate = money("10");
    // Each working day costs 8 x 10 = 80 before percentages. Days one and two use the 2 full days.
    // Day three is a whole reduced-1 day at 50% = 40. Day five's half of reduced 2 is 80 x 0.5 x
    // 25% = 10, and the rest of that day is unpaid.
    const Placed expected[] = {
        {0, 1.0, 0.0, 0.0, 0.0, "80"},
        {0, 1.0, 0.0, 0.0, 0.0, "80"},
        {1, 0.0, 1.0, 0.0, 0.0, "40"},
        {1, 0.0, 0.5, 0.5, 0.0, "30"}, // 80 x 0.5 x 50% + 80 x 0.5 x 25%
        {2, 0.0, 0.0, 0.5, 0.5, "10"},
        {3, 0.0, 0.0, 0.0, 1.0, "0"},
    };
    // Monday 2 to Saturday 7 March all pass working = true, so the Saturday is treated like any
    // other working day.
    for (int i = 0; i < 6; ++i) {
        DayRow row = rowOn(2 + i, 8.0);
        const Currency cost = allocateDay(row, true, false, rate, rules, state);
        expectPlaced(row, cost, expected[i], "day " + std::to_string(2 + i));
        // A working day is marked as reducing entitlement even when nothing is left and it ends up
        // unpaid.
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1));
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(0));
        EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(0));
    }
    // After six days every band is exactly used up. No-pay totals 0.5 + 1.0 = 1.5, and cost totals
    // 80 + 80 + 40 + 30 + 10 = 240.
    EXPECT_DOUBLE_EQ(state.fullLeft, 0.0);
    EXPECT_DOUBLE_EQ(state.reduced1Left, 0.0);
    EXPECT_DOUBLE_EQ(state.reduced2Left, 0.0);
    EXPECT_DOUBLE_EQ(state.totalFull, 2.0);
    EXPECT_DOUBLE_EQ(state.totalReduced1, 1.5);
    EXPECT_DOUBLE_EQ(state.totalReduced2, 1.0);
    EXPECT_DOUBLE_EQ(state.totalNoPay, 1.5);
    EXPECT_DOUBLE_EQ(state.workingDaysLost, 6.0);
    EXPECT_EQ(state.totalCost, money("240"));
}

TEST(DayAllocation, ADaySplitBetweenBandsCostsEachPartAtItsOwnPercentage)
{
    struct Case {
        const char* name;
        AllocationRules rules;
        bool half;
        double hours;
        const char* rate;
        double fullLeft, r1Left, r2Left;
        Placed want;
        double fullAfter, r1After, r2After;
    };
    // Worked costs: a half full/half reduced-1 day is 40 + 80 x 0.5 x 50% = 60. A half day of 3.75
    // hours costs 37.5 in full. Split 0.25/0.25, it is 18.75 + 9.375 = 28.125. On the hours plan,
    // 1 hour full, 2 at 50% and 3 at 25% give 10 + 10 + 7.5 = 27.5, with 2 hours unpaid. A 0% band
    // or a zero rate still uses entitlement while costing nothing.
    const Case cases[] = {
        {"days: half full, half reduced 1", daysPlan(50, 25), false, 8.0, "10", 0.5, 5.0, 0.0,
         {0, 0.5, 0.5, 0.0, 0.0, "60"}, 0.0, 4.5, 0.0},
        // Reduced 2 is costed at its own 25%, not on what reduced 1 left over.
        {"days: half reduced 1, half reduced 2", daysPlan(50, 25), false, 8.0, "10", 0.0, 0.5, 5.0,
         {1, 0.0, 0.5, 0.5, 0.0, "30"}, 0.0, 0.0, 4.5},
        {"days: half day fits in full pay", daysPlan(50, 25), true, 3.75, "10", 0.5, 1.0, 1.0,
         {0, 0.5, 0.0, 0.0, 0.0, "37.5"}, 0.0, 1.0, 1.0},
        {"days: half day split full / reduced 1", daysPlan(50, 25), true, 3.75, "10", 0.25, 1.0, 1.0,
         {0, 0.25, 0.25, 0.0, 0.0, "28.125"}, 0.0, 0.75, 1.0},
        {"days: reduced 2 then no pay", daysPlan(50, 25), false, 8.0, "10", 0.0, 0.0, 0.5,
         {2, 0.0, 0.0, 0.5, 0.5, "10"}, 0.0, 0.0, 0.0},
        {"days: nothing left", daysPlan(50, 25), false, 8.0, "10", 0.0, 0.0, 0.0,
         {3, 0.0, 0.0, 0.0, 1.0, "0"}, 0.0, 0.0, 0.0},
        {"days: reduced 2 at 0%", daysPlan(50, 0), false, 8.0, "10", 0.0, 0.0, 3.0,
         {2, 0.0, 0.0, 1.0, 0.0, "0"}, 0.0, 0.0, 2.0},
        {"days: no hourly rate", daysPlan(50, 25), false, 8.0, "0", 3.0, 0.0, 0.0,
         {0, 1.0, 0.0, 0.0, 0.0, "0"}, 2.0, 0.0, 0.0},
        // Full cost 9.8765 x 7.3333 = 72.42733745 -> 72.4273; 72.4273 x 0.25 = 18.106825 -> 18.1068;
        // 72.4273 x 0.75 x 33.33% = 18.1050143 -> 18.1050.
        {"days: costs to 4 decimals", daysPlan(50, 33.33), false, 7.3333, "9.8765", 0.25, 0.0, 3.0,
         {0, 0.25, 0.0, 0.75, 0.0, "36.2118"}, 0.0, 0.0, 2.25},
        {"hours: across all four bands", hoursPlan(50, 25), false, 8.0, "10", 1.0, 2.0, 3.0,
         {0, 1.0, 2.0, 3.0, 2.0, "27.5"}, 0.0, 0.0, 0.0},
        // Full cost 11.1111 x 7.75 = 86.111025 -> 86.1110; x 2.25/7.75 = 24.99997 -> 25.0000;
        // x 5.5/7.75 x 60% = 36.66662 -> 36.6666.
        {"hours: costs to 4 decimals", hoursPlan(60, 25), false, 7.75, "11.1111", 2.25, 10.0, 0.0,
         {0, 2.25, 5.5, 0.0, 0.0, "61.6666"}, 0.0, 4.5, 0.0},
        {"hours: half day uses the row's hours", hoursPlan(50, 25), true, 3.5, "10", 1.5, 10.0, 0.0,
         {0, 1.5, 2.0, 0.0, 0.0, "25"}, 0.0, 8.0, 0.0},
    };
    // Every case starts from a fresh state on Wednesday 4 March. Since the totals start empty,
    // after one day they equal the row's ratios and the running cost equals the returned cost.
    for (const Case& c : cases) {
        AllocationState state = leftInBands(c.fullLeft, c.r1Left, c.r2Left);
        DayRow row = rowOn(4, c.hours);
        const Currency cost = allocateDay(row, true, c.half, money(c.rate), c.rules, state);
        expectPlaced(row, cost, c.want, c.name);
        EXPECT_DOUBLE_EQ(state.fullLeft, c.fullAfter) << c.name;
        EXPECT_DOUBLE_EQ(state.reduced1Left, c.r1After) << c.name;
        EXPECT_DOUBLE_EQ(state.reduced2Left, c.r2After) << c.name;
        EXPECT_DOUBLE_EQ(state.totalFull, c.want.full) << c.name;
        EXPECT_DOUBLE_EQ(state.totalReduced1, c.want.reduced1) << c.name;
        EXPECT_DOUBLE_EQ(state.totalReduced2, c.want.reduced2) << c.name;
        EXPECT_DOUBLE_EQ(state.totalNoPay, c.want.none) << c.name;
        // A half day counts as half a working day lost, whichever band it lands in.
        EXPECT_DOUBLE_EQ(state.workingDaysLost, c.half ? 0.5 : 1.0) << c.name;
        EXPECT_EQ(state.totalCost, cost) << c.name;
    }
}

// A negative amount left is treated as nothing but is not reset: full stays at -1.5 while reduced
// 2 drops from 2 to 1, and the day costs 80 x 25% = 20.
TEST(DayAllocation, ANegativeAmountLeftCountsAsNone)
{
    AllocationState state = leftInBands(-1.5, -0.5, 2.0);
    DayRow row = rowOn(2, 8.0);
    Currency cost = allocateDay(row, true, false, money("10"), daysPlan(50, 25), state);
    expectPlaced(row, cost, {2, 0.0, 0.0, 1.0, 0.0, "20"}, "reduced 2 only");
    EXPECT_DOUBLE_EQ(state.fullLeft, -1.5);
    EXPECT_DOUBLE_EQ(state.reduced1Left, -0.5);
    EXPECT_DOUBLE_EQ(state.reduced2Left, 1.0);

    // Reassigning the state starts a separate scenario in which every band is overdrawn, so the
    // whole day goes to no pay.
    state = leftInBands(-1.0, -1.0, -1.0);
    row = rowOn(3, 8.0);
    cost = allocateDay(row, true, false, money("10"), daysPlan(50, 25), state);
    expectPlaced(row, cost, {3, 0.0, 0.0, 0.0, 1.0, "0"}, "all overdrawn");
    EXPECT_DOUBLE_EQ(state.totalNoPay, 1.0);
    EXPECT_DOUBLE_EQ(state.fullLeft, -1.0);
}

// Three waiting days are used on the first three working days, one each. The half-day Monday uses
// a whole waiting day although it places only 0.5 in no pay. Waiting days take nothing from
// entitlement, so full goes 10 -> 8 over Thursday and Friday. No pay totals 0.5 + 1 + 1 = 2.5, and
// days lost total 0.5 + 4 = 4.5.
TEST(DayAllocation, WaitingDaysComeFirstOnePerDayEvenForAHalfDay)
{
    AllocationState state = leftInBands(10.0, 0.0, 0.0);
    state.waitingDaysLeft = 3;
    const AllocationRules rules = daysPlan();
    // Monday is a half day; Monday to Friday are working days.
    struct Want {
        bool half;
        qint16 waiting;
        Placed placed;
    };
    const Want days[] = {
        {true, 1, {3, 0.0, 0.0, 0.0, 0.5, "0"}},
        {false, 1, {3, 0.0, 0.0, 0.0, 1.0, "0"}},
        {false, 1, {3, 0.0, 0.0, 0.0, 1.0, "0"}},
        {false, 0, {0, 1.0, 0.0, 0.0, 0.0, "80"}},
        {false, 0, {0, 1.0, 0.0, 0.0, 0.0, "80"}},
    };
    for (int i = 0; i < 5; ++i) {
        // Half days are given 4 hours and whole days 8, so a full-pay whole day costs 80.
        DayRow row = rowOn(2 + i, days[i].half ? 4.0 : 8.0);
        const Currency cost = allocateDay(row, true, days[i].half, money("10"), rules, state);
        expectPlaced(row, cost, days[i].placed, "day " + std::to_string(2 + i));
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(days[i].waiting)) << i;
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1)) << i;
    }
    EXPECT_EQ(state.waitingDaysLeft, 0);
    EXPECT_DOUBLE_EQ(state.totalNoPay, 2.5);
    EXPECT_DOUBLE_EQ(state.totalFull, 2.0);
    EXPECT_DOUBLE_EQ(state.fullLeft, 8.0);
    EXPECT_DOUBLE_EQ(state.workingDaysLost, 4.5);
    EXPECT_EQ(state.totalCost, money("160"));
}

// On an hours plan a waiting day places the row's hours (7.5) in no pay and leaves the full-pay
// hours untouched.
TEST(DayAllocation, AWaitingDayOnAnHoursPlanHoldsTheDaysHours)
{
    AllocationState state = leftInBands(20.0, 0.0, 0.0);
    state.waitingDaysLeft = 1;
    DayRow row = rowOn(2, 7.5);
    const Currency cost = allocateDay(row, true, false, money("10"), hoursPlan(), state);
    expectPlaced(row, cost, {3, 0.0, 0.0, 0.0, 7.5, "0"}, "hours waiting day");
    EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(1));
    EXPECT_EQ(state.waitingDaysLeft, 0);
    EXPECT_DOUBLE_EQ(state.fullLeft, 20.0);
}

TEST(DayAllocation, WaitingDaySetByHandDecidesAndAStaleMarkIsDerivedAfresh)
{
    struct Case {
        const char* name;
        std::optional<qint16> waitingDay;
        std::optional<qint16> waitingOverriden;
        int waitingLeft;
        qint16 wantWaiting;
        int wantLeft;
        Placed want;
    };
    // A mark counts as set by hand only when its override is 1. With none left, a hand-set waiting
    // day still consumes one, driving the count to -1. A hand-cleared day leaves the 2 untouched.
    // A stale or Null-override mark is worked out again from the count. A hand-set value other
    // than 1 is written back as 0.
    const Case cases[] = {
        {"set by hand with none left", 1, 1, 0, 1, -1, {3, 0, 0, 0, 1.0, "0"}},
        {"cleared by hand with some left", 0, 1, 2, 0, 2, {0, 1.0, 0, 0, 0, "80"}},
        {"stale mark, none left", 1, 0, 0, 0, 0, {0, 1.0, 0, 0, 0, "80"}},
        {"stale mark with a Null override", 1, std::nullopt, 0, 0, 0, {0, 1.0, 0, 0, 0, "80"}},
        {"by rule", std::nullopt, std::nullopt, 1, 1, 0, {3, 0, 0, 0, 1.0, "0"}},
        {"odd value set by hand is not a waiting day", 2, 1, 0, 0, 0, {0, 1.0, 0, 0, 0, "80"}},
    };
    for (const Case& c : cases) {
        AllocationState state = leftInBands(5.0, 0.0, 0.0);
        state.waitingDaysLeft = c.waitingLeft;
        DayRow row = rowOn(3, 8.0);
        // The row is marked as not new, like one loaded from an earlier calculation, so its stored
        // marks are there to be honoured or derived afresh.
        row.isNew = false;
        row.Waiting_Day = c.waitingDay;
        row.WaitingDay_Overriden = c.waitingOverriden;
        const Currency cost = allocateDay(row, true, false, money("10"), daysPlan(), state);
        expectPlaced(row, cost, c.want, c.name);
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(c.wantWaiting)) << c.name;
        EXPECT_EQ(state.waitingDaysLeft, c.wantLeft) << c.name;
        // A Null override is stored as 0; a value set by hand stays.
        EXPECT_EQ(row.WaitingDay_Overriden, std::optional<qint16>(c.waitingOverriden.value_or(0))) << c.name;
    }
}

TEST(DayAllocation, ExcludedDaysAreUnpaidAndKeepWaitingDaysAndEntitlement)
{
    struct Case {
        const char* name;
        bool returnToWork, weeksOfService, entitlement;
        std::optional<qint16> excludedDay, excludedOverriden;
        std::optional<qint16> waitingDay, waitingOverriden;
        bool wantExcluded;
        qint16 wantWaiting;
    };
    // Any of the three state exclusions, or a hand-set Excluded_Day of 1, makes the day excluded.
    // A hand-set 0 lifts the exclusion even with all three flags on. waitingDaysLeft is 0 here, so
    // only a hand-set waiting mark can survive.
    const Case cases[] = {
        {"return to work", true, false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, 0},
        {"weeks of service", false, true, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, 0},
        {"excluded from entitlement", false, false, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true,
         0},
        {"excluded by hand", false, false, false, 1, 1, std::nullopt, std::nullopt, true, 0},
        {"exclusion lifted by hand", true, true, true, 0, 1, std::nullopt, std::nullopt, false, 0},
        {"stale mark no longer excluded", false, false, false, 1, 0, std::nullopt, std::nullopt, false, 0},
        {"stale waiting mark cleared on an excluded day", true, false, false, std::nullopt, std::nullopt, 1, 0, true,
         0},
        {"waiting day set by hand stays on an excluded day", true, false, false, std::nullopt, std::nullopt, 1, 1,
         true, 1},
    };
    for (const Case& c : cases) {
        AllocationState state = leftInBands(5.0, 0.0, 0.0);
        state.waitingDaysLeft = 0;
        state.returnToWorkExclusion = c.returnToWork;
        state.weeksOfServiceExclusion = c.weeksOfService;
        state.entitlementExclusion = c.entitlement;
        DayRow row = rowOn(3, 8.0);
        row.isNew = false;
        row.Excluded_Day = c.excludedDay;
        row.ExcludedDay_Overriden = c.excludedOverriden;
        row.Waiting_Day = c.waitingDay;
        row.WaitingDay_Overriden = c.waitingOverriden;
        const Currency cost = allocateDay(row, true, false, money("10"), daysPlan(), state);
        // An excluded day is unpaid and leaves the full-pay amount at 5. Otherwise the day takes
        // one full day, 5 -> 4, at 80.
        if (c.wantExcluded) {
            expectPlaced(row, cost, {3, 0, 0, 0, 1.0, "0"}, c.name);
            EXPECT_DOUBLE_EQ(state.fullLeft, 5.0) << c.name;
            EXPECT_DOUBLE_EQ(state.totalNoPay, 1.0) << c.name;
        } else {
            expectPlaced(row, cost, {0, 1.0, 0, 0, 0, "80"}, c.name);
            EXPECT_DOUBLE_EQ(state.fullLeft, 4.0) << c.name;
        }
        EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(c.wantExcluded ? 1 : 0)) << c.name;
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(c.wantWaiting)) << c.name;
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1)) << c.name;
        // Excluded or not, the day is still a working day lost and still marked as reducing
        // entitlement.
        EXPECT_DOUBLE_EQ(state.workingDaysLost, 1.0) << c.name;
    }
}

// Three excluded days in a row leave both waiting days for later and add one whole day each to no
// pay.
TEST(DayAllocation, AnExcludedDayDoesNotUseUpWaitingDays)
{
    AllocationState state = leftInBands(5.0, 0.0, 0.0);
    state.waitingDaysLeft = 2;
    state.entitlementExclusion = true;
    for (int day = 2; day <= 4; ++day) {
        DayRow row = rowOn(day, 8.0);
        allocateDay(row, true, false, money("10"), daysPlan(), state);
        EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(1));
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(0));
    }
    EXPECT_EQ(state.waitingDaysLeft, 2);
    EXPECT_DOUBLE_EQ(state.totalNoPay, 3.0);
}

TEST(DayAllocation, FullPayAndUnpaidForceTheBand)
{
    struct Case {
        const char* name;
        bool fullPay, unpaid, half;
        AllocationRules rules;
        double hours;
        Placed want;
        double wantTotalFull, wantTotalNoPay;
    };
    // The state has nothing left, a return-to-work exclusion and two waiting days, yet forcing
    // still decides the band. Full pay places the whole day, half day or row hours in full pay,
    // and it wins over unpaid.
    const Case cases[] = {
        {"full pay with nothing left, an exclusion and waiting days", true, false, false, daysPlan(), 8.0,
         {0, 1.0, 0, 0, 0, "80"}, 1.0, 0.0},
        {"full pay on a half day", true, false, true, daysPlan(), 4.0, {0, 0.5, 0, 0, 0, "40"}, 0.5, 0.0},
        {"full pay on an hours plan", true, false, false, hoursPlan(), 7.5, {0, 7.5, 0, 0, 0, "75"}, 7.5, 0.0},
        {"unpaid", false, true, false, daysPlan(), 8.0, {3, 0, 0, 0, 1.0, "0"}, 0.0, 1.0},
        {"unpaid on an hours plan", false, true, false, hoursPlan(), 7.5, {3, 0, 0, 0, 7.5, "0"}, 0.0, 7.5},
        {"full pay wins over unpaid", true, true, false, daysPlan(), 8.0, {0, 1.0, 0, 0, 0, "80"}, 1.0, 0.0},
    };
    // Forced full pay adds to totalFull but leaves fullLeft at 0 and waitingDaysLeft at 2. The
    // stale waiting and excluded marks are cleared to 0.
    for (const Case& c : cases) {
        AllocationState state = leftInBands(0.0, 0.0, 0.0);
        state.waitingDaysLeft = 2;
        state.returnToWorkExclusion = true;
        state.fullPay = c.fullPay;
        state.unpaid = c.unpaid;
        // Marks left from an earlier calculation, not set by hand: derived afresh.
        DayRow row = rowOn(3, c.hours);
        row.isNew = false;
        row.Waiting_Day = 1;
        row.WaitingDay_Overriden = 0;
        row.Excluded_Day = 1;
        row.ExcludedDay_Overriden = 0;
        const Currency cost = allocateDay(row, true, c.half, money("10"), c.rules, state);
        expectPlaced(row, cost, c.want, c.name);
        EXPECT_DOUBLE_EQ(state.totalFull, c.wantTotalFull) << c.name;
        EXPECT_DOUBLE_EQ(state.totalNoPay, c.wantTotalNoPay) << c.name;
        EXPECT_DOUBLE_EQ(state.fullLeft, 0.0) << c.name;
        EXPECT_EQ(state.waitingDaysLeft, 2) << c.name;
        EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(0)) << c.name;
        EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(0)) << c.name;
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1)) << c.name;
    }
}

TEST(DayAllocation, NonWorkingDaysArePaidOnlyUnderPayableSaturdays)
{
    struct Case {
        const char* name;
        int dayOfMarch; // 4 Wednesday, 7 Saturday, 8 Sunday
        bool working, payableSaturdays, includeSundays;
        bool wantPaid;
        bool wantCounts;
    };
    // An unpaid non-working day is checked on Wednesday, Saturday and Sunday. Under
    // payableSaturdays, Saturday and a weekday off are paid and counted; Sunday is paid only with
    // includeSundays, and then uses no entitlement. A day passed as working is paid and counted on
    // any plan.
    const Case cases[] = {
        {"Saturday, plan pays no non-working days", 7, false, false, false, false, false},
        {"weekday off, plan pays no non-working days", 4, false, false, false, false, false},
        {"Sunday, plan pays no non-working days", 8, false, false, true, false, false},
        {"Saturday under payable Saturdays", 7, false, true, false, true, true},
        {"weekday off under payable Saturdays", 4, false, true, false, true, true},
        {"Sunday without Include_Sundays", 8, false, true, false, false, false},
        {"Sunday with Include_Sundays uses no entitlement", 8, false, true, true, true, false},
        {"working Sunday under payable Saturdays counts", 8, true, true, true, true, true},
        {"working Sunday on an ordinary plan", 8, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        AllocationRules rules = daysPlan();
        rules.payableSaturdays = c.payableSaturdays;
        rules.includeSundays = c.includeSundays;
        AllocationState state = leftInBands(5.0, 0.0, 0.0);
        DayRow row = rowOn(c.dayOfMarch, 8.0);
        const Currency cost = allocateDay(row, c.working, false, money("10"), rules, state);
        // A non-working day that is not paid gets type 4, zero hours and no Reduce_Entitlement
        // value, and leaves the amounts left alone.
        if (!c.wantPaid) {
            expectPlaced(row, cost, {4, 0, 0, 0, 0, "0"}, c.name);
            EXPECT_DOUBLE_EQ(row.Hours, 0.0) << c.name;
            EXPECT_FALSE(row.Reduce_Entitlement.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(state.fullLeft, 5.0) << c.name;
            continue;
        }
        expectPlaced(row, cost, {0, 1.0, 0, 0, 0, "80"}, c.name);
        EXPECT_DOUBLE_EQ(row.Hours, 8.0) << c.name;
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(c.wantCounts ? 1 : 0)) << c.name;
        EXPECT_DOUBLE_EQ(state.fullLeft, c.wantCounts ? 4.0 : 5.0) << c.name;
        EXPECT_DOUBLE_EQ(state.totalFull, c.wantCounts ? 1.0 : 0.0) << c.name;
        // Only days passed as working add to workingDaysLost, yet every paid day adds its 80 to
        // the running cost, counted or not.
        EXPECT_DOUBLE_EQ(state.workingDaysLost, c.working ? 1.0 : 0.0) << c.name;
        EXPECT_EQ(state.totalCost, money("80")) << c.name;
    }
}

TEST(DayAllocation, APaidSundayThatUsesNoEntitlementGoesWholeIntoTheFirstBandWithSomeLeft)
{
    AllocationRules rules = daysPlan(50, 25);
    rules.payableSaturdays = true;
    rules.includeSundays = true;
    struct Case {
        const char* name;
        double fullLeft, r1Left, r2Left;
        Placed want;
    };
    // A paid Sunday that uses no entitlement goes whole into the first band with a positive amount
    // left, however small. Half a day of full pay still pays the whole day at 80; a quarter of
    // reduced 1 pays 80 x 50% = 40; only reduced 2 pays 80 x 25% = 20.
    const Case cases[] = {
        {"half a day of full pay left", 0.5, 3.0, 0.0, {0, 1.0, 0, 0, 0, "80"}},
        {"a quarter of reduced 1 left", 0.0, 0.25, 3.0, {1, 0, 1.0, 0, 0, "40"}},
        {"only reduced 2 left", -1.0, 0.0, 0.5, {2, 0, 0, 1.0, 0, "20"}},
        {"nothing left", 0.0, 0.0, 0.0, {3, 0, 0, 0, 1.0, "0"}},
    };
    for (const Case& c : cases) {
        AllocationState state = leftInBands(c.fullLeft, c.r1Left, c.r2Left);
        DayRow row = rowOn(8, 8.0);
        const Currency cost = allocateDay(row, false, false, money("10"), rules, state);
        expectPlaced(row, cost, c.want, c.name);
        EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(0)) << c.name;
        EXPECT_DOUBLE_EQ(state.fullLeft, c.fullLeft) << c.name;
        EXPECT_DOUBLE_EQ(state.reduced1Left, c.r1Left) << c.name;
        EXPECT_DOUBLE_EQ(state.reduced2Left, c.r2Left) << c.name;
        // Neither the amounts left nor the band totals move for such a day, while its ratios still
        // add up to one whole day.
        EXPECT_DOUBLE_EQ(state.totalFull + state.totalReduced1 + state.totalReduced2 + state.totalNoPay, 0.0)
            << c.name;
        EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio + row.Reduced_Pay1_Ratio + row.Reduced_Pay2_Ratio + row.No_Pay_Ratio, 1.0)
            << c.name;
    }
}

// Saturday 7 is passed as non-working on a plan without payable Saturdays, so the row is not paid.
TEST(DayAllocation, AnUnpaidNonWorkingDayIsResetAndUsesNothing)
{
    // A row left from an earlier calculation in which the day was paid.
    DayRow row = rowOn(7, 7.5);
    row.isNew = false;
    row.Full_Pay_Ratio = 0.5;
    row.No_Pay_Ratio = 0.5;
    row.OSP_Pay_Type = 0;
    row.Waiting_Day = 1;
    row.Excluded_Day = 1;
    row.Reduce_Entitlement = 1;
    AllocationState state = leftInBands(5.0, 0.0, 0.0);
    state.waitingDaysLeft = 3;
    state.entitlementExclusion = true;
    const Currency cost = allocateDay(row, false, false, money("10"), daysPlan(), state);
    // The old paid shares are cleared, and the waiting, excluded and all three override marks
    // become 0. Reduce_Entitlement keeps its old 1.
    expectPlaced(row, cost, {4, 0, 0, 0, 0, "0"}, "Saturday off");
    EXPECT_DOUBLE_EQ(row.Hours, 0.0);
    EXPECT_EQ(row.Waiting_Day, std::optional<qint16>(0));
    EXPECT_EQ(row.Excluded_Day, std::optional<qint16>(0));
    EXPECT_EQ(row.WorkingDay_Overriden, std::optional<qint16>(0));
    EXPECT_EQ(row.WaitingDay_Overriden, std::optional<qint16>(0));
    EXPECT_EQ(row.ExcludedDay_Overriden, std::optional<qint16>(0));
    EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1)); // not written on such a day
    // Nothing is consumed: the waiting days, amounts left, totals and cost are as before the call.
    EXPECT_EQ(state.waitingDaysLeft, 3);
    EXPECT_DOUBLE_EQ(state.fullLeft, 5.0);
    EXPECT_DOUBLE_EQ(state.totalNoPay, 0.0);
    EXPECT_DOUBLE_EQ(state.workingDaysLost, 0.0);
    EXPECT_EQ(state.totalCost, Currency());
}

// On an hours plan a working row with 0 hours places 0 in every band and costs nothing. It still
// counts as a working day lost and is marked as reducing entitlement.
TEST(DayAllocation, AWorkingDayWithNoHoursOnAnHoursPlanPlacesNothing)
{
    AllocationState state = leftInBands(5.0, 5.0, 0.0);
    DayRow row = rowOn(3, 0.0);
    const Currency cost = allocateDay(row, true, false, money("10"), hoursPlan(), state);
    EXPECT_DOUBLE_EQ(row.Full_Pay_Ratio, 0.0);
    EXPECT_DOUBLE_EQ(row.Reduced_Pay1_Ratio, 0.0);
    EXPECT_DOUBLE_EQ(row.Reduced_Pay2_Ratio, 0.0);
    EXPECT_DOUBLE_EQ(row.No_Pay_Ratio, 0.0);
    EXPECT_EQ(cost, Currency());
    EXPECT_EQ(row.Reduce_Entitlement, std::optional<qint16>(1));
    EXPECT_DOUBLE_EQ(state.fullLeft, 5.0);
    EXPECT_DOUBLE_EQ(state.reduced1Left, 5.0);
    EXPECT_DOUBLE_EQ(state.totalFull + state.totalReduced1 + state.totalNoPay, 0.0);
    EXPECT_DOUBLE_EQ(state.workingDaysLost, 1.0);
}

// A non-Null override keeps its value through the call, while a Null override is written back as
// 0.
TEST(DayAllocation, HandOverridesSetToAValueStayAndNullOnesAreStoredAsZero)
{
    DayRow row = rowOn(3, 8.0);
    row.isNew = false;
    row.WorkingDay_Overriden = 1;
    row.WaitingDay_Overriden = std::nullopt;
    row.ExcludedDay_Overriden = std::nullopt;
    AllocationState state = leftInBands(5.0, 0.0, 0.0);
    allocateDay(row, true, false, money("10"), daysPlan(), state);
    EXPECT_EQ(row.WorkingDay_Overriden, std::optional<qint16>(1));
    EXPECT_EQ(row.WaitingDay_Overriden, std::optional<qint16>(0));
    EXPECT_EQ(row.ExcludedDay_Overriden, std::optional<qint16>(0));
}

} // namespace
} // namespace osp
