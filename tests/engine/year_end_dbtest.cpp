/*
 * Tests the plan-year routines. CommitYearEnd carries what is left of a year into the next, up to
 * a maximum, and one employee's failure does not stop the others. It does nothing when the plan
 * has no assignments. EndBroughtForwardPeriod forfeits brought-forward days unused by a cut-off.
 * AdjustYearlyBreakdown applies forced and added adjustments and refuses bad input. The helpers
 * read yearly rows and assignment rows straight from the database, and reload the plan template,
 * so checks see what was saved, not in-memory state.
 */
#include "engine_fixture.h"
#include "plans/plan_db_helpers.h"

#include "engine/year_end.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class YearEndTest : public EngineTest {
public:
    // Returns every stored year for the employee with exactly this start date; a record count
    // above one would show a duplicated year.
    RecordsetPtr year(qint32 masterId, OADate start)
    {
        return server().FetchSQL(
            QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Start_Date = ? ORDER BY Ndx"),
            {Value(int(masterId)), Value(start)});
    }

    double yearValue(qint32 masterId, OADate start, const char* column)
    {
        RecordsetPtr rs = year(masterId, start);
        EXPECT_TRUE(rs && !rs->EOF_()) << "no plan year from " << formatIsoDate(start).toStdString();
        // -999 makes the caller's comparison fail, instead of the test reading from an empty
        // recordset.
        return rs && !rs->EOF_() ? rs->value(QString::fromLatin1(column)).toDouble() : -999;
    }

    // A fresh template loaded by Plan_Id, so its current-year dates are the ones a routine saved.
    std::shared_ptr<clsPlanTemplate> reload(const std::shared_ptr<clsPlanTemplate>& plan)
    {
        auto loaded = std::make_shared<clsPlanTemplate>();
        loaded->setServer(&server());
        EXPECT_TRUE(loaded->LoadPlanFromDB(plan->Plan_Id()));
        return loaded;
    }

    RecordsetPtr assignmentRow(qint32 masterId)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ?"), {Value(int(masterId))});
    }
};

// One carry-forward scenario; each runs on emptied tables.
struct CarryCase {
    const char* name;
    OADate takenTo;   // holiday from 2 March 2020 to this day (0: none)
    double adjust;    // forced manual adjustment of the 2020 year (0: none)
    double expected;  // brought forward into 2021
};

