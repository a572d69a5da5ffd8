/*
 * Database tests of clsOSPFixedYear and the job-history readers, run through the parameterised
 * DbTest fixture. SetUp makes the module current, attaches a test session and creates a HOST_JOBS
 * table. The test host is told which SELECT reads an employee's job changes, and GetJobsInPeriod
 * or ReadJobChangeDates turn its rows into change dates, with a single zero date when there are
 * none. Other tests write and reload a yearly breakdown row, and compute a year's entitlements and
 * absences from a saved plan, the host's employee records and an injected taken-in-period
 * callback.
 */
#include "plans/taken_during_period.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plan_db_helpers.h"
#include "plans/cls_osp_fixed_year.h"
#include "plans/cls_plan_template.h"
#include "plans/job_change_dates.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

using test::countRows;
using test::DbTest;

OADate d(int year, int month, int day) { return DateSerial(year, month, day); }

QStringList texts(const QList<OADate>& dates)
{
    QStringList out;
    for (OADate date : dates)
        out << (date.isZero() ? QStringLiteral("0") : formatIsoDate(date));
    return out;
}

// A host whose job history lives in a table of its own.
class FixedYearDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops when the base SetUp skipped the test or failed fatally, so no module is set and no
        // table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module);
        ::osp::test::attachTestSession(module);
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TABLE HOST_JOBS (Master_Id integer, Start_Date date, "
                                                     "Basic_Hours double precision, Days_Per_Week double precision)")),
                  QStringLiteral("Success"));
    }
    void TearDown() override
    {
        // Undoes setCurrentModule from SetUp before the base teardown runs.
        setCurrentModule(nullptr);
        DbTest::TearDown();
    }
    void addJob(qint32 masterId, OADate start, double hours, double days)
    {
        // Values are bound as parameters, with the id cast to int for Value.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO HOST_JOBS VALUES (?, ?, ?, ?)"),
                                      {Value(int(masterId)), Value(start), Value(hours), Value(days)}),
                  QStringLiteral("Success"));
    }
    static QString jobsOf(qint32 masterId)
    {
        // The id is formatted into the text, giving the host a ready statement for one employee.
        return QStringLiteral("SELECT Start_Date, Basic_Hours, Days_Per_Week FROM HOST_JOBS WHERE Master_Id = %1")
            .arg(masterId);
    }
    clsOSPFixedYear yearOf(qint32 masterId, int year)
    {
        clsOSPFixedYear y;
        y.setSession(&session());
        y.setMaster_Id(masterId);
        y.setParent_Id(1);
        y.setPlan_Type(QStringLiteral("Sick"));
        y.setStart_Date(d(year, 1, 1));
        y.setEnd_Date(d(year, 12, 31));
        return y;
    }

    // Declared before host, so members initialise in that order and the module exists when host is
    // built from it.
    OSPModule module;
    test::TestHost host{module};
};

