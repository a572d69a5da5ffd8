/*
 * Unit tests of the entitlement rule helpers: ApplyCalcRounding's numbered rules,
 * GetServiceMonths, GetWeeksInYear, and GetEntitlementServiceDate. The last moves an employee's
 * service date according to the plan's year start, override month, grace period and cut-off rule.
 * The service-date cases are rows of a ServiceCase table, run through runServiceCases with a
 * day-type function that tells working days apart. Dates are compared as long formatted text so
 * failures show readable dates.
 */
#include "host/cls_employee_external_data.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_rules.h"

#include <gtest/gtest.h>

#include <QList>
#include <set>

namespace osp {
namespace {

OADate d(int year, int month, int day) { return DateSerial(year, month, day); }

std::string text(OADate date) { return formatLongDate(date).toStdString(); }

// ---- ApplyCalcRounding ---------------------------------------------------------

TEST(ApplyCalcRounding, EveryRuleOnTypicalFractions)
{
    struct Case {
        double value;
        // The column index is the rule number passed to ApplyCalcRounding, so each row checks
        // rules 0 to 6 on one value.
        double expected[7]; // rules 0 to 6
    };
    // Reading across: 2.3 goes to 2.5 under rule 0 but 2 under rule 1, whose midpoint between
    // halves is 2.25, and 2.25 itself goes up. Rule 2 floors, rule 3 ceils and rule 4 keeps these
    // values.
    const Case cases[] = {
        {2.3, {2.5, 2.5, 2, 3, 2.3, 2, 2}},
        {2.5, {2.5, 2.5, 2, 3, 2.5, 3, 2.5}},
        {2.75, {3, 3, 2, 3, 2.75, 3, 3}},
        {2.2, {2.5, 2, 2, 3, 2.2, 2, 2}},
        {3.0, {3, 3, 3, 3, 3, 3, 3}},
        {2.25, {2.5, 2.5, 2, 3, 2.25, 2, 2}},
        {0.0, {0, 0, 0, 0, 0, 0, 0}},
        // Negative values round by floor, towards minus infinity.
        {-2.3, {-2, -2.5, -3, -2, -2.3, -2, -2}},
        {-2.5, {-2.5, -2.5, -3, -2, -2.5, -2, -2.5}},
        {-2.75, {-2.5, -2.5, -3, -2, -2.75, -3, -3}},
        {-0.2, {0, 0, -1, 0, -0.2, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int rule = 0; rule <= 6; ++rule) {
            SCOPED_TRACE(testing::Message() << c.value << " rule " << rule);
            // A copy is passed because ApplyCalcRounding takes the value by reference and changes
            // it.
            double value = c.value;
            EXPECT_DOUBLE_EQ(ApplyCalcRounding(value, rule), c.expected[rule]);
        }
    }
}

TEST(ApplyCalcRounding, RoundsToSixDecimalsFirstAndLeavesTheArgumentSo)
{
    // 2.7499999 is first rounded to six decimals, giving 2.75, which the nearest-half rule takes
    // up to 3. The argument keeps the 2.75.
    double almost = 2.7499999;
    EXPECT_EQ(ApplyCalcRounding(almost, CalcRoundToNearestHalfDay), 3.0);
    EXPECT_DOUBLE_EQ(almost, 2.75);

    // 2.74 is already below the 2.75 midpoint, so it goes down to 2.5.
    double below = 2.74;
    EXPECT_EQ(ApplyCalcRounding(below, CalcRoundToNearestHalfDay), 2.5);

    // Six-decimal ties go to even.
    double tieDown = 1.0000005;
    ApplyCalcRounding(tieDown, CalcRoundTo2DP);
    EXPECT_DOUBLE_EQ(tieDown, 1.0);
    double tieUp = 1.0000015;
    ApplyCalcRounding(tieUp, CalcRoundTo2DP);
    EXPECT_DOUBLE_EQ(tieUp, 1.000002);

    // A value just above a whole number is whole after the first step.
    double nearlyWhole = 4.0000001;
    // 4.0000001 becomes 4.0 at six decimals, so rounding up to a whole day stays at 4 rather than
    // reaching 5.
    EXPECT_EQ(ApplyCalcRounding(nearlyWhole, CalcRoundUpToWholeDay), 4.0);
}

TEST(ApplyCalcRounding, TwoDecimalsRoundHalvesAwayFromZero)
{
    // Pairs are value then expected. 1.005 and 1.004999 fall either side of the half, giving 1.01
    // and 1.0. 9.972603 is 20 x 182/365, the 26-week pro rata value.
    const QList<QPair<double, double>> cases = {
        {2.675, 2.68}, {-2.675, -2.68}, {1.005, 1.01}, {1.004999, 1.0}, {9.972603, 9.97}, {0.125, 0.13}};
    for (const auto& [value, expected] : cases) {
        double v = value;
        EXPECT_DOUBLE_EQ(ApplyCalcRounding(v, CalcRoundTo2DP), expected) << value;
    }
}

TEST(ApplyCalcRounding, AnUnknownRuleGivesTheSixDecimalValue)
{
    // 7 is one past the highest rule in the table above. Each of these still goes through the
    // six-decimal step.
    for (qint32 rule : {7, -1, 101}) {
        double v = 2.12345678;
        EXPECT_DOUBLE_EQ(ApplyCalcRounding(v, rule), 2.123457) << rule;
    }
}

// ---- GetServiceMonths and GetWeeksInYear -------------------------------------------

TEST(GetServiceMonths, CountsWholeMonthsToTheDateOrTheDayAfter)
{
    struct Case {
        OADate service, to;
        bool dayAfter;
        qint32 expected;
    };
    // 31 Jan to 28 Feb is no whole month, but to 1 Mar it is one. With dayAfter the count runs to
    // the next day, so 1 Apr 2020 to 31 Mar 2021 is 12 months rather than 11. A service date after
    // the end date gives 0, not a negative count.
    const Case cases[] = {
        {d(2020, 3, 15), d(2021, 3, 14), false, 11},
        {d(2020, 3, 15), d(2021, 3, 15), false, 12},
        {d(2021, 1, 31), d(2021, 2, 28), false, 0},
        {d(2021, 1, 31), d(2021, 3, 1), false, 1},
        {d(2020, 4, 1), d(2021, 3, 31), true, 12},
        {d(2020, 4, 1), d(2021, 3, 31), false, 11},
        {d(2021, 5, 1), d(2021, 5, 1), false, 0},
        {d(2021, 5, 2), d(2021, 5, 1), false, 0},  // service after the date
        {d(2021, 5, 2), d(2021, 5, 1), true, 0},   // on the day after: still no whole month
        {d(2010, 1, 1), d(2021, 12, 31), true, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.service) + " to " + text(c.to) + (c.dayAfter ? " (day after)" : ""));
        EXPECT_EQ(GetServiceMonths(c.service, c.to, c.dayAfter), c.expected);
    }
}

TEST(GetWeeksInYear, IsTheYearsDaysOverSeven)
{
    // 1900 is not a leap year and 2000 is, so the day count follows the Gregorian century rule.
    EXPECT_DOUBLE_EQ(GetWeeksInYear(2021), 365.0 / 7.0);
    EXPECT_DOUBLE_EQ(GetWeeksInYear(2020), 366.0 / 7.0);
    EXPECT_DOUBLE_EQ(GetWeeksInYear(1900), 365.0 / 7.0);
    EXPECT_DOUBLE_EQ(GetWeeksInYear(2000), 366.0 / 7.0);
}

// ---- GetEntitlementServiceDate -------------------------------------------------------

struct ServiceCase {
    const char* name;
    // base is the service date given to the employee.
    OADate base;
    qint16 startMonth;
    qint16 startDay;
    qint16 overrideMonth;
    qint16 grace;
    // Cast to the plan's pro-rata rounding type in runServiceCases. The case names give the
    // meanings used here, such as 115 for a cut-off on the 15th.
    qint32 rule;
    OADate expected;
};

clsEmployeeExternalData employeeStarting(OADate serviceDate)
{
    clsEmployeeExternalData employee;
    employee.setServiceDate(serviceDate);
    // A status date far before every base date, fixed so that only the plan settings vary between
    // rows.
    employee.setStatusDate(d(1990, 1, 1));
    return employee;
}

// Works Monday to Friday.
bool weekdays(const clsEmployeeExternalData&, OADate day, bool, OADate)
{
    // weekday() numbers days so that 2 to 6 are Monday to Friday; the pattern arguments are
    // ignored.
    return day.weekday() >= 2 && day.weekday() <= 6;
}

void runServiceCases(const std::vector<ServiceCase>& cases, const DayTypeFunction& dayType)
{
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + text(c.base));
        clsPlanTemplate plan;
        plan.setFixed_Year_Start_Month(c.startMonth);
        plan.setFixed_Year_Start_Day(c.startDay);
        plan.setOverride_Service_Month(c.overrideMonth);
        plan.setGrace_Period(c.grace);
        plan.setPro_Rata_Rounding_Type(eOSPRoundingType(c.rule));
        // Each row gets a new plan, so no setting from one row reaches the next.
        EXPECT_EQ(text(GetEntitlementServiceDate(employeeStarting(c.base), plan, dayType)), text(c.expected));
    }
}