TEST_P(YearEndTest, CommitYearEndBringsForwardWhatIsLeftUpToTheMaximum)
{
    // With 25 days and a maximum of 5 brought forward, 25 - 18 = 7 is capped to 5 and 3 passes as
    // is. An overdrawn -2 is also carried, so the maximum only limits from above.
    const CarryCase cases[] = {
        {"seven left, maximum five", D(2020, 3, 25), 0, 5},  // 18 days taken of 25
        {"three left", D(2020, 3, 31), 0, 3},                // 22 days taken
        {"overdrawn by two", OADate(), -27, -2},             // 25 - 27, nothing taken
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the tables keeps the previous case's absences, years and assignment out of this
        // one.
        server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_DAILY_BREAKDOWN"));
        server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE"));
        server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN"));
        server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_PLANS"));
        // The plan name includes the expected amount, so each case stores a distinct plan.
        auto plan = savePlan(QStringLiteral("Leave %1").arg(c.expected), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                             [](clsPlanTemplate& p) { p.setMax_Brought_Forward(5); });
        assign(plan, D(2020, 1, 1));
        // A default OADate has day 0, which marks "no holiday taken".
        if (c.takenTo.day() > 0)
            create(QStringLiteral("Holiday"), D(2020, 3, 2), c.takenTo);
        if (c.adjust != 0) {
            // An empty string means the adjustment was accepted.
            EXPECT_EQ(module_->AdjustYearlyBreakdown(kEmployee, Value(D(2020, 6, 1)), QStringLiteral("Holiday"), c.adjust),
                      QString());
        }
        // Booked before the year end: the new year already exists and its absence is worked out again.
        const qint32 booked = create(QStringLiteral("Holiday"), D(2021, 1, 4), D(2021, 1, 6));
        auto current = reload(plan);
        ASSERT_EQ(current->Current_Valid_Start().day(), D(2020, 1, 1).day());
        // Clearing the events first means only this run's progress events are checked.
        host_->clearEvents();

        const BulkRunResult result = CommitYearEnd(session(), current, nullptr);

        EXPECT_TRUE(result.ok()) << result.failures.join(QLatin1Char('\n')).toStdString() << result.message.toStdString();
        EXPECT_EQ(result.employees, 1);
        EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Brought_Forward_Amount"), c.expected);
        EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Full_Entitlement"), 25);
        // The three days taken come from the 4–6 January 2021 booking.
        EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Full_Taken"), 3);
        // For the first case: 25 + 5 - 3 = 27 remaining.
        EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Full_Remaining"), 25 + c.expected - 3);
        // The 2021 year created by the booking is updated in place, not added again.
        EXPECT_EQ(year(kEmployee, D(2021, 1, 1))->RecordCount(), 1);
        // The booked absence is recalculated against the new total, for example 25 + 5 = 30 in the
        // first case.
        EXPECT_DOUBLE_EQ(absence(booked)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 25 + c.expected);

        RecordsetPtr row = assignmentRow(kEmployee);
        EXPECT_EQ(row->value(QStringLiteral("Current_Valid_Start")).toDate().day(), D(2021, 1, 1).day());
        EXPECT_EQ(row->value(QStringLiteral("Current_Valid_End")).toDate().day(), D(2021, 12, 31).day());
        EXPECT_EQ(current->Current_Valid_Start().day(), D(2021, 1, 1).day());
        EXPECT_EQ(reload(plan)->Current_Valid_End().day(), D(2021, 12, 31).day());

        const QList<RaisedEvent> progress = host_->eventsNamed(QStringLiteral("Progress"));
        ASSERT_FALSE(progress.isEmpty());
        // Progress starts at 100 with the employee's master id (101) appended, and ends with -1
        // and an empty text.
        EXPECT_EQ(progress.first().args, (QStringList{QStringLiteral("100"), QStringLiteral("Processing Year End...101")}));
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const RaisedEvent& e) {
            return e.args.value(1) == QLatin1String("Updating Absence Records...101");
        }));
        EXPECT_EQ(progress.last().args, (QStringList{QStringLiteral("-1"), QString()}));
    }
}

TEST_P(YearEndTest, OneEmployeesFailureLeavesHimAsHeWasAndTheOthersMoveOn)
{
    addOfficeEmployee(102, D(2012, 5, 1), 12);
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                         [](clsPlanTemplate& p) { p.setMax_Brought_Forward(5); });
    assign(plan, D(2020, 1, 1));
    ASSERT_EQ(module_->AssignPlan(102, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
    const Value before = assignmentRow(102)->value(QStringLiteral("Current_Valid_Start"));
    // The database now rejects yearly-breakdown inserts for employee 102 only, so that employee's
    // year end fails partway.
    ASSERT_TRUE(refuseInserts(isPostgres(), QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("Master_Id"), 102));
    host_->clearEvents();

    const BulkRunResult result = CommitYearEnd(session(), reload(plan), nullptr);

    // Both employees are counted, but only 102 is reported, with its id as the failure's prefix.
    EXPECT_EQ(result.employees, 2);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.first().startsWith(QLatin1String("102: ")));
    EXPECT_EQ(year(kEmployee, D(2021, 1, 1))->RecordCount(), 1);
    EXPECT_EQ(year(102, D(2021, 1, 1))->RecordCount(), 0);
    const Value after = assignmentRow(102)->value(QStringLiteral("Current_Valid_Start"));
    // Nullness is compared as well because the start before the run may have been null.
    EXPECT_EQ(after.isNull(), before.isNull());
    EXPECT_EQ(after.toDate().day(), before.toDate().day());
    // The plan still moves to 2021 despite one employee's failure.
    EXPECT_EQ(reload(plan)->Current_Valid_Start().day(), D(2021, 1, 1).day());
    const QList<RaisedEvent> progress = host_->eventsNamed(QStringLiteral("Progress"));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](const RaisedEvent& e) {
        return e.args.value(1).startsWith(QLatin1String("Failed for Master ID 102: "));
    }));
}