TEST_P(FixedYearDbTest, BatchUpdateWritesTheYearAndASecondWriteUpdatesIt)
{
    clsOSPFixedYear year = yearOf(7, 2021);
    year.setReason(QStringLiteral("Rebuilt for O'Brien"));
    year.setFull_Entitlement(20.5f);
    year.setReduced1_Entitlement(10.25f);
    year.setReduced2_Entitlement(5);
    year.setFull_Taken(3.5f);
    year.setReduced1_Taken(1);
    year.setReduced2_Taken(0.5f);
    year.setNoPay_Taken(2);
    year.setBrought_Forward_Amount(1.5f);
    year.setFull_Adjusted(99); // never written by this class
    ASSERT_TRUE(year.BatchUpdate()) << server().lastError().toStdString();
    ASSERT_GT(year.Ndx(), 0);
    // Sets Full_Adjusted directly in the table, so the reload shows the stored 2 rather than the
    // 99 on the object.
    ASSERT_TRUE(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_YEARLY_BREAKDOWN SET Full_Adjusted = 2 WHERE Ndx = ?"),
                                    {Value(int(year.Ndx()))})
                == QLatin1String("Success"));

    clsOSPFixedYear loaded;

    loaded.setSession(&session());
    ASSERT_TRUE(loaded.LoadData(year.Ndx()));
    EXPECT_EQ(loaded.Master_Id(), 7);
    EXPECT_EQ(loaded.Parent_Id(), 1);
    EXPECT_EQ(loaded.Plan_Type(), QStringLiteral("Sick"));
    EXPECT_EQ(formatIsoDate(loaded.Start_Date()), QStringLiteral("2021-01-01"));
    EXPECT_EQ(formatIsoDate(loaded.End_Date()), QStringLiteral("2021-12-31"));
    EXPECT_EQ(loaded.Reason(), QStringLiteral("Rebuilt for O'Brien"));
    EXPECT_EQ(loaded.End_Reason(), QString());
    EXPECT_EQ(loaded.Full_Entitlement(), 20.5f);
    EXPECT_EQ(loaded.Reduced1_Entitlement(), 10.25f);
    EXPECT_EQ(loaded.Reduced2_Entitlement(), 5.0f);
    EXPECT_EQ(loaded.Full_Taken(), 3.5f);
    EXPECT_EQ(loaded.Reduced1_Taken(), 1.0f);
    EXPECT_EQ(loaded.Reduced2_Taken(), 0.5f);
    EXPECT_EQ(loaded.NoPay_Taken(), 2.0f);
    EXPECT_EQ(loaded.Brought_Forward_Amount(), 1.5f);
    EXPECT_EQ(loaded.Full_Adjusted(), 2.0f);
    // Kept by the database.
    EXPECT_EQ(loaded.iYear(), 2021);
    // The expected totals agree with 20.5 + 1.5 brought forward + 2 adjusted = 24, less 3.5 taken
    // = 20.5 remaining, and 10.25 - 1 = 9.25.
    EXPECT_EQ(loaded.Total_Full_Entitlement(), 24.0f);
    EXPECT_EQ(loaded.Full_Remaining(), 20.5f);
    EXPECT_EQ(loaded.Reduced1_Remaining(), 9.25f);

    loaded.setFull_Entitlement(22);
    ASSERT_TRUE(loaded.BatchUpdate());
    // A second write on a loaded row updates it rather than adding a row, and refreshes the
    // database totals: 22 + 1.5 + 2 = 25.5.
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")), 1);
    EXPECT_EQ(loaded.Total_Full_Entitlement(), 25.5f) << "read back after the write";
    ASSERT_TRUE(year.BatchUpdate()) << "the first object also knows its row now";
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")), 1);

    clsOSPFixedYear missing = yearOf(9, 2020);
    // An Ndx past the written row fails to load and leaves the object's own fields as they were.
    EXPECT_FALSE(missing.LoadData(year.Ndx() + 40));
    EXPECT_EQ(missing.Master_Id(), 9);
}

