// The reference host answers the component's questions about an employee from
// its own tables, as the facts stood at the date asked.
#include "host_world.h"

#include "facade/module_state.h"
#include "plans/job_change_dates.h"

namespace osp::test {
namespace {

// The facts expected at one date for employee 7. rateUnits is turned into Currency with fromUnits,
// and the two strings name the working pattern and the public holiday plan.
struct DatedFacts {
    const char* name;
    OADate date;
    float daysPerWeek;
    float basicHours;
    qint64 rateUnits;
    const char* pattern;
    const char* holidays;
};

// All fixture state and helpers come from HostTest.
class HostFacts : public HostTest {};

TEST_P(HostFacts, EmployeeRateAndPatternAreThoseInForceAtTheDate)
{
    addChangingEmployee();
    // Before 2020 the employee row's own 5 days, 37.5 hours and rate 10 apply. The 2020 job gives
    // 4 days and 30 hours, the 2021 rate gives 12, the 2022 career brings Part/Scotland, the July
    // 2022 job gives 3 days and 20 hours, and the 2023 rate gives 14.
    const DatedFacts cases[] = {
        {"before any job or rate row", D(2019, 6, 1), 5, 37.5f, 10, "Full", "England"},
        {"first day of the first job", D(2020, 1, 1), 4, 30, 10, "Full", "England"},
        {"last day of the first career", D(2021, 12, 31), 4, 30, 12, "Full", "England"},
        {"first day of the second career", D(2022, 1, 1), 4, 30, 12, "Part", "Scotland"},
        {"first day of the second job", D(2022, 7, 1), 3, 20, 12, "Part", "Scotland"},
        {"after the last rate change", D(2023, 6, 1), 3, 20, 14, "Part", "Scotland"},
    };
    for (const DatedFacts& c : cases) {
        SCOPED_TRACE(c.name);
        EmployeeDataPtr data = module_->GetEmployeeData(c.date, kChanging);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Surname(), QStringLiteral("Ng"));
        EXPECT_EQ(data->Forenames(), QStringLiteral("Ada"));
        EXPECT_EQ(data->ServiceDate(), D(2015, 4, 1));
        // A null OADate means the employee has not left.
        EXPECT_EQ(data->LeaveDate(), OADate());
        EXPECT_EQ(data->CurrencySymbol(), QStringLiteral("£"));
        EXPECT_FLOAT_EQ(data->DaysPerWeek(), c.daysPerWeek);
        EXPECT_FLOAT_EQ(data->BasicHours(), c.basicHours);
        EXPECT_EQ(data->HourlyRate(), Currency::fromUnits(c.rateUnits));
        EXPECT_EQ(data->WorkingPattern(), QLatin1String(c.pattern));
        EXPECT_EQ(data->PublicHolidayPlan(), QLatin1String(c.holidays));
        // The single-fact getters must agree with GetEmployeeData at the same date.
        EXPECT_EQ(module_->GetHourlyRate(c.date, kChanging), Currency::fromUnits(c.rateUnits));
        EXPECT_EQ(module_->GetEmployeeWorkingPattern(c.date, kChanging), QLatin1String(c.pattern));
    }
    // None of these dated questions may raise a host event.
    EXPECT_TRUE(host_->events().isEmpty());
}

TEST_P(HostFacts, AnswersAreKeptForOneRunOfProcessingOnly)
{
    addChangingEmployee();
    {
        ProcessingScope busy;
        // The first question inside the scope reads the employee's history.
        EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2022, 3, 1), kChanging), QStringLiteral("Part"));
        // The statement count is taken after that first read. Questions at other dates and through
        // other getters must then issue no statements, so the first read fetched the whole
        // history, not just one date.
        const qint64 before = server().statementCount();
        EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2021, 3, 1), kChanging), QStringLiteral("Full"));
        EXPECT_EQ(module_->GetHourlyRate(D(2023, 6, 1), kChanging), Currency::fromUnits(14));
        EXPECT_EQ(module_->GetEmployeeData(D(2022, 7, 1), kChanging)->BasicHours(), 20);
        EXPECT_EQ(server().statementCount(), before); // answered from what was read
    }
    QString why;
    // A career from 2022-02-01 is added after the first scope has ended.
    ASSERT_TRUE(refhost::addCareer(server(), kChanging, D(2022, 2, 1), OADate(), QStringLiteral("Scotland"),
                                   QStringLiteral("Night"), &why));
    {
        ProcessingScope busy; // a new run reads again
        EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2022, 3, 2), kChanging), QStringLiteral("Night"));
    }
    ASSERT_TRUE(refhost::addCareer(server(), kChanging, D(2022, 3, 1), OADate(), QStringLiteral("Scotland"),
                                   QStringLiteral("Day"), &why));
    // This career from 2022-03-01 is added after the second scope ended, and it is seen at once.
    EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2022, 3, 2), kChanging), QStringLiteral("Day")); // outside a run: always read
}

