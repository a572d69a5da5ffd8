/*
 * Unit tests, without a database, of the small steps the absence calculation is built from. They
 * cover linking absences, the stored sickness start, the window of days already taken, band
 * entitlements, plan-year dates and amounts, waiting days, return-to-work exclusion, the long-term
 * sickness chain and the day-by-day allocation to pay bands. The steps take plain values, plus a
 * working-day predicate where one is needed, so the cases can use a Monday-to-Friday week and
 * hand-built rows. The helpers on, weekday and sick build dates, that week and one side of a link.
 */
#include "engine/calculation_steps.h"

#include "engine/day_allocation.h"

#include <QDate>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace osp {
namespace {

OADate on(int year, int month, int day) { return OADate::fromQDate(QDate(year, month, day)); }

// Weekdays work; Saturdays and Sundays do not.
bool weekday(OADate day)
{
    const int dow = day.toQDate().dayOfWeek();
    return dow >= 1 && dow <= 5;
}

// Both half-day flags default to off.
LinkSide sick(OADate start, OADate end, bool halfStart = false, bool halfEnd = false)
{
    return {QStringLiteral("Sick"), start, end, halfStart, halfEnd};
}

// January 2024: Monday 1 ... Friday 5, Saturday 6, Sunday 7, Monday 8.
TEST(LinkIsBroken, FollowsTheDaysBetweenAndTheHalfDaysAtTheGap)
{
    struct Case {
        const char* what;
        LinkSide previous, current;
        bool broken;
    };
    // linkIsBroken takes the current side first, then the previous one. A working day in the gap
    // breaks the link, as does a half day where the two meet. A one-day previous absence is broken
    // by its half-start flag, while a one-day current absence is broken only by its half-end flag.
    const Case cases[] = {
        {"next day", sick(on(2024, 1, 1), on(2024, 1, 3)), sick(on(2024, 1, 4), on(2024, 1, 5)), false},
        {"over a weekend", sick(on(2024, 1, 3), on(2024, 1, 5)), sick(on(2024, 1, 8), on(2024, 1, 9)), false},
        {"a working day between", sick(on(2024, 1, 1), on(2024, 1, 2)), sick(on(2024, 1, 4), on(2024, 1, 5)), true},
        {"previous ends with a half day", sick(on(2024, 1, 1), on(2024, 1, 3), false, true),
         sick(on(2024, 1, 4), on(2024, 1, 5)), true},
        {"previous single day, half", sick(on(2024, 1, 3), on(2024, 1, 3), true, false),
         sick(on(2024, 1, 4), on(2024, 1, 5)), true},
        {"current starts with a half day", sick(on(2024, 1, 1), on(2024, 1, 3)),
         sick(on(2024, 1, 4), on(2024, 1, 5), true, false), true},
        {"current single day, half at its end", sick(on(2024, 1, 1), on(2024, 1, 3)),
         sick(on(2024, 1, 4), on(2024, 1, 4), false, true), true},
        {"current single day, half start only counts as its end", sick(on(2024, 1, 1), on(2024, 1, 3)),
         sick(on(2024, 1, 4), on(2024, 1, 4), true, false), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkIsBroken(c.current, c.previous, weekday), c.broken) << c.what;

    LinkSide holiday = sick(on(2024, 1, 1), on(2024, 1, 3));
    holiday.reason = QStringLiteral("Holiday");
    // A different reason breaks the link even with no gap.
    EXPECT_TRUE(linkIsBroken(sick(on(2024, 1, 4), on(2024, 1, 5)), holiday, weekday)) << "another reason";
}

TEST(LinkIsBroken, AsksOnlyForTheDaysOfTheGapAndStopsAtTheFirstWorkingDay)
{
    // Records every day the predicate is asked about.
    std::set<long> asked;
    auto everyDayWorks = [&](OADate day) {
        asked.insert(day.day());
        return true;
    };
    // The gap runs from 3 to 9 January. 3 January works, so it is the only day asked.
    EXPECT_TRUE(linkIsBroken(sick(on(2024, 1, 10), on(2024, 1, 11)), sick(on(2024, 1, 1), on(2024, 1, 2)), everyDayWorks));
    EXPECT_EQ(asked, std::set<long>({on(2024, 1, 3).day()}));
}

TEST(SickStart, ALinkedAbsenceKeepsTheSicknessStartUnlessAFixedYearStartsAgain)
{
    const OADate start = on(2024, 1, 3), previousSick = on(2023, 12, 20), sameYearSick = on(2024, 1, 1);
    std::optional<OADate> carried;

    // Unlinked, the absence's own start is used. Linked, the previous sickness start is used.
    EXPECT_EQ(firstPassSickStart(false, start, previousSick, false, &carried), start);
    EXPECT_FALSE(carried);
    EXPECT_EQ(storedSickStart(false, start, previousSick, true, false, carried), start);

    // With the last flag set and the previous sickness in 2023, the first pass uses the absence's
    // own start and carries 20 December 2023. storedSickStart then stores the carried date.
    EXPECT_EQ(firstPassSickStart(true, start, previousSick, false, &carried), previousSick);
    EXPECT_FALSE(carried);
    EXPECT_EQ(storedSickStart(true, start, previousSick, true, false, carried), previousSick);

    // Across the new year under a plan that starts again: the plan is chosen at
    // the absence's own start, but the sickness start is still stored.
    EXPECT_EQ(firstPassSickStart(true, start, previousSick, true, &carried), start);
    ASSERT_TRUE(carried);
    EXPECT_EQ(storedSickStart(true, start, previousSick, true, true, carried), previousSick);

    // Within one year nothing starts again.
    EXPECT_EQ(firstPassSickStart(true, start, sameYearSick, true, &carried), sameYearSick);
    // 1 January 2024 is in the same year as the absence, so the earlier start is kept and nothing
    // is carried.
    EXPECT_FALSE(carried);
    // The plan finally chosen starts again where the first one did not.
    EXPECT_EQ(storedSickStart(true, start, previousSick, true, true, std::nullopt), start);
    EXPECT_EQ(storedSickStart(true, start, previousSick, false, true, std::nullopt), previousSick) << "rolling year";
}

TEST(TakenWindow, RollingAndFixedYears)
{
    // Starting from 10 March 2024, the window goes back a year plus a day to 11 March 2023 and
    // ends the day before the absence, 19 March.
    const TakenWindow rolling = rollingYearTakenWindow(on(2024, 3, 10), on(2024, 3, 20));
    EXPECT_EQ(rolling.from, on(2023, 3, 11));
    EXPECT_EQ(rolling.to, on(2024, 3, 19));
    EXPECT_FALSE(rolling.empty);

    // A fixed year counts from its own start, 1 April, to the day before the absence.
    const TakenWindow fixed = fixedYearTakenWindow(on(2024, 4, 1), on(2024, 4, 10));
    EXPECT_EQ(fixed.from, on(2024, 4, 1));
    EXPECT_EQ(fixed.to, on(2024, 4, 9));
    EXPECT_FALSE(fixed.empty);
    EXPECT_TRUE(fixedYearTakenWindow(on(2024, 4, 1), on(2024, 4, 1)).empty) << "first day of the year";
    EXPECT_FALSE(fixedYearTakenWindow(on(2024, 4, 1), on(2024, 4, 2)).empty) << "second day counts the first";
}

TEST(BandEntitlement, ProRataOfTheWeekWithAdjustmentsOnFullPay)
{
    const BandAmounts band{20.0, 10.0, 5.0};
    // Not part week: 20 plus both adjustments, 1.5 and 2, makes 23.5. The reduced bands are left
    // as they are.
    const BandAmounts whole = bandEntitlement(band, false, 3.0, 5.0, 1.5, 2.0);
    EXPECT_DOUBLE_EQ(whole.full, 23.5);
    EXPECT_DOUBLE_EQ(whole.reduced1, 10.0);
    EXPECT_DOUBLE_EQ(whole.reduced2, 5.0);

    // A 3-day week against a 7-day plan week. Each band is rounded up to the next half.
    const BandAmounts part = bandEntitlement(band, true, 3.0, 7.0, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(part.full, 10.0) << "20 x 3/7 + 1 = 9.57, rounded up to the next half";
    EXPECT_DOUBLE_EQ(part.reduced1, 4.5) << "4.29";
    EXPECT_DOUBLE_EQ(part.reduced2, 2.5) << "2.14";

    const BandAmounts noWeek = bandEntitlement(band, true, 3.0, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(noWeek.full, 20.0) << "a plan week of nothing is not pro-rated";
}

TEST(PlanYears, EachDateFallsInOneYearAndTheYearsFollowOnWithoutGaps)
{
    struct Case {
        int month, day;
        OADate date;
        int year;
    };
    // planYearOf gives the calendar year in which the plan year holding the date began.
    const Case cases[] = {
        {4, 1, on(2024, 3, 31), 2023}, // the day before the start
        {4, 1, on(2024, 4, 1), 2024},  // the start itself
        {4, 15, on(2024, 4, 14), 2023}, // same month, earlier day
        {4, 15, on(2024, 4, 16), 2024},
        {1, 1, on(2024, 1, 1), 2024},
        {1, 1, on(2024, 12, 31), 2024},
        {3, 1, on(2024, 2, 29), 2023}, // the leap day ends the year started in March
    };
    for (const Case& c : cases)
        EXPECT_EQ(planYearOf(c.date, c.month, c.day), c.year) << c.date.toQDate().toString(Qt::ISODate).toStdString();

    // Starts the calendar has every year, across a leap year: each year ends the
    // day before the next starts, and both ends belong to the year.
    for (const auto& [month, day] : {std::pair{4, 1}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 31}, std::pair{8, 31}}) {
        for (int year = 2022; year <= 2025; ++year) {
            const PlanYearDates dates = planYearDates(year, month, day);
            const PlanYearDates next = planYearDates(year + 1, month, day);
            EXPECT_EQ(dates.start, on(year, month, day));
            EXPECT_EQ(dates.end.addDays(1), next.start) << year << "-" << month << "-" << day;
            EXPECT_EQ(planYearOf(dates.start, month, day), year);
            EXPECT_EQ(planYearOf(dates.end, month, day), year);
        }
    }
    // The year starting 1 March 2023 ends on the leap day.
    EXPECT_EQ(planYearDates(2023, 3, 1).end, on(2024, 2, 29));
}

TEST(PlanYears, FullPayIsTheYearsFigureWithItsAdjustmentsHeldAsASingle)
{
    // The arguments are full, reduced 1, reduced 2, adjustment and brought forward. Full pay takes
    // the last two: 20 - 1.5 + 2 = 20.5.
    const PlanYearAmounts amounts = planYearAmounts(20.0, 10.0, 5.0, -1.5, 2.0);
    EXPECT_DOUBLE_EQ(amounts.entitlementFull, 20.5);
    EXPECT_DOUBLE_EQ(amounts.reduced1, 10.0) << "the reduced bands take no adjustment";
    EXPECT_DOUBLE_EQ(amounts.reduced2, 5.0);
    EXPECT_DOUBLE_EQ(amounts.adjusted, -1.5);
    EXPECT_DOUBLE_EQ(amounts.broughtForward, 2.0);

    // The sum is held in single precision, as the year's total column holds it.
    const PlanYearAmounts fraction = planYearAmounts(10.0, 0.0, 0.0, 0.1, 0.0);
    // 10.1 has no exact binary form, so its single-precision value differs from the double.
    EXPECT_EQ(fraction.entitlementFull, double(float(10.1)));
    EXPECT_NE(fraction.entitlementFull, 10.1);
}

// A daily row with only its date and waiting flag set.
DayRow waitingDay(OADate day, bool waiting)
{
    DayRow row;
    row.Start_Date = day;
    row.Waiting_Day = qint16(waiting ? 1 : 0);
    return row;
}

TEST(WaitingDays, CountsTheSameSicknessBeforeTheAbsenceOnly)
{
    const OADate sicknessStart = on(2024, 1, 1);
    // The sickness's first absence has waiting days on 1 and 2 January.
    const std::vector<DayRow> first = {waitingDay(on(2024, 1, 1), true), waitingDay(on(2024, 1, 2), true),
                                       waitingDay(on(2024, 1, 3), false)};
    const std::vector<DayRow> second = {waitingDay(on(2024, 1, 8), true), waitingDay(on(2024, 1, 9), false)};
    const std::vector<DayRow> otherSickness = {waitingDay(on(2024, 1, 4), true)};
    // Only sources with the same reason and sickness start count. The other sickness start, the
    // holiday and the missing sickness start are all left out.
    const std::vector<WaitingDaysSource> absences = {
        {QStringLiteral("Sick"), sicknessStart, &first},
        {QStringLiteral("Sick"), on(2024, 1, 4), &otherSickness},
        {QStringLiteral("Holiday"), sicknessStart, &otherSickness},
        {QStringLiteral("Sick"), std::nullopt, &otherSickness},
        {QStringLiteral("Sick"), sicknessStart, &second},
    };
    // Only waiting days strictly before the date count: by 8 January the first absence's two, by
    // 10 January also 8 January, and by 1 January none.
    EXPECT_EQ(waitingDaysTaken(QStringLiteral("Sick"), sicknessStart, on(2024, 1, 8), absences), 2);
    EXPECT_EQ(waitingDaysTaken(QStringLiteral("Sick"), sicknessStart, on(2024, 1, 10), absences), 3)
        << "the absence's own earlier days count too";
    EXPECT_EQ(waitingDaysTaken(QStringLiteral("Sick"), sicknessStart, on(2024, 1, 1), absences), 0);
}

TEST(ReturnToWork, ExcludesASicknessSoonAfterTheLastOne)
{
    const OADate previousEnd = on(2024, 1, 10);
    // The days between 10 and 15 January are 11 to 14, four of them, within a period of 4.
    EXPECT_TRUE(returnToWorkExcluded(on(2024, 1, 15), QStringLiteral("Sick"), previousEnd, 4)) << "4 days between";
    EXPECT_FALSE(returnToWorkExcluded(on(2024, 1, 16), QStringLiteral("Sick"), previousEnd, 4)) << "5 days between";
    EXPECT_FALSE(returnToWorkExcluded(on(2024, 1, 15), QStringLiteral("Holiday"), previousEnd, 4));
    EXPECT_FALSE(returnToWorkExcluded(on(2024, 1, 11), QStringLiteral("Sick"), previousEnd, 0)) << "no period";
}

TEST(LongTermSick, TheChainRunsBackWhileEachAbsenceContinuesTheOneBefore)
{
    // Nearest first: 10 days lost, continuing an absence of 8 that began the
    // sickness; the one before that is another sickness.
    const std::vector<ChainLink> before = {{10.0, true}, {8.0, false}, {30.0, false}};
    // The current absence continues the one before, so the chain adds the 10, then the 8 that
    // began the sickness, and stops. The 30 of another sickness is never added.
    const LongTermChain linked = longTermSickChain(20.0, {2.4, true}, before);
    EXPECT_TRUE(linked.longTermSick) << "2 + 10 + 8 = 20 reaches 20";
    EXPECT_EQ(linked.membersBefore, 2);

    const LongTermChain below = longTermSickChain(21.0, {2.4, true}, before);
    EXPECT_FALSE(below.longTermSick);
    EXPECT_EQ(below.membersBefore, 2) << "the chain is flagged either way";

    const LongTermChain alone = longTermSickChain(20.0, {12.0, false}, before);
    EXPECT_FALSE(alone.longTermSick) << "an absence that begins a sickness counts alone";
    EXPECT_EQ(alone.membersBefore, 0);

    EXPECT_FALSE(longTermSickChain(0.0, {50.0, false}, {}).longTermSick) << "no threshold, never long-term";
    // Halves are rounded as they are added (half to even): 0.5 -> 0, 0 + 2.5 -> 2.
    EXPECT_FALSE(longTermSickChain(3.0, {0.5, true}, {{2.5, false}}).longTermSick);
}

// A fixed plan year starts on 1 April. An absence over the boundary is priced
// by the year of its sickness start; the next absence, in the new year, starts
// from nothing taken and from full pay again.
TEST(PlanYearBoundary, TheBandsRunDownWithinAYearAndStartAgainInTheNext)
{
    AllocationRules rules;
    rules.reducedPay1Percentage = 50.0;
    // Each 8-hour day is allocated in turn from the state's full-pay and reduced pay 1 balances,
    // and its pay type is recorded.
    auto allocate = [&](double fullEntitlement, double reducedEntitlement, double takenFull, double takenReduced,
                        int days) {
        // The balances are the year's entitlement less what was taken before.
        AllocationState state;
        state.fullLeft = fullEntitlement - takenFull;
        state.reduced1Left = reducedEntitlement - takenReduced;
        std::vector<qint16> payTypes;
        for (int d = 0; d < days; ++d) {
            DayRow row;
            row.Start_Date = on(2024, 3, 25).addDays(d);
            row.Hours = 8.0;
            allocateDay(row, true, false, Currency(), rules, state);
            payTypes.push_back(row.OSP_Pay_Type);
        }
        return std::make_pair(payTypes, state);
    };
    // The old year: 3 of 5 full days taken before, 2 reduced left.
    const TakenWindow oldYear = fixedYearTakenWindow(on(2023, 4, 1), on(2024, 3, 25));
    EXPECT_FALSE(oldYear.empty);
    // With 2 full days and 2 reduced days left, six days go 2 at type 0, 2 at type 1 and 2 at type
    // 3, matching the full, reduced 1 and no-pay totals.
    const auto [crossing, crossingState] = allocate(5.0, 2.0, 3.0, 0.0, 6);
    EXPECT_EQ(crossing, (std::vector<qint16>{0, 0, 1, 1, 3, 3}));
    EXPECT_DOUBLE_EQ(crossingState.totalFull, 2.0);
    EXPECT_DOUBLE_EQ(crossingState.totalReduced1, 2.0);
    EXPECT_DOUBLE_EQ(crossingState.totalNoPay, 2.0);

    // The new year's first absence: nothing before it in the year.
    const TakenWindow newYear = fixedYearTakenWindow(on(2024, 4, 1), on(2024, 4, 1));
    EXPECT_TRUE(newYear.empty);
    // In a fresh year, all three days fit within the 5 full days.
    const auto [fresh, freshState] = allocate(5.0, 2.0, 0.0, 0.0, 3);
    EXPECT_EQ(fresh, (std::vector<qint16>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(freshState.totalFull, 3.0);
}

} // namespace
} // namespace osp