TEST_P(YearEndTest, AYearEndWithoutACurrentYearOrAssignmentsDoesNothing)
{
    auto unassigned = savePlan(QStringLiteral("Unused"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
    BulkRunResult result = CommitYearEnd(session(), reload(unassigned), nullptr);
    EXPECT_EQ(result.message, QStringLiteral("This plan is not assigned to any employees."));
    EXPECT_EQ(result.employees, 0);
    // Without assignments, the plan's current year stays unset (day 0).
    EXPECT_EQ(reload(unassigned)->Current_Valid_Start().day(), 0);

    // A current year but no assignment left.
    unassigned->setCurrent_Valid_Start(D(2020, 1, 1));
    unassigned->setCurrent_Valid_End(D(2020, 12, 31));
    ASSERT_TRUE(unassigned->SavePlanToDB());
    result = CommitYearEnd(session(), unassigned, nullptr);
    EXPECT_EQ(result.message, QStringLiteral("This plan is not assigned to any employees."));
    // A plan with a current year but no assignments is refused the same way, and its year is not
    // advanced.
    EXPECT_EQ(reload(unassigned)->Current_Valid_Start().day(), D(2020, 1, 1).day());
    EXPECT_FALSE(CommitYearEnd(session(), nullptr, nullptr).message.isEmpty());
}

TEST_P(YearEndTest, EndingTheBroughtForwardPeriodForfeitsWhatWasNotUsedByTheCutOff)
{
    // With today in mid-2021, assigning from 2020 builds the 2020 and 2021 years and makes 2021
    // the current year.
    host_->setToday(D(2021, 6, 30));
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 3, 0, 0}},
                         [](clsPlanTemplate& p) { p.setMax_Brought_Forward(5); });
    assign(plan, D(2020, 1, 1));
    auto current = reload(plan);
    ASSERT_EQ(current->Current_Valid_Start().day(), D(2021, 1, 1).day());
    // The third number forces brought forward to 5, giving 3 + 5 = 8 days at full pay.
    ASSERT_EQ(module_->AdjustYearlyBreakdown(kEmployee, Value(D(2021, 2, 1)), QStringLiteral("Holiday"), 0, 0, 5), QString());
    create(QStringLiteral("Holiday"), D(2021, 1, 11), D(2021, 1, 12));
    const qint32 april = create(QStringLiteral("Holiday"), D(2021, 4, 12), D(2021, 4, 16));
    ASSERT_DOUBLE_EQ(absence(april)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 5); // 3 + 5 - 2 left

    // By the end of April seven days were taken at full pay: all five brought forward were used.
    BulkRunResult result = EndBroughtForwardPeriod(session(), current, D(2021, 4, 30), nullptr);
    // By 30 April, 2 + 5 = 7 days were taken, more than the 3 entitled, so the 5 brought forward
    // were used and nothing is forfeited.
    EXPECT_TRUE(result.ok());
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Brought_Forward_Amount"), 5);

    // By the end of March only two: three are forfeited, and April is worked out again.
    result = EndBroughtForwardPeriod(session(), current, D(2021, 3, 31), nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.employees, 1);
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Brought_Forward_Amount"), 2);
    // After the cut: 3 + 2 = 5 days at full pay. April is recalculated to 3 full-pay days, so 2 +
    // 3 = 5 are taken and none remain.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2021, 1, 1), "Full_Remaining"), 0);
    RecordsetPtr row = absence(april);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 2);

    // An empty cut-off date is refused with a message.
    EXPECT_FALSE(EndBroughtForwardPeriod(session(), current, OADate(), nullptr).message.isEmpty());
}

