/*
 * Database tests for RecalculateAbsenceData, which works out again the absences of chosen
 * employees or of all of them, and for ParseEmployeeIdList. The fixture puts two employees on one
 * sick plan, each with a 2 to 4 March 2020 sickness whose 3 March hours are forced to 1 and
 * flagged as overridden. Whether a run rebuilt an employee's days can then be read from that
 * single value. The tests vary the id list, the flags for deleting first, all employees, the
 * bad-id log and asking first, and they check a refusal, progress events and one employee's
 * failure.
 */
#include "engine_fixture.h"
#include "plans/plan_db_helpers.h"

#include "engine/absence_processing.h"
#include "engine/recalculate_absence_data.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

// Two employees on a sick plan, each with an absence and one day whose hours were set by hand.
class RecalculateAbsenceDataTest : public EngineTest {
public:
    // The second employee; kEmployee appears as 101 in the id lists and progress text below.
    static constexpr qint32 kOther = 102;

    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addOfficeEmployee(kOther, D(2012, 5, 1), 12);
        auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}});
        assign(plan, D(2020, 1, 1));
        ASSERT_EQ(module_->AssignPlan(kOther, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
        mine_ = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
        // Selecting by Ndx 0 gives a record set with the table's columns, to which the other
        // employee's absence is added.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kOther)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
        rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 4)));
        rs->Update();
        // An empty string means success; the new Ndx is then read back from the record set.
        ASSERT_EQ(module_->CreateNewAbsenceRecord(rs), QString());
        theirs_ = rs->value(QStringLiteral("Ndx")).toLong();
        // Both employees' 3 March rows get 1 hour and the override flag, the mark that a
        // rebuilding run removes.
        for (qint32 id : {mine_, theirs_})
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Hours = 1, Hours_Overriden = 1 "
                                                         "WHERE Absence_Id = ? AND Start_Date = ?"),
                                          {Value(int(id)), Value(D(2020, 3, 3))}),
                      QStringLiteral("Success"));
    }

    // Returns -1 when the day has no row, so a missing row never passes for a real hour.
    double handSetHours(qint32 absenceId)
    {
        RecordsetPtr rs = server().FetchSQL(
            QStringLiteral("SELECT Hours FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND Start_Date = ?"),
            {Value(int(absenceId)), Value(D(2020, 3, 3))});
        return rs && !rs->EOF_() ? rs->value(QStringLiteral("Hours")).toDouble() : -1;
    }

    qint32 mine_ = 0;
    qint32 theirs_ = 0;
};

TEST_P(RecalculateAbsenceDataTest, ABadOrEmptyIdListChangesNothingAndSaysSo)
{
    // Empty, blank, non-numeric, zero, negative, fractional and SQL-shaped lists are each refused
    // as a whole: the run returns a message and zero employees. Afterwards both hand-set hours and
    // both absences must remain.
    for (const char* list : {"", "  ", "101, x", "0", "-5", "1.5", "101) OR (1=1", "101; DELETE FROM DB_OSP_ABSENCE"}) {
        SCOPED_TRACE(list);
        const BulkRunResult result = RecalculateAbsenceData(session(), true, false, false, QString::fromLatin1(list), false, false, nullptr);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(result.employees, 0);
    }
    EXPECT_EQ(handSetHours(mine_), 1);
    EXPECT_EQ(handSetHours(theirs_), 1);
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 2);
}

TEST_P(RecalculateAbsenceDataTest, OnlyTheChosenEmployeesLoseTheirHandSetDays)
{
    // Worked out again without deleting: what was set by hand stays.
    BulkRunResult result = RecalculateAbsenceData(session(), false, false, false, QStringLiteral("101, 102"), false, false, nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.employees, 2);
    EXPECT_EQ(handSetHours(mine_), 1);
    EXPECT_EQ(handSetHours(theirs_), 1);

    host_->clearEvents();
    // With the first flag true the chosen days are rebuilt. Surrounding spaces are ignored, so
    // only 101 runs and loses its override to 7.5, while 102 keeps 1.
    result = RecalculateAbsenceData(session(), true, false, false, QStringLiteral(" 101 "), false, false, nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.employees, 1);
    EXPECT_EQ(handSetHours(mine_), 7.5);
    EXPECT_EQ(handSetHours(theirs_), 1);
    // The rebuilt sickness still has one row per day, 2 to 4 March.
    EXPECT_EQ(days(mine_)->RecordCount(), 3);
    const QList<RaisedEvent> progress = host_->eventsNamed(QStringLiteral("Progress"));
    // There are two progress events: one naming the single employee, then -1 with empty text when
    // the run ends.
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress.first().args,
              (QStringList{QStringLiteral("50"), QStringLiteral("Updating absence data for Master ID 101 - Employee 1 of 1.")}));
    EXPECT_EQ(progress.last().args, (QStringList{QStringLiteral("-1"), QString()}));

    // The list of bad ids names the other employee.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO LOG_BAD_ABSENCE_MASTERIDS (Master_Id) VALUES (?)"), {Value(int(kOther))}),
              QStringLiteral("Success"));
    // With an empty list and the fourth flag set, the ids come from LOG_BAD_ABSENCE_MASTERIDS, so
    // only 102 runs.
    result = RecalculateAbsenceData(session(), true, false, false, QString(), true, false, nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.employees, 1);
    EXPECT_EQ(handSetHours(theirs_), 7.5);
}

