/*
 * Checks CalculateEntitlements over one plan year, 1 Jan to 31 Dec 2021. Each test builds a plan
 * template with entitlement bands and supplies the employee through an EmployeeAtFunction, which
 * returns the record in force on a given date, then compares the figures that come back. A
 * job-date list holding a single zero date means one period for the whole year. A list of real
 * dates splits the year into segments, each pro-rated by its days and scaled by the week asked for
 * on its last day, and the call rewrites that list in place.
 */
#include "host/cls_employee_external_data.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_calculation.h"

#include <gtest/gtest.h>

#include <QMap>

namespace osp {
namespace {

OADate d(int year, int month, int day) { return DateSerial(year, month, day); }

// Functions, not constants: dates cannot be built during static initialisation.
OADate yearStart() { return d(2021, 1, 1); }
// Both ends are inclusive, so the year is 365 days, the denominator of every segment fraction
// below.
OADate yearEnd() { return d(2021, 12, 31); }

// A days plan of 5 days a week, bands 0y = 10 and 2y = 20 (reduced bands half and a quarter).
std::shared_ptr<clsPlanTemplate> daysPlan()
{
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setPlan_Type(QStringLiteral("Sick"));
    auto bands = std::make_shared<clsEntitlementBands>();
    bands->Add(1, 1, 0, 0, 10, 5, 2.5);
    bands->Add(2, 1, 2, 0, 20, 10, 5);
    plan->setEntitlement_Bands(bands);
    return plan;
}

struct Week {
    float days = 5.0f;
    float hours = 37.5f;
};

// A zero status date falls back to the service date, so the status date only differs where a test
// passes one, as the status-date segment test does.
EmployeeDataPtr employee(OADate service, Week week, OADate status = OADate())
{
    auto e = std::make_shared<clsEmployeeExternalData>();
    e->setServiceDate(service);
    e->setStatusDate(status.isZero() ? service : status);
    e->setDaysPerWeek(week.days);
    e->setBasicHours(week.hours);
    return e;
}

// The same employee whatever the date.
EmployeeAtFunction always(EmployeeDataPtr e)
{
    // Captures the shared pointer, so every call returns the same object whatever date is asked.
    return [e](OADate) { return e; };
}

// Weeks that change on the given dates (the week in force from each key on).
EmployeeAtFunction changingWeek(OADate service, const QMap<double, Week>& weeks, QList<OADate>* asked = nullptr)
{
    // Captures the map and the recording pointer by value. Each call records the asked date, then
    // walks the keys in ascending order so the last key on or before that date wins. A date before
    // every key gets the default Week of 5 days and 37.5 hours. With keys 1 Jan 2000 and 1 Jul
    // 2021, 30 Jun 2021 gives 5 days and 30 Dec 2021 gives 3.
    return [=](OADate at) {
        if (asked)
            asked->append(at);
        Week week;
        for (auto it = weeks.begin(); it != weeks.end(); ++it)
            if (it.key() <= at.serial())
                week = it.value();
        return employee(service, week);
    };
}

// The default list of one zero date is the single-period form, and the last argument is passed
// empty in every test here.
std::optional<EntitlementFigures> calculate(const clsPlanTemplate& plan, const EmployeeAtFunction& employeeAt,
                                            QList<OADate> jobDates = {OADate()})
{
    return CalculateEntitlements(plan, yearStart(), yearEnd(), jobDates, employeeAt, {});
}

// ---- single period -----------------------------------------------------------------------

TEST(CalculateEntitlements, BandByServiceAtTheDayAfterTheYearEnd)
{
    auto plan = daysPlan();
    struct Case {
        const char* name;
        OADate service;
        QString calculationType;
        float expectedFull;
    };
    // Service from 1 Jan 2020 reaches two years on 1 Jan 2022, so counting to the day after the
    // year end picks the 20 band. Counting only to 31 Dec 2021 leaves it in the 10 band. The
    // reduced figures are the band's half and quarter.
    const Case cases[] = {
        // Two years reached on 1 Jan 2022, the day after the year end.
        {"end of fixed period", d(2020, 1, 1), QStringLiteral("End of fixed period"), 20},
        {"start of fixed period counts to the year end", d(2020, 1, 1), QStringLiteral("Start of fixed period"), 10},
        {"long service", d(2000, 5, 5), QStringLiteral("End of fixed period"), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same plan object is reused, so the calculation type is the only setting that changes
        // between cases.
        plan->setCalculation_Type(c.calculationType);
        const auto figures = calculate(*plan, always(employee(c.service, {})));
        ASSERT_TRUE(figures);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement, c.expectedFull);
        EXPECT_FLOAT_EQ(figures->Reduced1_Entitlement, c.expectedFull / 2);
        EXPECT_FLOAT_EQ(figures->Reduced2_Entitlement, c.expectedFull / 4);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement_No_Pro_Rata, c.expectedFull);
    }
}

TEST(CalculateEntitlements, PartWeekWorkersArePayRatedByTheirWeek)
{
    struct Case {
        const char* name;
        eOSPEntitlement_Units units;
        Week week;
        qint16 planDays;
        double planHours;
        eCalcRoundingType rounding;
        float expectedFull;
    };
    // Service from 2018 gives the 20 band. Worked values: 20 x 3/5 = 12; 20 x 4/7 = 11.43, or 11.5
    // rounded up to a half; in hours, 20 x 20/37.5 = 10.67. The units choose which ratio applies,
    // so a 3-day, 37.5-hour week counted in hours stays 20.
    const Case cases[] = {
        {"3 of 5 days", OSPDays, {3, 37.5f}, 5, 37.5, CalcRoundUpToHalfDay, 12},
        {"2.5 of 5 days", OSPDays, {2.5f, 37.5f}, 5, 37.5, CalcRoundUpToHalfDay, 10},
        {"4 of 7 days, rounded up to a half", OSPDays, {4, 37.5f}, 7, 37.5, CalcRoundUpToHalfDay, 11.5f},
        {"4 of 7 days, two decimals", OSPDays, {4, 37.5f}, 7, 37.5, CalcRoundTo2DP, 11.43f},
        {"full week: untouched", OSPDays, {5, 20}, 5, 37.5, CalcRoundDownToWholeDay, 20},
        {"hours: 20 of 37.5", OSPHours, {5, 20}, 5, 37.5, CalcRoundTo2DP, 10.67f},
        {"hours: days differ but hours do not", OSPHours, {3, 37.5f}, 5, 37.5, CalcRoundDownToWholeDay, 20},
        // A plan week of 0 cannot scale anything: the band stands.
        {"plan of 0 days", OSPDays, {3, 37.5f}, 0, 37.5, CalcRoundUpToHalfDay, 20},
        {"plan of 0 hours", OSPHours, {3, 20}, 5, 0.0, CalcRoundUpToHalfDay, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh plan per case, so rounding and working-week settings never carry over from the
        // previous case.
        auto plan = daysPlan();
        plan->setPro_Rata_Part_Week_Worker(1);
        plan->setEntitlement_Units(c.units);
        plan->setWorking_Days(c.planDays);
        plan->setWorking_Hours(c.planHours);
        plan->setPWW_Rounding(c.rounding);
        const auto figures = calculate(*plan, always(employee(d(2018, 1, 1), c.week)));
        ASSERT_TRUE(figures);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement, c.expectedFull);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement_No_Pro_Rata, 20) << "the band value before pro rata";
    }
}