TEST_P(YearEndTest, AdjustingAYearForcesOrAddsAndWorksTheAbsencesOutAgain)
{
    auto plan = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 3, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 march = create(QStringLiteral("Holiday"), D(2020, 3, 2), D(2020, 3, 6));
    // Only 3 of the 5 March days are at full pay, because the entitlement is 3.
    ASSERT_DOUBLE_EQ(absence(march)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);
    const Value when(D(2020, 6, 1));
    const QString holiday = QStringLiteral("Holiday");

    EXPECT_EQ(module_->AdjustYearlyBreakdown(kEmployee, when, holiday, 0, 0, 0, 1), QString());
    EXPECT_EQ(module_->AdjustYearlyBreakdown(kEmployee, when, holiday, 0, 0, 0, 1), QString());
    // The two added days accumulate: 1 + 1 = 2 brought forward, so all 5 March days become full
    // pay.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Brought_Forward_Amount"), 2);
    EXPECT_DOUBLE_EQ(absence(march)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 5);

    // Force wins over add; a forced 0 is no change.
    EXPECT_EQ(module_->AdjustYearlyBreakdown(kEmployee, when, holiday, 2, 7, 0, 1.5), QString());
    // The first number forces Full_Adjusted to 2, so the added 7 in the second number is ignored.
    // The fourth number adds 1.5 to brought forward: 2 + 1.5 = 3.5.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Full_Adjusted"), 2);
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Brought_Forward_Amount"), 3.5);
    EXPECT_EQ(module_->AdjustYearlyBreakdown(kEmployee, when, holiday, 0, -3, 1, 0), QString());
    // The second number adds -3: 2 - 3 = -1. The third number forces brought forward to 1.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Full_Adjusted"), -1);
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Brought_Forward_Amount"), 1);
    // Total entitlement is 3 + (-1) + 1 = 3, so March drops back to 3 full-pay days.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Total_Full_Entitlement"), 3);
    EXPECT_DOUBLE_EQ(absence(march)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);

    const struct {
        qint32 masterId;
        Value date;
        const char* type;
        const char* expected;
    } refused[] = {
        {0, when, "Holiday", "AdjustYearlyBreakdown - Invalid data provided - MasterId= 0 Date= 01/06/2020 Plan_Type= Holiday"},
        {kEmployee, Value(QStringLiteral("soon")), "Holiday",
         "AdjustYearlyBreakdown - Invalid data provided - MasterId= 101 Date= soon Plan_Type= Holiday"},
        {kEmployee, Value(D(2015, 6, 1)), "Holiday",
         "AdjustYearlyBreakdown - Unable to locate matching yearly breakdown - MasterId= 101 Date= 01/06/2015 Plan_Type= Holiday"},
        {kEmployee, when, "Sick",
         "AdjustYearlyBreakdown - Unable to locate matching yearly breakdown - MasterId= 101 Date= 01/06/2020 Plan_Type= Sick"},
    };
    // Each refusal echoes the given inputs, with the date as dd/MM/yyyy, or as the raw text when
    // it is not a date.
    for (const auto& c : refused)
        EXPECT_EQ(module_->AdjustYearlyBreakdown(c.masterId, c.date, QString::fromLatin1(c.type), 9), QString::fromLatin1(c.expected));
    // The refused calls with a forced 9 changed nothing; the last accepted value, -1, still
    // stands.
    EXPECT_FLOAT_EQ(yearValue(kEmployee, D(2020, 1, 1), "Full_Adjusted"), -1);
}

OSP_INSTANTIATE_DB_TESTS(YearEndTest);

} // namespace