TEST_P(HostFacts, AnEmployeeTheHostDoesNotKnowIsReportedAndSkipped)
{
    addChangingEmployee();
    // Employee 99 was never added, so no data comes back and one Error event is raised.
    EXPECT_FALSE(module_->GetEmployeeData(D(2022, 1, 1), 99));
    ASSERT_EQ(host_->events().size(), 1);
    EXPECT_EQ(host_->events().first().name, QStringLiteral("Error"));
    EXPECT_EQ(host_->events().first().number, CouldNotObtainPERSONALInfo);
    // The single-fact getters give an empty Currency and an empty pattern for the unknown
    // employee.
    EXPECT_EQ(module_->GetHourlyRate(D(2022, 1, 1), 99), Currency());
    EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2022, 1, 1), 99), QString());
}

TEST_P(HostFacts, AHistoryThatCannotBeReadGivesNoFactsRatherThanWrongOnes)
{
    addChangingEmployee();
    // Without its careers the employee would seem to work the pattern of the employee row all along.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE DB_CAREER")), QStringLiteral("Success"));
    // With DB_CAREER gone, asking about employee 7 gives no data, and the pattern is empty instead
    // of the employee row's "Standard".
    EXPECT_FALSE(module_->GetEmployeeData(D(2022, 3, 1), kChanging));
    EXPECT_EQ(module_->GetEmployeeWorkingPattern(D(2022, 3, 1), kChanging), QString());
    ASSERT_FALSE(host_->events().isEmpty());
    EXPECT_EQ(host_->events().first().number, CouldNotObtainPERSONALInfo);
}

TEST_P(HostFacts, JobStatementReturnsTheJobsStartingInThePlanYear)
{
    addChangingEmployee();
    struct Year {
        OADate start, end;
        QList<OADate> jobStarts;
    };
    // Each plan year lists the job start dates expected inside it. The 2022-07-02 year starts one
    // day after the second job, so that job is excluded.
    const Year years[] = {
        {D(2020, 1, 1), D(2020, 12, 31), {D(2020, 1, 1)}}, // a job starting on the first day counts
        {D(2021, 1, 1), D(2021, 12, 31), {}},              // no change of working week
        {D(2022, 1, 1), D(2022, 12, 31), {D(2022, 7, 1)}}, // not employee 8's job of March
        {D(2022, 7, 2), D(2023, 7, 1), {}},                // the day after a job started
    };
    for (const Year& y : years) {
        SCOPED_TRACE(formatIsoDate(y.start).toStdString());
        const QString sql = module_->GetJobDatesSQL(kChanging, y.start, y.end);
        EXPECT_TRUE(IsSingleSelectStatement(sql)) << sql.toStdString();
        // The trailing space stops the check from also passing for an id that only begins with 7,
        // such as 70.
        EXPECT_TRUE(sql.contains(QStringLiteral("Master_Id = 7 "))) << sql.toStdString();
        RecordsetPtr rows = server().FetchSQL(sql);
        ASSERT_TRUE(rows) << server().lastError().toStdString();
        QList<OADate> starts;
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
            starts << rows->value(QStringLiteral("Start_Date")).toDate();
            // Each returned job must carry positive hours and days per week.
            EXPECT_GT(rows->value(QStringLiteral("Basic_Hours")).toDouble(), 0.0);
            EXPECT_GT(rows->value(QStringLiteral("Days_Per_Week")).toDouble(), 0.0);
        }
        EXPECT_EQ(starts, y.jobStarts);
    }
    // What the component makes of it: the year of the mid-year change splits there.
    EXPECT_EQ(ReadJobChangeDates(session(), kChanging, D(2022, 1, 1), D(2022, 12, 31)), QList<OADate>{D(2022, 7, 1)});
    // A year with no job change yields a list holding one null OADate, not an empty list.
    EXPECT_EQ(ReadJobChangeDates(session(), kChanging, D(2021, 1, 1), D(2021, 12, 31)), QList<OADate>{OADate()});
}

TEST_P(HostFacts, TodayIsTheFixedDateWhenOneIsGiven)
{
    host_->setToday(D(2024, 2, 29));
    // setToday fixes the point-in-time date. Passing nullopt falls back to today's date with the
    // time stripped.
    EXPECT_EQ(module_->GetPointInTime()->PointDate(), D(2024, 2, 29));
    host_->setToday(std::nullopt);
    EXPECT_EQ(module_->GetPointInTime()->PointDate(), OADate::today().dateOnly());
}

// Without this instantiation the TEST_P cases above would not run.
OSP_INSTANTIATE_DB_TESTS(HostFacts);

} // namespace
} // namespace osp::test