TEST(GetEntitlementServiceDate, OverrideMonthMovesServiceToItsPlanYearStart)
{
    // With the override month set, the service date moves to the plan-year start on or before it.
    // 20 Feb 2015 with years from 1 Apr goes back to 1 Apr 2014, and start day 31 in April rolls
    // over to 1 May.
    runServiceCases(
        {
            {"before the start month", d(2015, 2, 20), 4, 1, 1, 0, 0, d(2014, 4, 1)},
            {"after the start month", d(2015, 6, 20), 4, 1, 1, 0, 0, d(2015, 4, 1)},
            {"in the start month", d(2015, 4, 10), 4, 1, 1, 0, 0, d(2015, 4, 1)},
            {"early in the start month moves forward", d(2015, 4, 3), 4, 15, 1, 0, 0, d(2015, 4, 15)},
            {"override wins over grace and cut-off", d(2015, 6, 20), 4, 1, 1, 30, 115, d(2015, 4, 1)},
            {"start day 31 of a 30-day month overflows", d(2015, 6, 20), 4, 31, 1, 0, 0, d(2015, 5, 1)},
        },
        weekdays);
}

TEST(GetEntitlementServiceDate, GracePeriodCountsEarlyStartersFromTheYearStart)
{
    // Grace 14 from 1 Jan covers up to 15 Jan, so 10 and 15 Jan become 1 Jan and 20 Jan stays.
    // With a cut-off on the 25th, 20 Jan still goes back to 1 Jan, but not with the 15th. A base
    // before the year start is left alone.
    runServiceCases(
        {
            {"inside the grace period", d(2021, 1, 10), 1, 1, 0, 14, 0, d(2021, 1, 1)},
            {"last day of the grace period", d(2021, 1, 15), 1, 1, 0, 14, 0, d(2021, 1, 1)},
            {"after the grace period", d(2021, 1, 20), 1, 1, 0, 14, 0, d(2021, 1, 20)},
            {"after the grace period, cut-off 15th", d(2021, 1, 20), 1, 1, 0, 14, 115, d(2021, 1, 20)},
            {"after the grace period, cut-off 25th", d(2021, 1, 20), 1, 1, 0, 14, 125, d(2021, 1, 1)},
            {"no grace period", d(2021, 1, 10), 1, 1, 0, 0, 0, d(2021, 1, 10)},
            {"the year start itself", d(2021, 4, 1), 4, 1, 0, 5, 0, d(2021, 4, 1)},
            {"before the year start", d(2021, 3, 30), 4, 1, 0, 5, 0, d(2021, 3, 30)},
        },
        weekdays);
}

