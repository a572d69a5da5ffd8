/*
 * Tests the accrued-entitlement panel functions and the two reads beneath them on a test database.
 * ShowRollingYearAccrual and ShowFixedYearAccrual turn a plan, an assignment and employee data
 * into an AccruedPanel of display strings. The panel holds the period, the entitlement per pay
 * band, what was taken, the differences and, for the sick plan, the Bradford factor.
 * GetAccruedEntitlement and GetAccruedTaken return an optional figure inside a Result, where an
 * empty optional means no figure applies at the date. Some tests write assignment, plan-year and
 * daily rows straight into the tables, so the reads see exactly known data rather than what a
 * recalculation would produce.
 */
#include "engine/accrued_functions.h"
#include "engine/accrued_panel.h"
#include "engine/engine_fixture.h"

namespace osp::test {
namespace {

class AccruedPanelTest : public EngineTest {
protected:
    // A plan assignment and its plan years written as the engine keeps them.
    qint32 insertAssignment(const std::shared_ptr<clsPlanTemplate>& plan, OADate start, OADate end = OADate())
    {
        // An open assignment has an empty end date, whose day serial is 0, and is written with a
        // NULL End_Date.
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, Start_Date, "
                                                     "End_Date) VALUES (?, ?, ?, ?, ?)"),
                                      {Value(int(kEmployee)), Value(int(plan->Plan_Id())), Value(plan->Plan_Type()),
                                       Value(start), end.day() > 0 ? Value(end) : Value::null()}),
                  QStringLiteral("Success"));
        // The new row's key is read back as the highest Ndx, which assumes nothing else is written
        // between the insert and this read. A failed read gives 0.
        RecordsetPtr last = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Last FROM DB_OSP_PLANS"));
        return last ? last->value(0).toLong() : 0;
    }
    // One plan year under the assignment, linked by Parent_Id, with only the full-pay entitlement
    // set.
    void insertYear(qint32 assignment, const QString& type, OADate start, OADate end, double full)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Parent_Id, Plan_Type, "
                                                     "Start_Date, End_Date, Full_Entitlement) VALUES (?, ?, ?, ?, ?, ?)"),
                                      {Value(int(kEmployee)), Value(int(assignment)), Value(type), Value(start),
                                       Value(end), Value(full)}),
                  QStringLiteral("Success"));
    }
    // One working day of an absence, split between full pay and no pay by the two ratios.
    void insertDay(qint32 absenceId, const QString& type, OADate day, double full, double noPay)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Plan_Type, "
                                                     "Start_Date, Working_Day, Full_Pay_Ratio, No_Pay_Ratio) "
                                                     "VALUES (?, ?, ?, ?, 1, ?, ?)"),
                                      {Value(int(kEmployee)), Value(int(absenceId)), Value(type), Value(day),
                                       Value(full), Value(noPay)}),
                  QStringLiteral("Success"));
    }
};