TEST(CalculateEntitlements, WeeksOfServiceProRateTheOneYearBandForNewStarters)
{
    struct Case {
        const char* name;
        OADate service;
        eCalcRoundingType rounding;
        float expectedFull;
    };
    // The one-year band is 20 below.
    const Case cases[] = {
        // 182 days = 26 weeks of a 365/7-week year.
        {"26 weeks, rounded down", d(2021, 7, 3), CalcRoundDownToWholeDay, 9},
        {"26 weeks, two decimals", d(2021, 7, 3), CalcRoundTo2DP, 9.97f},
        {"26 weeks, nearest half", d(2021, 7, 3), CalcRoundToNearestHalfDay, 10},
        {"a whole year's service is not pro-rated", d(2021, 1, 1), CalcRoundDownToWholeDay, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = daysPlan();
        auto bands = std::make_shared<clsEntitlementBands>();
        bands->Add(1, 1, 0, 0, 10, 4, 0);
        bands->Add(2, 1, 1, 0, 20, 8, 0);
        plan->setEntitlement_Bands(bands);
        // Full_Entitlement_No_Pro_Rata is 20 in every case, so the weeks-of-service rule scales
        // the one-year band even when service is shorter. From 3 Jul 2021, 20 x 182/365 = 9.97,
        // which is 9 rounded down and 10 to the nearest half.
        plan->setPro_Rata_Weeks_Of_Service(1);
        plan->setWOS_Rounding(c.rounding);
        const auto figures = calculate(*plan, always(employee(c.service, {})));
        ASSERT_TRUE(figures);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement, c.expectedFull);
        EXPECT_FLOAT_EQ(figures->Full_Entitlement_No_Pro_Rata, 20);
    }
}

TEST(CalculateEntitlements, WithoutEmployeeDataNothingIsComputed)
{
    auto plan = daysPlan();
    // A function yielding a null employee and an empty function both give no figures at all,
    // rather than zeros.
    EXPECT_FALSE(calculate(*plan, [](OADate) { return EmployeeDataPtr(); }));
    EXPECT_FALSE(calculate(*plan, {}));
}

TEST(CalculateEntitlements, AStarterInTheYearIsNotSplitByTheJobThatStartedHim)
{
    auto plan = daysPlan();
    plan->setPro_Rata_Part_Week_Worker(1);
    QList<OADate> jobDates = {d(2021, 3, 1)};
    // The only job date equals the service date, so the list comes back as the single zero date.
    // The whole year is then one period: band 10 x 3/5 = 6.
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates,
                                               always(employee(d(2021, 3, 1), {3, 22.5f})), {});
    ASSERT_TRUE(figures);
    EXPECT_EQ(jobDates, QList<OADate>{OADate()});
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 6) << "single period: band 10 at 3 of 5 days";
}

