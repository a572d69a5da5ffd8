/*
 * Checks, without reading any table, how accrual dates are moved to a month end by a day-of-month
 * rule or a plan's leaver rule, how the Bradford factor is worked out and worded, and how plain
 * numbers are printed.
 */
#include "engine/accrual_date.h"
#include "engine/bradford_factor.h"
#include "data/cls_server_exe.h"
#include "host/session.h"
#include "plans/cls_plan_template.h"

#include <QDate>
#include <gtest/gtest.h>

namespace osp {
namespace {

OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// A date before the nth goes back to the end of the month before, one on or after it to the end of
// its own month: 1 March 2024 is before the 2nd, so 29 February.
TEST(AccrualDate, NthOfTheMonthRoundsToAMonthEnd)
{
    struct Case {
        OADate date;
        int nth;
        OADate expected;
    } cases[] = {
        {D(2023, 3, 14), 15, D(2023, 2, 28)},  // before the 15th: end of the previous month
        {D(2023, 3, 15), 15, D(2023, 3, 31)},  // on the 15th: end of this month
        {D(2023, 3, 31), 31, D(2023, 3, 31)},
        {D(2024, 3, 1), 2, D(2024, 2, 29)},    // leap February
        {D(2023, 1, 10), 20, D(2022, 12, 31)}, // across the year
        {D(2023, 6, 1), 1, D(2023, 6, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accrualDateByNthOfMonth(c.date, c.nth), c.expected)
            << formatShortDate(c.date).toStdString() << " rule " << c.nth;
}

// Every case leaves on 14 March 2023; a rolling-year plan keeps that date whatever the rule.
TEST(AccrualDate, FollowsThePlansLeaverRuleFromTheLeaveDate)
{
    struct Case {
        const char* name;
        eOSPYear_Type_Flag yearType;
        qint32 rule;
        OADate expected;
    } cases[] = {
        {"no rule keeps the leave date", FixedYear, OSPLeaverRoundingNone, D(2023, 3, 14)},
        {"the 10th: on or after it, end of month", FixedYear, 110, D(2023, 3, 31)},
        {"the 20th: before it, end of the month before", FixedYear, 120, D(2023, 2, 28)},
        {"a rolling year is never moved", RollingYear, 120, D(2023, 3, 14)},
        {"last Friday of March 2023 (the 31st) not reached: end of February", FixedYear,
         OSPLeaverRoundingLastFriday, D(2023, 2, 28)},
    };
    // None of these rules reads the calendar: a session that never logged on does.
    Session session(std::make_unique<ClsServerExe>());
    for (const Case& c : cases) {
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setYear_Type_Flag(c.yearType);
        plan->setPro_Rata_Rounding_Type_Leaver(eOSPLeaverRoundingType(c.rule));
        auto employee = std::make_shared<clsEmployeeExternalData>();
        employee->setLeaveDate(D(2023, 3, 14));
        EXPECT_EQ(GetAccrualDate(session, plan, employee), c.expected) << c.name;
    }
    // With no employee data the result is an empty date.
    EXPECT_EQ(GetAccrualDate(session, std::make_shared<clsPlanTemplate>(), nullptr), OADate()) << "no employee data";
}

TEST(BradfordFactor, WorkingDaysLostTimesOccurrencesSquared)
{
    // 10 × 3² = 90 and 7.5 × 2² = 30; with no occurrences the factor is 0.
    EXPECT_DOUBLE_EQ(BradfordFactor(10, 3), 90);
    EXPECT_DOUBLE_EQ(BradfordFactor(7.5, 2), 30);
    EXPECT_DOUBLE_EQ(BradfordFactor(4, 1), 4);
    EXPECT_DOUBLE_EQ(BradfordFactor(12, 0), 0);
}

TEST(BradfordFactor, DetailsUseSingularWordsForExactlyOne)
{
    struct Case {
        double days;
        qint32 occurrences;
        const char* expected;
    } cases[] = {
        {7.5, 3, "7.5 working days lost in 3 occurrences since 14 Mar 2023"},
        {1, 1, "1 working day lost in 1 occurrence since 14 Mar 2023"},
        {0.5, 1, "0.5 working days lost in 1 occurrence since 14 Mar 2023"},
        {2, 0, "2 working days lost in 0 occurrences since 14 Mar 2023"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BradfordDetails(c.days, c.occurrences, D(2023, 3, 14)), QString::fromLatin1(c.expected));
}

TEST(BradfordFactor, AmountsShowAsPlainNumbers)
{
    EXPECT_EQ(plainNumber(90), QStringLiteral("90"));
    EXPECT_EQ(plainNumber(7.5), QStringLiteral("7.5"));
    // A float's 0.1 widened to double still prints as 0.1, and a tiny negative prints as 0 with no
    // sign.
    EXPECT_EQ(plainNumber(double(0.1f)), QStringLiteral("0.1")) << "a Single's noise is not shown";
    EXPECT_EQ(plainNumber(-2.25), QStringLiteral("-2.25"));
    EXPECT_EQ(plainNumber(-0.00001), QStringLiteral("0"));
}

} // namespace
} // namespace osp