// Three separate sicknesses of 5, 3 and 2 working days in the rolling year:
// 10 days lost, 3 occurrences, a Bradford factor of 10 x 3 x 3.
TEST_P(AccruedPanelTest, RollingYearPanelGivesTheBradfordFactorOfAKnownHistory)
{
    // Bands of 20 at full pay and 10 at reduced pay 1, as the panel shows below. The plan runs on
    // a rolling year.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}},
                         [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    assign(plan, D(2019, 1, 1));
    // Monday 3 to Friday 7 February, Monday 4 to Wednesday 6 May, and Monday 7 to Tuesday 8
    // September: 5, 3 and 2 working days.
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 2, 3), D(2020, 2, 7)), 0);
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 5, 4), D(2020, 5, 6)), 0);
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 9, 7), D(2020, 9, 8)), 0);

    AccrualAssignment assignment;
    assignment.Ndx = 1;
    assignment.Master_Id = kEmployee;
    assignment.Plan_Type = QStringLiteral("Sick");
    // Employee data as at the fixture's today, 31 December 2020.
    const EmployeeDataPtr employee = module_->GetEmployeeData(D(2020, 12, 31), kEmployee);
    ASSERT_TRUE(employee);
    // An empty plan end leaves the period ending yesterday.
    const std::optional<AccruedPanel> panel = ShowRollingYearAccrual(session(), kEmployee, plan, assignment, OADate(), employee);
    ASSERT_TRUE(panel);
    // Today is 31 Dec 2020: the year runs to yesterday.
    EXPECT_EQ(panel->dateRange, QStringLiteral("Duration:   30 Dec 2019  -  30 Dec 2020"));
    EXPECT_TRUE(panel->bradfordVisible);
    // 10 days lost x 3 occurrences x 3 occurrences = 90.
    EXPECT_EQ(panel->bradfordFactor, QStringLiteral("90"));
    EXPECT_EQ(panel->bradfordDetails, QStringLiteral("10 working days lost in 3 occurrences since 30 Dec 2019"));
    EXPECT_EQ(panel->fullEntitlement, QStringLiteral("20"));
    EXPECT_EQ(panel->reduced1Entitlement, QStringLiteral("10"));
    EXPECT_EQ(panel->totalEntitlement, QStringLiteral("20"));
    // Full pay remaining is 20 less the 10 taken. Nothing was taken at reduced pay, so all 10 of
    // it remains.
    EXPECT_EQ(panel->fullTaken, QStringLiteral("10"));
    EXPECT_EQ(panel->fullDifference, QStringLiteral("10"));
    EXPECT_EQ(panel->reduced1Difference, QStringLiteral("10"));
    // The rolling-year panel shows no adjustment boxes.
    EXPECT_FALSE(panel->adjustmentBoxesVisible);

    // The same history under a holiday plan has no Bradford line.
    auto leave = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                          [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    // Same assignment and employee, so only the plan differs. Here the Bradford line shows for the
    // sick plan and not for the holiday plan.
    const std::optional<AccruedPanel> holiday = ShowRollingYearAccrual(session(), kEmployee, leave, assignment, OADate(), employee);
    ASSERT_TRUE(holiday);
    EXPECT_FALSE(holiday->bradfordVisible);
    EXPECT_TRUE(holiday->bradfordFactor.isEmpty());
}

TEST_P(AccruedPanelTest, RollingYearPanelPartWeekWorkerGetsAProRataBand)
{
    // Full, reduced 1 and reduced 2 amounts of 20, 10 and 5, pro-rated for part-week workers.
    auto plan = savePlan(QStringLiteral("Part week"), QStringLiteral("Sick"), {{0, 0, 20, 10, 5}}, [](clsPlanTemplate& p) {
        p.setYear_Type_Flag(RollingYear);
        p.setPro_Rata_Part_Week_Worker(1);
    });
    EmployeeFacts facts;
    facts.ServiceDate = facts.StatusDate = D(2010, 1, 4);
    facts.DaysPerWeek = 3;
    facts.WorkingPattern = QStringLiteral("Office");
    // The employee works three days a week, so each band is scaled by 3/5: 20 to 12, 10 to 6 and 5
    // to 3.
    host_->addEmployee(kEmployee, OADate(), OADate(), facts);
    AccrualAssignment assignment;
    assignment.Master_Id = kEmployee;
    const EmployeeDataPtr employee = module_->GetEmployeeData(D(2020, 12, 31), kEmployee);
    ASSERT_TRUE(employee);
    const std::optional<AccruedPanel> panel = ShowRollingYearAccrual(session(), kEmployee, plan, assignment, OADate(), employee);
    ASSERT_TRUE(panel);
    // 3 of 5 days: 12, 6 and 3.
    EXPECT_EQ(panel->fullEntitlement, QStringLiteral("12"));
    EXPECT_EQ(panel->reduced1Entitlement, QStringLiteral("6"));
    EXPECT_EQ(panel->reduced2Entitlement, QStringLiteral("3"));
    // No absences are created in this test, so nothing is taken and the factor is 0.
    EXPECT_EQ(panel->fullTaken, QStringLiteral("0"));
    EXPECT_EQ(panel->bradfordFactor, QStringLiteral("0"));
}

