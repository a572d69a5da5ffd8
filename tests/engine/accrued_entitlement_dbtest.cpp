/*
 * Checks two engine calls against a test database. GetAccruedDate turns a leaver's leave date into
 * the date accrual runs to, under the plan's leaver rounding rule. GetAccruedRst returns one row
 * per plan assignment with the entitlement accrued to a date, the amount brought forward, what was
 * taken and what remains. The helpers build a bare leaver and a plan carrying only the rounding
 * rule and year type, so each case varies one input. The expectations rely on today being 31
 * December 2020 in the fixture.
 */
#include "engine_fixture.h"

#include "engine/accrued_entitlement.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class AccruedEntitlementTest : public EngineTest {
public:
    // Builds only what the rounding reads: the fixture's employee id, the Office pattern and the
    // leave date. An empty OADate means the employee has not left.
    static EmployeeDataPtr leaver(OADate leaveDate)
    {
        auto employee = std::make_shared<clsEmployeeExternalData>();
        employee->setMaster_Id(kEmployee);
        employee->setWorkingPattern(QStringLiteral("Office"));
        employee->setLeaveDate(leaveDate);
        return employee;
    }

    // A fresh plan per call, bound to the fixture's server, with only the leaver rounding rule and
    // the year type set. The year type defaults to a fixed year, which every case but the rolling
    // one uses.
    std::shared_ptr<clsPlanTemplate> leaverPlan(eOSPLeaverRoundingType rule, eOSPYear_Type_Flag yearType = FixedYear)
    {
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setServer(&server());
        plan->setPro_Rata_Rounding_Type_Leaver(rule);
        plan->setYear_Type_Flag(yearType);
        return plan;
    }
};