TEST_P(RecalculateAbsenceDataTest, EveryoneWithRowsOfEmployeesWithoutAbsences)
{
    // Adds an orphan daily row for employee 555, tied to absence 99999, which is not in the
    // absence table.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date) "
                                                 "VALUES (555, 99999, ?)"),
                                  {Value(D(2020, 3, 3))}),
              QStringLiteral("Success"));
    // With the third flag set, every employee runs. The orphan rows of an employee without
    // absences are cleared as well.
    const BulkRunResult result = RecalculateAbsenceData(session(), true, false, true, QString(), false, false, nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.employees, 2);
    EXPECT_EQ(handSetHours(mine_), 7.5);
    EXPECT_EQ(handSetHours(theirs_), 7.5);
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Master_Id = 555")), 0);
    // Six rows remain: three days for each of the two sicknesses, with the orphan row gone.
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")), 6);
}

TEST_P(RecalculateAbsenceDataTest, AskingFirstRunsOnlyOnYes)
{
    // No screens: the question is answered with its default button, No.
    BulkRunResult result = RecalculateAbsenceData(session(), true, false, true, QString(), false, true, nullptr);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(handSetHours(mine_), 1);

    // Queues Yes as the answer to the warning prompt.
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes);
    result = RecalculateAbsenceData(session(), true, false, true, QString(), false, true, nullptr);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(handSetHours(mine_), 7.5);
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().first().title, QStringLiteral("WARNING!"));
    EXPECT_TRUE(prompts->shown().first().text.startsWith(
        QLatin1String("WARNING!!! This admin function will make changes to your absence data.")));
    // The prompt offers Yes and No with an exclamation icon and No as the default button.
    EXPECT_EQ(prompts->shown().first().buttons, vbYesNo + vbExclamation + vbDefaultButton2);
}

TEST_P(RecalculateAbsenceDataTest, OneEmployeesFailureDoesNotStopTheRun)
{
    // From here, daily-breakdown inserts for kOther fail.
    ASSERT_TRUE(refuseInserts(isPostgres(), QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Master_Id"), kOther));
    const BulkRunResult result = RecalculateAbsenceData(session(), true, false, true, QString(), false, false, nullptr);
    // Both employees are still run, and the one failure is reported with the employee's id as its
    // prefix.
    EXPECT_EQ(result.employees, 2);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.first().startsWith(QLatin1String("102: ")));
    EXPECT_EQ(handSetHours(mine_), 7.5);
    EXPECT_EQ(handSetHours(theirs_), 1); // his rows as they were
    // The failed employee's rows stay as they were: three days, with 3 March still at 1 hour.
    EXPECT_EQ(days(theirs_)->RecordCount(), 3);
}

TEST(EmployeeIdListTest, WholeNumbersOnly)
{
    // The ids come back sorted ascending with the duplicate 12 dropped. Commas, spaces and
    // newlines all separate ids.
    EXPECT_EQ(ParseEmployeeIdList(QStringLiteral("12, 40,7 12")), (QList<qint32>{7, 12, 40}));
    EXPECT_EQ(ParseEmployeeIdList(QStringLiteral("1\n2")), (QList<qint32>{1, 2}));
    // Empty, separator-only, non-numeric, zero, quoted and exponent forms are refused. 99999999999
    // is refused because it is above the qint32 maximum of 2147483647.
    for (const char* bad : {"", ",", "12,a", "0", "99999999999", "'12'", "1e3"})
        EXPECT_FALSE(ParseEmployeeIdList(QString::fromLatin1(bad))) << bad;
}

OSP_INSTANTIATE_DB_TESTS(RecalculateAbsenceDataTest);

} // namespace