// ---- job segments ------------------------------------------------------------------------

TEST(CalculateEntitlements, JobSegmentsAddEachPeriodAtItsOwnWeek)
{
    auto plan = daysPlan();
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    QList<OADate> asked;
    // Five days a week until 30 June, three from 1 July.
    const EmployeeAtFunction host =
        changingWeek(d(2010, 1, 1), {{d(2000, 1, 1).serial(), {5, 37.5f}}, {d(2021, 7, 1).serial(), {3, 22.5f}}},
                     &asked);
    // One change date splits the year into 1 Jan to 30 Jun (181 days) and 1 Jul to 31 Dec (184
    // days). 20 x 181/365 = 9.92 plus 20 x 184/365 x 3/5 = 6.05 gives 15.97, and the same split on
    // the band's 10 gives Reduced1 7.98.
    QList<OADate> jobDates = {d(2021, 7, 1)};
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates, host, {});
    ASSERT_TRUE(figures);
    // 20 x 181/365 at the full week, then 20 x 184/365 x 3/5.
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 15.97f);
    EXPECT_FLOAT_EQ(figures->Reduced1_Entitlement, 7.98f);
    EXPECT_FLOAT_EQ(figures->Full_Entitlement_No_Pro_Rata, 20);
    EXPECT_EQ(jobDates, (QList<OADate>{d(2021, 7, 1), yearEnd()})) << "extended by the year end";
    // Each segment's week is asked for on its last day.
    EXPECT_TRUE(asked.contains(d(2021, 6, 30)));
    EXPECT_TRUE(asked.contains(d(2021, 12, 30)));
}

TEST(CalculateEntitlements, AFirstJobBeforeTheYearOffsetsTheNextSegment)
{
    auto plan = daysPlan();
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    // One job since March 2019: the negative first span and the long second one make a full year.
    QList<OADate> jobDates = {d(2019, 3, 1)};
    // The first segment starts before the year, and the asserted total equals the unsplit band of
    // 20 at the full week.
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates,
                                               always(employee(d(2010, 1, 1), {5, 37.5f})), {});
    ASSERT_TRUE(figures);
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 20);
}

TEST(CalculateEntitlements, JobSegmentsOfAStarterInHours)
{
    // Hours plan of 37.5, band 0y = 100 hours; service counted to the year end itself.
    auto plan = std::make_shared<clsPlanTemplate>();
    auto bands = std::make_shared<clsEntitlementBands>();
    bands->Add(1, 1, 0, 0, 100, 0, 0);
    plan->setEntitlement_Bands(bands);
    plan->setEntitlement_Units(OSPHours);
    // The only band starts at 0 years, so the 100-hour band applies whatever the service.
    plan->setCalculation_Type(QStringLiteral("Start of fixed period"));
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    // Started 1 March at 37.5 hours, 20 hours from 1 September.
    const EmployeeAtFunction host =
        changingWeek(d(2021, 3, 1), {{d(2021, 3, 1).serial(), {5, 37.5f}}, {d(2021, 9, 1).serial(), {3, 20}}});
    QList<OADate> jobDates = {d(2021, 3, 1), d(2021, 9, 1)};
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates, host, {});
    ASSERT_TRUE(figures);
    // Nine months of service: the year is counted from 31 March. March adds nothing,
    // 31 Mar to 1 Sep is 154 of 275 days at full hours, then 122 days at 20 of 37.5 hours.
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 73.83f);
}

TEST(CalculateEntitlements, JobSegmentsBeforeTheStatusDateHaveNoEmployee)
{
    auto plan = daysPlan();
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    // Status date 2 July: the first segment (to 1 July) is skipped.
    auto e = employee(d(2010, 1, 1), {5, 37.5f}, d(2021, 7, 2));
    QList<OADate> jobDates = {d(2021, 7, 1), d(2021, 9, 1)};
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates, always(e), {});
    ASSERT_TRUE(figures);
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 10.08f) << "20 x 62/365 + 20 x 122/365 only";
}

TEST(CalculateEntitlements, JobSegmentsOnAPlanOfZeroDaysAreNotScaledByIt)
{
    auto plan = daysPlan();
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    // Same split and week as the three-day segment above, so the zero plan week is the only
    // difference.
    plan->setWorking_Days(0);
    QList<OADate> jobDates = {d(2021, 7, 1)};
    const auto figures = CalculateEntitlements(*plan, yearStart(), yearEnd(), jobDates,
                                               always(employee(d(2010, 1, 1), {3, 22.5f})), {});
    ASSERT_TRUE(figures);
    // 20 x 181/365 + 20 x 184/365, neither scaled.
    EXPECT_FLOAT_EQ(figures->Full_Entitlement, 20.0f);
}

} // namespace
} // namespace osp
