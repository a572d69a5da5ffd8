/*
 * Database tests of OSPModule::AssignPlan and the plan look-ups that read DB_OSP_PLANS. The
 * fixture saves two sick templates and one holiday template, and OSP_INSTANTIATE_DB_TESTS runs
 * every test once per backend. The helpers read rows back as lists of short strings, so one
 * expectation covers the order and content of a whole table. Tests that need the plan-year engine
 * to answer for employee 7 call hostEmployeeSeven before assigning. The others assign plans
 * without a host and look only at the assignment rows.
 */
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plan_db_helpers.h"
#include "plans/cls_osp_fixed_year.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace osp {
namespace {

using test::countRows;
using test::DbTest;

// A short form of DateSerial, to keep the test data compact.
OADate d(int year, int month, int day) { return DateSerial(year, month, day); }

// An empty or null date prints as "open", so an unended assignment reads "2020-01-01..open".
QString dateText(const Value& v) { return v.isEmptyOrNull() ? QStringLiteral("open") : formatIsoDate(v.toDate()); }

// The employee's assignments as "type from..to reason/endReason", by start date.
QStringList assignments(qint32 masterId)
{
    // The rows are ordered by start date and then by Ndx, so assignments with the same start still
    // compare in a fixed order.
    RecordsetPtr rs = DataServer()->FetchSQL(
        QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), {Value(int(masterId))});
    QStringList out;
    if (!rs)
        return {QStringLiteral("<failed>")};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        out << QStringLiteral("%1 %2..%3 %4/%5")
                   .arg(rs->value(QStringLiteral("Plan_Type")).toString(),
                        dateText(rs->value(QStringLiteral("Start_Date"))), dateText(rs->value(QStringLiteral("End_Date"))),
                        rs->value(QStringLiteral("Reason")).toString(), rs->value(QStringLiteral("End_Reason")).toString());
    return out;
}

class AssignPlanDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base class skipped or failed, the server must not be used, so setup stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        sick = std::make_shared<clsPlanTemplate>();
        sick->setServer(&server());
        // saveSickPlan has to return a positive value. Both sick templates share a type, so
        // assigning the second closes an open assignment of the first.
        ASSERT_GT(test::saveSickPlan(QStringLiteral("Staff sick"), sick.get()), 0);
        sick2 = std::make_shared<clsPlanTemplate>();
        sick2->setServer(&server());
        ASSERT_GT(test::saveSickPlan(QStringLiteral("Managers' sick"), sick2.get()), 0);
        holiday = std::make_shared<clsPlanTemplate>();
        holiday->setServer(&server());
        // The holiday template is saved with just a name and a type. It provides a second plan
        // type for the overlap and closing checks.
        holiday->setPlan_Name(QStringLiteral("Holiday"));
        holiday->setPlan_Type(QStringLiteral("Holiday"));
        ASSERT_TRUE(holiday->SavePlanToDB());
    }

    // The module answers the engine for employee 7 (on the books since 2015), as a host would.
    std::unique_ptr<test::TestHost> hostEmployeeSeven()
    {
        // The module gets a test session before the host wraps it, so that the engine's questions
        // about the employee reach this host.
        test::attachTestSession(module);
        auto host = std::make_unique<test::TestHost>(module);
        test::EmployeeFacts facts;
        facts.Surname = QStringLiteral("Seven");
        facts.ServiceDate = d(2015, 1, 5);
        facts.StatusDate = d(2015, 1, 5);
        facts.WorkingPattern = QStringLiteral("Office");
        host->addEmployee(7, OADate(), OADate(), facts);
        // The host's "today" is set after the plan starts used in these tests.
        host->setToday(d(2021, 12, 31));
        return host;
    }

    // Ndx of every plan year of the employee, in order.
    QList<qint32> planYears(qint32 masterId)
    {
        QList<qint32> keys;
        RecordsetPtr rs = server().FetchSQL(
            QStringLiteral("SELECT Ndx FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Ndx"), {Value(masterId)});
        if (!rs)
            return {-1};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            keys << rs->value(QStringLiteral("Ndx")).toLong();
        return keys;
    }

    // One module serves the whole test. sick and sick2 share the Sick type and holiday has its
    // own.
    OSPModule module;
    PlanTemplatePtr sick, sick2, holiday;
};