// The rolling year ends yesterday, at the plan's end, or on a leaver's last day
// (before the leave date or today, whichever is first), and starts a year
// earlier or at a later service date.
TEST_P(AccruedPanelTest, RollingYearPeriodFollowsLeaveDatePlanEndAndServiceDate)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}},
                         [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    // Today is 31 December 2020, so an open year ends on 30 December. A plan closed on 30 June
    // 2020 ends there and starts on 30 June 2019. A leave date of 1 October gives a last day of 30
    // September. A leave date in March 2021 is after today, so yesterday wins. A service date of 6
    // April 2020 is later than 30 December 2019 and becomes the start.
    struct Case {
        const char* name;
        OADate service;
        OADate leave;
        OADate planEnd;
        const char* range;
    } cases[] = {
        {"a year to yesterday", D(2010, 1, 4), OADate(), OADate(), "Duration:   30 Dec 2019  -  30 Dec 2020"},
        {"a closed plan ends at its end", D(2010, 1, 4), OADate(), D(2020, 6, 30),
         "Duration:   30 Jun 2019  -  30 Jun 2020"},
        {"a leaver's last day", D(2010, 1, 4), D(2020, 10, 1), D(2020, 12, 31),
         "Duration:   30 Sep 2019  -  30 Sep 2020"},
        {"a leave date after today counts to yesterday", D(2010, 1, 4), D(2021, 3, 1), OADate(),
         "Duration:   30 Dec 2019  -  30 Dec 2020"},
        {"a starter inside the year starts at the service date", D(2020, 4, 6), OADate(), OADate(),
         "Duration:   06 Apr 2020  -  30 Dec 2020"},
    };
    for (const Case& c : cases) {
        EmployeeFacts facts;
        facts.ServiceDate = facts.StatusDate = c.service;
        facts.LeaveDate = c.leave;
        facts.WorkingPattern = QStringLiteral("Office");
        // Each case gets its own employee, 500 plus its position in the array, so no case sees
        // another's facts.
        const qint32 id = 500 + int(&c - cases);
        host_->addEmployee(id, OADate(), OADate(), facts);
        const EmployeeDataPtr employee = module_->GetEmployeeData(D(2020, 12, 31), id);
        ASSERT_TRUE(employee) << c.name;
        AccrualAssignment assignment;
        assignment.Master_Id = id;
        const std::optional<AccruedPanel> panel = ShowRollingYearAccrual(session(), id, plan, assignment, c.planEnd, employee);
        ASSERT_TRUE(panel) << c.name;
        EXPECT_EQ(panel->dateRange, QString::fromLatin1(c.range)) << c.name;
    }
    // With a default assignment and no employee data, no panel is built.
    EXPECT_FALSE(ShowRollingYearAccrual(session(), kEmployee, plan, {}, OADate(), nullptr)) << "nothing without employee data";
}

// The answer of a read that must not fail: a failure is reported and reads as -1.
std::optional<double> accrued(const Result<std::optional<double>>& answer)
{
    // A failed read is recorded as a test failure and mapped to -1, a value no expected figure
    // uses, so the caller's comparison fails too.
    if (!answer) {
        ADD_FAILURE() << "the rows could not be read: " << answer.error().text.toStdString();
        return -1.0;
    }
    return answer.value();
}

// 25 days in 2020 (a leap year), accrued by days over 365.25 and rounded up to a half day.
TEST_P(AccruedPanelTest, AccruedEntitlementAndTakenOfAFixedYear)
{
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
    // An open assignment from 1 January 2020, with a 2020 plan year of 25 days.
    const qint32 assignment = insertAssignment(plan, D(2020, 1, 1));
    ASSERT_GT(assignment, 0);
    insertYear(assignment, QStringLiteral("Holiday"), D(2020, 1, 1), D(2020, 12, 31), 25);
    // Three full-pay days and one no-pay day in early March, one full-pay day in July, and one
    // sick day. Only holiday rows up to the date count, split by band.
    for (int day : {2, 3, 4})
        insertDay(900, QStringLiteral("Holiday"), D(2020, 3, day), 1, 0);
    insertDay(900, QStringLiteral("Holiday"), D(2020, 3, 5), 0, 1);
    insertDay(901, QStringLiteral("Holiday"), D(2020, 7, 6), 1, 0); // after the accrual date
    insertDay(902, QStringLiteral("Sick"), D(2020, 3, 9), 1, 0);    // another type

    // The band argument picks the pay band: 0 is full pay, 1 is reduced pay 1 and 3 is no pay, for
    // which no entitlement figure is given.
    struct Case {
        const char* name;
        OADate status;
        OADate to;
        qint32 band;
        std::optional<double> expected;
    } entitlement[] = {
        {"182 days: 12.46, up to 12.5", D(2010, 1, 4), D(2020, 6, 30), 0, 12.5},
        {"a starter counts from the status date: 91 days, 6.23, up to 6.5", D(2020, 4, 1), D(2020, 6, 30), 0, 6.5},
        {"reduced pay 1 of nothing", D(2010, 1, 4), D(2020, 6, 30), 1, 0.0},
        {"no plan year at the date", D(2010, 1, 4), D(2019, 6, 30), 0, std::nullopt},
        {"no entitlement at no pay", D(2010, 1, 4), D(2020, 6, 30), 3, std::nullopt},
    };
    for (const Case& c : entitlement)
        EXPECT_EQ(accrued(GetAccruedEntitlement(server(), c.status, c.to, assignment, c.band)), c.expected) << c.name;
    // A key 50 past the real assignment matches nothing and gives no figure rather than an error.
    EXPECT_EQ(accrued(GetAccruedEntitlement(server(), D(2010, 1, 4), D(2020, 6, 30), assignment + 50, 0)), std::nullopt) << "no assignment";

    // By 30 June there are three full-pay days taken, and the no-pay day of 5 March counts only
    // under band 3. The July day joins by 31 December, and nothing has been taken by 1 February.
    // No plan year covers a 2019 date, so that read gives no figure.
    EXPECT_EQ(accrued(GetAccruedTaken(server(), D(2020, 6, 30), assignment, 0)), std::optional<double>(3.0));
    EXPECT_EQ(accrued(GetAccruedTaken(server(), D(2020, 6, 30), assignment, 3)), std::optional<double>(1.0));
    EXPECT_EQ(accrued(GetAccruedTaken(server(), D(2020, 12, 31), assignment, 0)), std::optional<double>(4.0));
    EXPECT_EQ(accrued(GetAccruedTaken(server(), D(2020, 2, 1), assignment, 0)), std::optional<double>(0.0));
    EXPECT_EQ(accrued(GetAccruedTaken(server(), D(2019, 6, 30), assignment, 0)), std::nullopt);
}