TEST_P(AccruedEntitlementTest, TheLeaverRoundingRulesPickTheMonthEnd)
{
    // Under the last-Friday rule, leaving after 29 March 2024, that month's last Friday, accrues
    // to 31 March. Leaving on or before it drops back to the previous month's end, 29 February. No
    // rounding, a day-of-month rule and a rolling year all return the leave date unchanged.
    const struct {
        const char* name;
        eOSPLeaverRoundingType rule;
        eOSPYear_Type_Flag yearType;
        OADate leaves;
        OADate expected;
    } cases[] = {
        {"last Friday, left on the Thursday before it", OSPLeaverRoundingLastFriday, FixedYear, D(2024, 3, 28), D(2024, 2, 29)},
        {"last Friday, left the Saturday after it", OSPLeaverRoundingLastFriday, FixedYear, D(2024, 3, 30), D(2024, 3, 31)},
        {"last Friday, left on it", OSPLeaverRoundingLastFriday, FixedYear, D(2024, 3, 29), D(2024, 2, 29)},
        {"last working day, left on a Sunday after it", OSPLeaverRoundingLastWorkingDay, FixedYear, D(2020, 5, 31), D(2020, 5, 31)},
        {"last working day, left before it", OSPLeaverRoundingLastWorkingDay, FixedYear, D(2020, 7, 30), D(2020, 6, 30)},
        // July 2020 ends on a Friday: the working day on or before it is the 31st.
        {"working day before the last Friday", OSPLeaverRoundingLastWorkingDayBeforeLastFriday, FixedYear, D(2020, 7, 30),
         D(2020, 6, 30)},
        // January 2021 ends on a Sunday; the last Friday is the 29th, a working day.
        {"working day before the last Friday, left after it", OSPLeaverRoundingLastWorkingDayBeforeLastFriday, FixedYear,
         D(2021, 1, 30), D(2021, 1, 31)},
        {"no rounding", OSPLeaverRoundingNone, FixedYear, D(2024, 3, 28), D(2024, 3, 28)},
        {"a day-of-month rule", OSPLeaverRounding1st, FixedYear, D(2024, 3, 28), D(2024, 3, 28)},
        {"rolling year", OSPLeaverRoundingLastFriday, RollingYear, D(2024, 3, 28), D(2024, 3, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dates are compared as ISO text, so a failure prints readable dates rather than day
        // serials.
        EXPECT_EQ(formatIsoDate(module_->GetAccruedDate(leaverPlan(c.rule, c.yearType), leaver(c.leaves))),
                  formatIsoDate(c.expected));
    }
    // Someone who has not left accrues from today (31 December 2020, a Thursday; the last Friday is Christmas).
    EXPECT_EQ(formatIsoDate(module_->GetAccruedDate(leaverPlan(OSPLeaverRoundingLastFriday), leaver(OADate()))),
              QStringLiteral("2020-12-31"));
    // Without employee data the result is an empty date, whose day serial is 0.
    EXPECT_EQ(module_->GetAccruedDate(leaverPlan(OSPLeaverRoundingLastFriday), nullptr).day(), 0);
}

TEST_P(AccruedEntitlementTest, EntitlementAccruesByDaysAndIsRoundedByTheLeaverRule)
{
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                         [](clsPlanTemplate& p) { p.setLeaver_Rounding(CalcRoundUpToHalfDay); });
    // A second plan, of type Sick, is assigned on the same day, so an empty type filter gives this
    // employee two rows.
    assign(plan, D(2020, 1, 1));
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 10, 0, 0}});
    assign(sick, D(2020, 1, 1));
    // Monday 2 to Friday 6 March 2020 is five working days, which make Full_Taken below.
    create(QStringLiteral("Holiday"), D(2020, 3, 2), D(2020, 3, 6));
    create(QStringLiteral("Holiday"), D(2020, 8, 3), D(2020, 8, 4)); // after the report date
    // The last argument, 2, becomes the Brought_Forward_Amount of the 2020 holiday year. An empty
    // string means the adjustment was accepted.
    ASSERT_EQ(module_->AdjustYearlyBreakdown(kEmployee, Value(D(2020, 6, 1)), QStringLiteral("Holiday"), 0, 0, 2), QString());

    // 1 July is day 183 of the year: 183 x 25 / 365.25 = 12.53, rounded up to the half day: 13.
    RecordsetPtr rs = module_->GetAccruedRst(D(2020, 7, 1));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    auto number = [&](const char* column) { return rs->value(QString::fromLatin1(column)).toDouble(); };
    EXPECT_EQ(rs->value(QStringLiteral("Master_Id")).toLong(), kEmployee);
    EXPECT_EQ(rs->value(QStringLiteral("Plan_Type")).toString(), QStringLiteral("Holiday"));
    EXPECT_EQ(rs->value(QStringLiteral("Start_Date")).toDate().day(), D(2020, 1, 1).day());
    EXPECT_EQ(rs->value(QStringLiteral("End_Date")).toDate().day(), D(2020, 7, 1).day());
    // Parent_Id is a key the database hands out, so only its presence is checked.
    EXPECT_GT(rs->value(QStringLiteral("Parent_Id")).toLong(), 0);
    EXPECT_FLOAT_EQ(number("Full_Entitlement"), 13);
    EXPECT_FLOAT_EQ(number("Brought_Forward_Amount"), 2);
    // 13 accrued plus 2 brought forward.
    EXPECT_FLOAT_EQ(number("Total_Full_Entitlement"), 15);
    EXPECT_FLOAT_EQ(number("Full_Taken"), 5);
    // 15 less the 5 March days. The August days fall after 1 July and are not counted.
    EXPECT_FLOAT_EQ(number("Full_Remaining"), 10);
    EXPECT_FLOAT_EQ(number("NoPay_Taken"), 0);

    EXPECT_EQ(module_->GetAccruedRst(D(2020, 7, 1), QStringLiteral("Sick"))->RecordCount(), 1);
    EXPECT_EQ(module_->GetAccruedRst(D(2020, 7, 1), QString())->RecordCount(), 2);
    // A third argument narrows the rows further. A value matching the row keeps it, values
    // matching nothing give no rows, and text shaped to widen the query's condition still gives
    // none.
    EXPECT_EQ(module_->GetAccruedRst(D(2020, 7, 1), QStringLiteral("Holiday"), QStringLiteral("101"))->RecordCount(), 1);
    EXPECT_EQ(module_->GetAccruedRst(D(2020, 7, 1), QStringLiteral("Holiday"), QStringLiteral("102, 7"))->RecordCount(), 0);
    EXPECT_EQ(module_->GetAccruedRst(D(2020, 7, 1), QStringLiteral("Holiday"), QStringLiteral("101) OR (1=1"))->RecordCount(), 0);
    // No plan year covers the date.
    EXPECT_EQ(module_->GetAccruedRst(D(2019, 7, 1))->RecordCount(), 0);
    // An empty date also yields no rows.
    EXPECT_EQ(module_->GetAccruedRst(OADate())->RecordCount(), 0);
    // An empty answer still carries the result's columns.
    EXPECT_TRUE(module_->GetAccruedRst(D(2019, 7, 1))->hasField(QStringLiteral("Full_Remaining")));
}

OSP_INSTANTIATE_DB_TESTS(AccruedEntitlementTest);

} // namespace