TEST(GetEntitlementServiceDate, DayOfMonthCutOffs)
{
    // Starts on or before the cut-off move to the period start, on the start day in that month or
    // the one before; later starts stay. With periods from the 20th, 12 May falls in the period
    // from 20 Apr, and January with start day 15 wraps to 15 Dec of the year before.
    runServiceCases(
        {
            {"15th, before the cut-off", d(2021, 5, 10), 1, 1, 0, 0, 115, d(2021, 5, 1)},
            {"15th, on the cut-off", d(2021, 5, 15), 1, 1, 0, 0, 115, d(2021, 5, 1)},
            {"15th, after the cut-off", d(2021, 5, 20), 1, 1, 0, 0, 115, d(2021, 5, 20)},
            {"period from the 20th, cut-off 25th", d(2021, 5, 22), 1, 20, 0, 0, 125, d(2021, 5, 20)},
            {"period from the 20th, cut-off 25th, after", d(2021, 5, 27), 1, 20, 0, 0, 125, d(2021, 5, 27)},
            {"period from the 20th, base before the 20th", d(2021, 5, 12), 1, 20, 0, 0, 125, d(2021, 4, 20)},
            {"cut-off day before the start day lies in the month before", d(2021, 5, 22), 1, 20, 0, 0, 105,
             d(2021, 5, 22)},
            {"January wraps to December", d(2021, 1, 10), 1, 15, 0, 0, 131, d(2020, 12, 15)},
            {"no cut-off", d(2021, 5, 10), 1, 1, 0, 0, 0, d(2021, 5, 10)},
            {"a rule between 4 and 100 gives the period start", d(2021, 5, 10), 1, 1, 0, 0, 50, d(2021, 5, 1)},
            {"period start in the month before, January", d(2021, 1, 10), 1, 15, 0, 0, 50, d(2020, 12, 15)},
        },
        weekdays);
}