TEST_P(AccruedPanelTest, FixedYearPanelAddsAdjustmentsToTheAccruedEntitlement)
{
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
    const qint32 ndx = insertAssignment(plan, D(2020, 1, 1));
    insertYear(ndx, QStringLiteral("Holiday"), D(2020, 1, 1), D(2020, 12, 31), 25);
    insertDay(900, QStringLiteral("Holiday"), D(2020, 3, 2), 1, 0);
    insertDay(900, QStringLiteral("Holiday"), D(2020, 3, 3), 1, 0);
    AccrualAssignment assignment;
    assignment.Ndx = ndx;
    assignment.Master_Id = kEmployee;
    assignment.Plan_Type = QStringLiteral("Holiday");
    const EmployeeDataPtr employee = module_->GetEmployeeData(D(2020, 12, 31), kEmployee);
    // One plan year with 3 brought forward and 1.5 added by hand, as the panel shows below.
    std::vector<AccrualPlanYear> years{{D(2020, 1, 1), D(2020, 12, 31), 3, 1.5}};
    const std::optional<AccruedPanel> panel = ShowFixedYearAccrual(session(), kEmployee, plan, assignment, years, 0, employee);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->dateRange, QStringLiteral("Duration:   01 Jan 2020  -  31 Dec 2020"));
    EXPECT_EQ(panel->broughtForward, QStringLiteral("3"));
    EXPECT_EQ(panel->manuallyAdjusted, QStringLiteral("1.5"));
    // 366 days: 25.05, rounded up to 25.5; with 3 brought forward and 1.5 added: 30.
    EXPECT_EQ(panel->fullEntitlement, QStringLiteral("25.5"));
    EXPECT_EQ(panel->totalEntitlement, QStringLiteral("30"));
    // Two full days taken in March. 30 less 2 leaves 28.
    EXPECT_EQ(panel->fullTaken, QStringLiteral("2"));
    EXPECT_EQ(panel->fullDifference, QStringLiteral("28"));
    EXPECT_EQ(panel->noPayTaken, QStringLiteral("0"));
    EXPECT_FALSE(panel->bradfordVisible);

    // Without plan years: only the adjustments, no totals.
    const std::optional<AccruedPanel> bare = ShowFixedYearAccrual(session(), kEmployee, plan, assignment, {}, -1, employee);
    ASSERT_TRUE(bare);
    // With no plan years, the adjustments read 0 and the period and entitlement stay blank.
    EXPECT_EQ(bare->broughtForward, QStringLiteral("0"));
    EXPECT_TRUE(bare->fullEntitlement.isEmpty());
    EXPECT_TRUE(bare->dateRange.isEmpty());
}

OSP_INSTANTIATE_DB_TESTS(AccruedPanelTest);

} // namespace
} // namespace osp::test