TEST_P(FixedYearDbTest, JobHistoryComesFromTheHostsStatement)
{
    addJob(7, d(2015, 3, 1), 37.5, 5);
    addJob(7, d(2021, 9, 1), 20, 3);
    addJob(7, d(2021, 3, 1), 30, 4);
    addJob(8, d(2021, 6, 1), 10, 1);
    struct Case {
        const char* name;
        QString sql; // "" leaves the host silent
        QStringList expected;
    };
    // Only employee 7's rows inside 2021 count. The 2015 row falls before the year and employee
    // 8's row is excluded by the statement, leaving 1 Mar and 1 Sep in date order, although they
    // were inserted the other way round. No statement, a failing one, several statements, a
    // non-SELECT or no rows each give the single zero date.
    const Case cases[] = {
        {"the week changed twice", jobsOf(7), {QStringLiteral("2021-03-01"), QStringLiteral("2021-09-01")}},
        {"the host has no statement", QString(), {QStringLiteral("0")}},
        {"a statement that fails", QStringLiteral("SELECT * FROM NO_SUCH_JOBS"), {QStringLiteral("0")}},
        {"a statement with no rows", QStringLiteral("SELECT * FROM HOST_JOBS WHERE Master_Id = 0"), {QStringLiteral("0")}},
        {"more than one statement is refused", jobsOf(7) + QStringLiteral("; DELETE FROM DB_OSP_PLANS"),
         {QStringLiteral("0")}},
        {"only a select is run", QStringLiteral("DELETE FROM HOST_JOBS"), {QStringLiteral("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setJobDatesSQL(7, c.sql);
        clsOSPFixedYear year = yearOf(7, 2021);
        year.GetJobsInPeriod(d(2021, 1, 1), d(2021, 12, 31), 7);
        EXPECT_EQ(texts(year.JobChangeDates()), c.expected);
    }
    // HOST_JOBS still has four rows, so neither the DELETE nor the appended statement ran.
    EXPECT_EQ(countRows(QStringLiteral("HOST_JOBS")), 4) << "nothing but the select ran";
    const QList<test::RaisedEvent> asked = host.eventsNamed(QStringLiteral("RequestJobDatesSQL"));
    ASSERT_FALSE(asked.isEmpty());
    // The request event carries the employee id and the period's start and end as ISO dates.
    EXPECT_EQ(asked.first().args, (QStringList{QStringLiteral("7"), QStringLiteral("2021-01-01"), QStringLiteral("2021-12-31")}));
}

// Several plan years read together give what each gives read alone; a year whose
// statement fails fails alone, and counts as a failed read only when the year was
// sure to be needed.
TEST_P(FixedYearDbTest, JobHistoryOfSeveralYearsReadTogetherIsWhatEachYearReadsAlone)
{
    addJob(7, d(2015, 3, 1), 37.5, 5);
    addJob(7, d(2020, 5, 1), 30, 4);
    addJob(7, d(2021, 3, 1), 20, 3);
    addJob(7, d(2022, 8, 1), 37.5, 5);
    const int failingYear = 2021;
    // Returns a statement per plan year that fails only for the year starting in 2021.
    host.setJobDatesSQLOfYear(7, [&](OADate start) {
        return start.year() == failingYear ? QStringLiteral("SELECT * FROM NO_SUCH_JOBS") : jobsOf(7);
    });
    std::vector<JobPeriod> years;
    for (int y = 2020; y <= 2023; ++y)
        years.push_back({d(y, 1, 1), d(y, 12, 31)});
    std::vector<QStringList> alone;
    // Each year is read alone first, as the reference for the combined read.
    for (const JobPeriod& year : years)
        alone.push_back(texts(ReadJobChangeDates(session(), 7, year.start, year.end)));
    ASSERT_EQ(alone[1], QStringList{QStringLiteral("0")}) << "the failing year is not split";
    ASSERT_NE(alone[0], QStringList{QStringLiteral("0")}) << "a year the others tell apart from it";

    for (const bool guess : {false, true}) {
        SCOPED_TRACE(guess ? "on a guess" : "sure to be needed");
        host.clearEvents();
        // Runs inside an all-or-nothing transaction, so the commit below shows the failed
        // statement did not spoil it.
        ASSERT_TRUE(server().BeginAllOrNothingTrans());
        const qint64 failedBefore = server().failedReadCount();
        // With guess set, a failed year gives nullopt and is not counted as a failed read. Without
        // it, the failure gives the same zero-date list as a read alone and counts once.
        const std::vector<std::optional<QList<OADate>>> together = ReadJobChangeDatesOfYears(session(), 7, years, guess);
        ASSERT_EQ(together.size(), years.size());
        for (std::size_t i = 0; i < years.size(); ++i) {
            SCOPED_TRACE(years[i].start.year());
            if (years[i].start.year() == failingYear && guess) {
                EXPECT_FALSE(together[i]) << "a guessed year that failed is left to be read when needed";
            } else {
                ASSERT_TRUE(together[i]);
                EXPECT_EQ(texts(*together[i]), alone[i]);
            }
        }
        EXPECT_EQ(server().failedReadCount() - failedBefore, guess ? 0 : 1);
        EXPECT_TRUE(server().CommitTrans()) << "the failed statement spoiled nothing: " << server().lastError().toStdString();
        QStringList asked;
        for (const test::RaisedEvent& event : host.eventsNamed(QStringLiteral("RequestJobDatesSQL")))
            asked << event.args.value(1);
        EXPECT_EQ(asked, (QStringList{QStringLiteral("2020-01-01"), QStringLiteral("2021-01-01"), QStringLiteral("2022-01-01"),
                                      QStringLiteral("2023-01-01")}))
            << "each year asked once, in order";
    }
}

TEST_P(FixedYearDbTest, EntitlementsOfAPartWeekWorkerWhoseWeekChanged)
{
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server());
    ASSERT_GT(test::saveSickPlan(QStringLiteral("Staff"), plan.get()), 0);
    plan->setPro_Rata_Part_Week_Worker(1);
    plan->setPWW_Rounding(CalcRoundTo2DP);
    test::EmployeeFacts fullWeek;
    fullWeek.ServiceDate = d(2010, 1, 1);
    fullWeek.StatusDate = d(2010, 1, 1);
    test::EmployeeFacts threeDays = fullWeek;
    threeDays.DaysPerWeek = 3;
    threeDays.BasicHours = 22.5f;
    // Two employee records split at 30 Jun and 1 Jul, matching the HOST_JOBS rows, so the job
    // dates and the week in force agree.
    host.addEmployee(7, d(2010, 1, 1), d(2021, 6, 30), fullWeek);
    host.addEmployee(7, d(2021, 7, 1), OADate(), threeDays);
    addJob(7, d(2010, 1, 1), 37.5, 5);
    addJob(7, d(2021, 7, 1), 22.5, 3);
    host.setJobDatesSQL(7, jobsOf(7));

    clsOSPFixedYear year = yearOf(7, 2021);
    EntitlementSources sources;
    // Checks that the period asked for is the plan year with both flags false, and returns fixed
    // counts that the year copies into its taken fields.
    sources.takenInPeriod = [](qint32 masterId, const clsPlanTemplate& p, OADate from, OADate to, bool absolute,
                               bool allDays) {
        EXPECT_EQ(masterId, 7);
        EXPECT_EQ(p.Plan_Name(), QStringLiteral("Staff"));
        EXPECT_EQ(formatIsoDate(from), QStringLiteral("2021-01-01"));
        EXPECT_EQ(formatIsoDate(to), QStringLiteral("2021-12-31"));
        EXPECT_FALSE(absolute);
        EXPECT_FALSE(allDays);
        auto taken = std::make_shared<clsTakenDuringPeriod>();
        taken->setlCountDaysFullPay(4.5);
        taken->setlCountDaysReducedPay1(1);
        taken->setlCountDaysReducedPay2(0.25);
        taken->setlCountDaysNoPay(2);
        return taken;
    };
    ASSERT_TRUE(year.GetEntitlements(*plan, sources));
    // Band 5y6m = 30: 181 days at 5 of 5 days, 184 days at 3 of 5.
    EXPECT_FLOAT_EQ(year.Full_Entitlement(), 23.95f);
    // 30 x 181/365 = 14.88 plus 30 x 184/365 x 3/5 = 9.07 gives 23.95. The same split on 15 gives
    // 11.98.
    EXPECT_FLOAT_EQ(year.Reduced1_Entitlement(), 11.98f);
    EXPECT_FLOAT_EQ(year.Full_Entitlement_No_Pro_Rata(), 30);
    EXPECT_EQ(texts(year.JobChangeDates()), (QStringList{QStringLiteral("2021-07-01"), QStringLiteral("2021-12-31")}));
    EXPECT_EQ(year.Full_Taken(), 4.5f);
    EXPECT_EQ(year.Reduced1_Taken(), 1.0f);
    EXPECT_EQ(year.Reduced2_Taken(), 0.25f);
    EXPECT_EQ(year.NoPay_Taken(), 2.0f);

    // The same year with the stored absences (none): nothing taken.
    clsOSPFixedYear stored = yearOf(7, 2021);
    // Without sources the stored absences are used. There are none, so the 9 set here is replaced
    // by 0 while the entitlement matches the run with sources.
    stored.setFull_Taken(9);
    ASSERT_TRUE(stored.GetEntitlements(*plan));
    EXPECT_FLOAT_EQ(stored.Full_Entitlement(), 23.95f);
    EXPECT_EQ(stored.Full_Taken(), 0.0f);
}

TEST_P(FixedYearDbTest, WithoutEmployeeDataTheYearIsLeftAsItWas)
{
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server());
    ASSERT_GT(test::saveSickPlan(QStringLiteral("Staff"), plan.get()), 0);
    // The host fails to supply the employee, so GetEntitlements returns false without asking for
    // absences and keeps the year's earlier figures.
    host.failEmployee(7, d(2000, 1, 1), OADate(), 202, QStringLiteral("No pay record."));
    clsOSPFixedYear year = yearOf(7, 2021);
    year.setFull_Entitlement(3);
    year.setFull_Taken(1);
    bool takenAsked = false;
    EntitlementSources sources;
    sources.takenInPeriod = [&](qint32, const clsPlanTemplate&, OADate, OADate, bool, bool) {
        takenAsked = true;
        return std::make_shared<clsTakenDuringPeriod>();
    };
    EXPECT_FALSE(year.GetEntitlements(*plan, sources));
    EXPECT_EQ(year.Full_Entitlement(), 3.0f);
    EXPECT_EQ(year.Full_Taken(), 1.0f);
    EXPECT_FALSE(takenAsked);
}

OSP_INSTANTIATE_DB_TESTS(FixedYearDbTest);

} // namespace
} // namespace osp