TEST_P(AssignPlanDbTest, AFirstAssignmentIsAddedOpen)
{
    // With no earlier Sick assignment there is nothing to close, so only one row is added.
    EXPECT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    EXPECT_EQ(assignments(7), QStringList{QStringLiteral("Sick 2020-01-01..open New Plan/")});
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = 7"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(QStringLiteral("Plan_Id")).toLong(), sick->Plan_Id());
    // An open assignment stores NULL as its end date, not a zero date.
    EXPECT_TRUE(rs->value(QStringLiteral("End_Date")).isNull());
    // AssignPlan has to leave the shared processing flag cleared when it returns.
    EXPECT_FALSE(ProcessingInProgress());
}

TEST_P(AssignPlanDbTest, ANewPlanClosesTheOpenOneOfItsTypeOnTheDayBefore)
{
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    // A Holiday assignment and employee 8's Sick assignment are decoys: the next call must touch
    // neither.
    ASSERT_EQ(module.AssignPlan(7, holiday, d(2019, 4, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(8, sick, d(2018, 1, 1)), CreateAbsencePlanSuccess);

    // sick2 starts on 2021-07-01, so the open Sick row from 2020-01-01 is closed on 2021-06-30
    // with End_Reason "New Plan". The Holiday row stays open.
    EXPECT_EQ(module.AssignPlan(7, sick2, d(2021, 7, 1)), CreateAbsencePlanSuccess);
    EXPECT_EQ(assignments(7), (QStringList{QStringLiteral("Holiday 2019-04-01..open New Plan/"),
                                           QStringLiteral("Sick 2020-01-01..2021-06-30 New Plan/New Plan"),
                                           QStringLiteral("Sick 2021-07-01..open New Plan/")}));
    EXPECT_EQ(assignments(8), QStringList{QStringLiteral("Sick 2018-01-01..open New Plan/")});
}

TEST_P(AssignPlanDbTest, AnAssignmentStartingOnOrAfterTheDateIsAnOverlap)
{
    const auto host = hostEmployeeSeven();
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    const QStringList before = assignments(7);
    const QList<qint32> yearsBefore = planYears(7);
    ASSERT_FALSE(yearsBefore.isEmpty()) << "the first assignment's plan years are built";
    // Both the open assignment's own start date and an earlier date count as overlaps, because an
    // assignment of the same type already starts on or after each of them.
    for (OADate date : {d(2020, 1, 1), d(2019, 12, 1)}) {
        SCOPED_TRACE(formatIsoDate(date).toStdString());
        EXPECT_EQ(module.AssignPlan(7, sick2, date), CreateAbsencePlanFailureOverlap);
    }
    EXPECT_EQ(assignments(7), before);
    // The plan years are unchanged as well, so the refusal comes before any plan-year work.
    EXPECT_EQ(planYears(7), yearsBefore) << "a refused assignment does not reach the engine";
    // Another type is no overlap.
    EXPECT_EQ(module.AssignPlan(7, holiday, d(2019, 12, 1)), CreateAbsencePlanSuccess);
}

TEST_P(AssignPlanDbTest, ClosingAndAddingStandOrFallTogether)
{
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    // From now on the database rejects inserts into DB_OSP_PLANS with Plan_Id 999. If setting this
    // up fails, the server's last error is printed.
    ASSERT_TRUE(test::refuseInserts(isPostgres(), QStringLiteral("DB_OSP_PLANS"), QStringLiteral("Plan_Id"), 999))
        << server().lastError().toStdString();
    // A template whose id the database refuses: the insert fails after the close.
    auto refused = std::make_shared<clsPlanTemplate>();
    refused->setServer(&server());
    clsPlanTemplateValues values;
    values.Plan_Id = 999;
    values.Plan_Name = QStringLiteral("Refused");
    values.Plan_Type = QStringLiteral("Sick");
    // The template gets id 999 through applyLoaded rather than SavePlanToDB, so AssignPlan reaches
    // the insert that the database refuses.
    refused->applyLoaded(values, nullptr);

    // Closing the 2020 assignment comes before the refused insert. The unchanged list shows that
    // the close was undone along with the failed add.
    EXPECT_EQ(module.AssignPlan(7, refused, d(2021, 7, 1)), CreateAbsencePlanFailureUnknown);
    EXPECT_EQ(assignments(7), QStringList{QStringLiteral("Sick 2020-01-01..open New Plan/")});
    // No transaction is left open and the processing flag is cleared, even on this failure path.
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_FALSE(ProcessingInProgress());
    // A null template is reported with the same unknown-failure code.
    EXPECT_EQ(module.AssignPlan(7, nullptr, d(2021, 7, 1)), CreateAbsencePlanFailureUnknown);
}

// The module calls the engine itself once the assignment is committed: the
// stored assignment gets its plan years, and an engine that fails leaves the
// assignment in place.
TEST_P(AssignPlanDbTest, TheEngineBuildsTheStoredAssignmentsPlanYears)
{
    const auto host = hostEmployeeSeven();
    // A successful assignment here is followed by the engine building plan years through the test
    // host.
    ASSERT_EQ(module.AssignPlan(7, sick2, d(2021, 7, 1)), CreateAbsencePlanSuccess);
    RecordsetPtr stored = server().FetchSQL(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Master_Id = 7"));
    ASSERT_TRUE(stored && !stored->EOF_());
    // The plan years are found by Parent_Id equal to the stored assignment's Ndx, which links each
    // year to its assignment.
    EXPECT_GT(countRows(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("Parent_Id = ? AND Master_Id = 7"),
                        {stored->value(QStringLiteral("Ndx"))}),
              0);
}

TEST_P(AssignPlanDbTest, AnEngineFailureDoesNotUndoTheAssignment)
{
    const auto host = hostEmployeeSeven();
    // The database now rejects plan-year rows for employee 7, so the engine fails after the
    // assignment has been committed.
    ASSERT_TRUE(test::refuseInserts(isPostgres(), QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("Master_Id"), 7))
        << server().lastError().toStdString();
    // AssignPlan still reports success and the assignment stays, while no plan years exist for
    // employee 7.
    EXPECT_EQ(module.AssignPlan(7, sick2, d(2021, 7, 1)), CreateAbsencePlanSuccess);
    EXPECT_EQ(assignments(7), QStringList{QStringLiteral("Sick 2021-07-01..open New Plan/")});
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("Master_Id = 7")), 0);
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_FALSE(ProcessingInProgress());
}

TEST_P(AssignPlanDbTest, GetPersonPlanAtDateFindsTheAssignmentInForce)
{
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(7, sick2, d(2021, 7, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(7, holiday, d(2019, 1, 1)), CreateAbsencePlanSuccess);
    struct Case {
        OADate date;
        QString type;
        qint32 expectedPlanId; // 0: none
    };
    // Both ends are inclusive. 2019-12-31 is before any Sick start, 2021-06-30 still falls in the
    // first assignment, 2021-07-01 falls in the second, and the open second assignment also covers
    // 2035.
    const Case cases[] = {
        {d(2019, 12, 31), QStringLiteral("Sick"), 0},
        {d(2020, 1, 1), QStringLiteral("Sick"), sick->Plan_Id()},
        {d(2021, 6, 30), QStringLiteral("Sick"), sick->Plan_Id()},
        {d(2021, 7, 1), QStringLiteral("Sick"), sick2->Plan_Id()},
        {d(2035, 1, 1), QStringLiteral("Sick"), sick2->Plan_Id()},
        {d(2020, 6, 1), QStringLiteral("Holiday"), holiday->Plan_Id()},
        {d(2020, 6, 1), QStringLiteral("Sick' OR '1'='1"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatIsoDate(c.date).toStdString() + " " + c.type.toStdString());
        const OSPPlanPtr plan = GetPersonPlanAtDate(session(), 7, c.type, c.date);
        EXPECT_EQ(plan ? plan->Plan_Id() : 0, c.expectedPlanId);
        if (plan) {
            EXPECT_EQ(plan->Master_Id(), 7);
            EXPECT_EQ(plan->Plan_Type(), c.type);
        }
    }
    // Employee 8 has no assignment in this test, so the lookup gives null.
    EXPECT_FALSE(GetPersonPlanAtDate(session(), 8, QStringLiteral("Sick"), d(2021, 1, 1)));
    const OSPPlanPtr closed = GetPersonPlanAtDate(session(), 7, QStringLiteral("Sick"), d(2020, 5, 5));
    ASSERT_TRUE(closed);
    EXPECT_EQ(formatIsoDate(closed->End_Date()), QStringLiteral("2021-06-30"));
    EXPECT_EQ(closed->End_Reason(), QStringLiteral("New Plan"));
    // The closed assignment comes back with its end date and end reason, and with a zero
    // Current_Valid_Start.
    EXPECT_TRUE(closed->Current_Valid_Start().isZero());
}

TEST_P(AssignPlanDbTest, BuildPersonPlansSQLSelectsTheEmployeesAssignmentsOfTheTypes)
{
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(7, sick2, d(2021, 7, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(7, holiday, d(2019, 1, 1)), CreateAbsencePlanSuccess);
    ASSERT_EQ(module.AssignPlan(8, sick, d(2018, 1, 1)), CreateAbsencePlanSuccess);
    // The lambda runs the built SQL with its parameters and lists each row as "type start-date".
    const auto startsOf = [](const SqlSelection& s) {
        RecordsetPtr rs;
        FetchRecordsetForAdd(rs, s.sql, s.params);
        QStringList out;
        if (!rs)
            return QStringList{QStringLiteral("<failed>")};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << rs->value(QStringLiteral("Plan_Type")).toString() + QLatin1Char(' ')
                    + formatIsoDate(rs->value(QStringLiteral("Start_Date")).toDate());
        return out;
    };
    // "ALL" selects every type for employee 7 only, ordered by start date, so employee 8's Sick
    // row is left out.
    EXPECT_EQ(startsOf(BuildPersonPlansSQL(7, QStringLiteral("ALL"))),
              (QStringList{QStringLiteral("Holiday 2019-01-01"), QStringLiteral("Sick 2020-01-01"),
                           QStringLiteral("Sick 2021-07-01")}));
    EXPECT_EQ(startsOf(BuildPersonPlansSQL(7, QStringLiteral("Sick"))),
              (QStringList{QStringLiteral("Sick 2020-01-01"), QStringLiteral("Sick 2021-07-01")}));
    // A quoted, comma-separated pair of types selects both, giving all three of employee 7's rows.
    EXPECT_EQ(startsOf(BuildPersonPlansSQL(7, QStringLiteral("Sick','Holiday"))).size(), 3);
    // A type with no assignments gives an empty result rather than a failure.
    EXPECT_TRUE(startsOf(BuildPersonPlansSQL(7, QStringLiteral("Study"))).isEmpty());
}

TEST_P(AssignPlanDbTest, AnAssignmentLoadsByKeyAndFindsItsPlanYear)
{
    ASSERT_EQ(module.AssignPlan(7, sick, d(2020, 1, 1)), CreateAbsencePlanSuccess);
    const OSPPlanPtr plan = GetPersonPlanAtDate(session(), 7, QStringLiteral("Sick"), d(2020, 1, 1));
    ASSERT_TRUE(plan);
    for (int year : {2020, 2021}) {
        // Two plan-year rows are written directly under the assignment. Full_Entitlement is set to
        // year minus 2000, so the row found can be told from its value: 20 or 21.
        clsOSPFixedYear row;
        row.setSession(&session());
        row.setMaster_Id(7);
        row.setParent_Id(plan->Ndx());
        row.setPlan_Type(QStringLiteral("Sick"));
        row.setStart_Date(d(year, 1, 1));
        row.setEnd_Date(d(year, 12, 31));
        row.setFull_Entitlement(float(year - 2000));
        ASSERT_TRUE(row.BatchUpdate());
    }
    // The last day of 2021 falls in the 2021 row and the first day of 2020 in the 2020 row, while
    // 2022 has no row.
    const OSPFixedYearPtr found = plan->GetFixedYear(d(2021, 12, 31));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Full_Entitlement(), 21.0f);
    EXPECT_EQ(plan->GetFixedYear(d(2020, 1, 1))->Full_Entitlement(), 20.0f);
    EXPECT_FALSE(plan->GetFixedYear(d(2022, 1, 1)));

    clsOSPPlan missing;

    missing.setSession(&session());
    missing.setPlan_Type(QStringLiteral("kept"));
    // Loading by a key with no row returns false and leaves the fields that were already set
    // untouched.
    EXPECT_FALSE(missing.LoadData(plan->Ndx() + 50));
    EXPECT_EQ(missing.Plan_Type(), QStringLiteral("kept"));
}

OSP_INSTANTIATE_DB_TESTS(AssignPlanDbTest);

} // namespace
} // namespace osp