TEST(GetEntitlementServiceDate, MondayAndWorkingDayCutOffs)
{
    // May 2021: Saturday 1, Sunday 2, Monday 3, Tuesday 4, Wednesday 5.
    runServiceCases(
        {
            {"first Monday: start on the Monday", d(2021, 5, 3), 1, 1, 0, 0, 2, d(2021, 5, 1)},
            {"first Monday: start after it", d(2021, 5, 4), 1, 1, 0, 0, 2, d(2021, 5, 4)},
            {"first working day: start on it", d(2021, 5, 3), 1, 1, 0, 0, 1, d(2021, 5, 1)},
            {"first working day: start after it", d(2021, 5, 4), 1, 1, 0, 0, 1, d(2021, 5, 4)},
            {"working day after Monday: start on the Monday", d(2021, 5, 3), 1, 1, 0, 0, 3, d(2021, 5, 1)},
            {"working day after Monday: start the day after", d(2021, 5, 4), 1, 1, 0, 0, 3, d(2021, 5, 4)},
            {"start on the period's first day", d(2021, 5, 1), 1, 1, 0, 0, 2, d(2021, 5, 1)},
        },
        weekdays);
}

TEST(GetEntitlementServiceDate, WorkingDayCutOffsAskTheCalendarWithThePatternAtTheStartDate)
{
    // Saturday 1 May is worked, Monday 3 May is a holiday.
    QList<OADate> asked;
    std::set<double> patternDates;
    // Records each day asked and each pattern date, and checks that the pattern flag is always
    // set.
    const DayTypeFunction calendar = [&](const clsEmployeeExternalData&, OADate day, bool usePatternDate,
                                         OADate patternDate) {
        asked << day;
        EXPECT_TRUE(usePatternDate);
        patternDates.insert(patternDate.serial());
        return day == d(2021, 5, 1) || day == d(2021, 5, 4) || day == d(2021, 5, 5);
    };
    runServiceCases(
        {
            // The worked Saturday comes before a start on Monday: not a whole month.
            {"first working day", d(2021, 5, 3), 1, 1, 0, 0, 1, d(2021, 5, 3)},
            // Only days on or after the first Monday count: Monday is not worked.
            {"after Monday, start Tuesday", d(2021, 5, 4), 1, 1, 0, 0, 3, d(2021, 5, 1)},
            {"after Monday, start Wednesday", d(2021, 5, 5), 1, 1, 0, 0, 3, d(2021, 5, 5)},
        },
        calendar);
    // The pattern dates seen are exactly the rows' base dates, so the calendar is asked with the
    // pattern in force at the start date.
    EXPECT_EQ(patternDates, (std::set<double>{d(2021, 5, 3).serial(), d(2021, 5, 4).serial(), d(2021, 5, 5).serial()}));
    // The walk stops at the first qualifying day and never reaches the start date.
    EXPECT_FALSE(asked.contains(d(2021, 5, 5)));
}

TEST(GetEntitlementServiceDate, RollingPlansAndTheStatusDate)
{
    clsEmployeeExternalData employee;
    employee.setServiceDate(d(2015, 2, 20));
    employee.setStatusDate(d(2016, 7, 9));

    // A rolling year ignores the override month and keeps the service date. The status start date
    // type then takes the status date, and a fixed year moves it back to the plan-year start, 1
    // Apr 2016.
    clsPlanTemplate plan;
    plan.setFixed_Year_Start_Month(4);
    plan.setOverride_Service_Month(1);
    plan.setYear_Type_Flag(RollingYear);
    EXPECT_EQ(text(GetEntitlementServiceDate(employee, plan, weekdays)), text(d(2015, 2, 20)));
    plan.setServiceDateType(eStatusStartDate);
    EXPECT_EQ(text(GetEntitlementServiceDate(employee, plan, weekdays)), text(d(2016, 7, 9)));
    plan.setYear_Type_Flag(FixedYear);
    EXPECT_EQ(text(GetEntitlementServiceDate(employee, plan, weekdays)), text(d(2016, 4, 1)));
}

} // namespace
} // namespace osp
