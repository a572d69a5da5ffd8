/*
 * Holds the working calendar's answers from GetDayType against dayTypeByQueries, a plain
 * step-by-step reading of the same tables, over a seeded year for three employees. It then checks
 * what the calendar costs in statements, that rows written behind its back show only after
 * invalidateWorkingCalendar, and that a load that failed is not kept. SetUp makes the fixture's
 * module current and attaches a session, and TearDown clears it again, so CurrentModule() and the
 * calendar calls are only valid between the two. seedYear writes all of its rows in one
 * transaction and is called by each test that needs the full year.
 */
#include "calendar/day_type.h"
#include "calendar/working_calendar.h"
#include "calendar_rows.h"
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

using test::day;

// Every name holds a single quote, so any lookup that put names into SQL text instead of binding
// them would break on these rows.
const QString kWeekdays = QStringLiteral("Weekdays 'Core'");
const QString kWeekends = QStringLiteral("Weekend's");
const QString kOwnPlan = QStringLiteral("Employee's Plan");
const QString kDefaultA = QStringLiteral("Default's A");
const QString kDefaultB = QStringLiteral("Default's B");

// Reads the database the plain way, one question at a time, to hold the
// calendar's answers against. (Holiday types are read under their own name: a
// joined "Type" column would be read as the first schema column of that name.)
bool dayTypeByQueries(qint32 masterId, const QString& holidayPlan, const QString& pattern, OADate date)
{
    ClsServerExe* server = DataServer();
    const Value d(date.dateOnly());
    // An override day of the employee decides alone. With two rows for one date the lowest Ndx
    // wins, so seedYear's 20th of each month, given Type 0 and then Type 1, reads as not working.
    RecordsetPtr rs = server->FetchSQL(
        QStringLiteral("SELECT Type FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ? AND WhichDate = ? ORDER BY Ndx"),
        {Value(int(masterId)), d});
    if (rs && !rs->EOF_())
        return rs->value(QStringLiteral("Type")).toLong() != 0;
    // Only Type 1 pattern days count as working, so the Type 0 row that seedYear adds to the other
    // pattern on each 15th is treated like no row at all.
    rs = server->FetchSQL(QStringLiteral("SELECT P.IgnorePubHol AS IgnorePubHol, P.IgnoreCompHol AS IgnoreCompHol "
                                         "FROM REF_SHIFT_DAYS D INNER JOIN REF_SHIFT_PLANS P ON D.Plan_Name = P.Plan_Name "
                                         "WHERE D.Plan_Name = ? AND D.WhichDate = ? AND D.Type = 1 ORDER BY D.Ndx"),
                          {Value(pattern), d});
    if (!rs || rs->EOF_())
        return false;
    const bool ignorePub = rs->value(QStringLiteral("IgnorePubHol")).toLong() != 0;
    const bool ignoreComp = rs->value(QStringLiteral("IgnoreCompHol")).toLong() != 0;
    // With both flags set no holiday can turn the day off, so the holiday read is skipped.
    if (ignorePub && ignoreComp)
        return true;
    // An employee without a plan gets every plan whose SetToDefault is nonzero. In seedYear both
    // default plans have a row on the 19th and the lower Ndx decides, which is kDefaultB's because
    // it is added first: B in odd months, C in even ones.
    if (!holidayPlan.isEmpty())
        rs = server->FetchSQL(QStringLiteral("SELECT Type AS HolidayType FROM SYS_BANK_HOLIDAYS "
                                             "WHERE Plan_Name = ? AND WhichDate = ? ORDER BY Ndx"),
                              {Value(holidayPlan), d});
    else
        rs = server->FetchSQL(QStringLiteral("SELECT B.Type AS HolidayType FROM REF_PUBLIC_HOLIDAYS P INNER JOIN "
                                             "SYS_BANK_HOLIDAYS B ON P.Plan_Name = B.Plan_Name "
                                             "WHERE P.SetToDefault <> 0 AND B.WhichDate = ? ORDER BY B.Ndx"),
                              {d});
    // No holiday on the date leaves the pattern's working day as it is.
    if (!rs || rs->EOF_())
        return true;
    const QString type = rs->value(QStringLiteral("HolidayType")).toString();
    // Type B turns the day off unless IgnorePubHol is set, and C unless IgnoreCompHol is set; any
    // other type leaves it working.
    if (type == QLatin1String("B") && !ignorePub)
        return false;
    if (type == QLatin1String("C") && !ignoreComp)
        return false;
    return true;
}

// Each test gets its own OSPModule, made current for the length of the test, with a test host
// bound to it that sets employees' working patterns.
class WorkingCalendarTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Nothing more is set up when the base fixture skipped the test or failed, so no module is
        // made current over an unusable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module);
        ::osp::test::attachTestSession(module);
    }
    void TearDown() override
    {
        // The module is a member and dies with the fixture, so the current-module pointer is
        // cleared before that happens.
        setCurrentModule(nullptr);
        test::DbTest::TearDown();
    }

    // A year of two patterns, holidays in three plans and override days of employee 1.
    void seedYear()
    {
        // All rows go in under one transaction and are committed together.
        ASSERT_TRUE(server().BeginTrans());
        test::addPattern(kWeekdays, 0, 0);
        // Read the way the pattern-list tests read addPattern's arguments, the -1 sets
        // IgnorePubHol on kWeekends. A type B holiday on a weekend pattern day then leaves it
        // working, while type C still turns it off.
        test::addPattern(kWeekends, -1, 0);
        // Every day of 2021 gets a Type 1 row in the pattern that covers it: Saturday and Sunday
        // (dayOfWeek 6 and 7) in kWeekends, the rest in kWeekdays.
        for (QDate d(2021, 1, 1); d.year() == 2021; d = d.addDays(1)) {
            const bool weekend = d.dayOfWeek() >= 6;
            test::addPatternDay(weekend ? kWeekends : kWeekdays, Value::date(d), 1);
            if (d.day() == 15)
                test::addPatternDay(weekend ? kWeekdays : kWeekends, Value::date(d), 0);
        }
        // The own plan gets 0 and both default plans get nonzero values, so employee 2, who has no
        // plan, is checked against the holidays of kDefaultA and kDefaultB together.
        test::addHolidayPlan(kOwnPlan, 0);
        test::addHolidayPlan(kDefaultA, -1);
        test::addHolidayPlan(kDefaultB, 1);
        const QString B = QStringLiteral("B");
        const QString C = QStringLiteral("C");
        // Each month gets a B on the 4th and a C on the 11th in the own plan, a B in kDefaultA on
        // the 5th, a C in kDefaultB on the 12th, a clash of the two default plans on the 19th, and
        // override days for employee 1 on the 6th and the 20th.
        for (int m = 1; m <= 12; ++m) {
            test::addHoliday(kOwnPlan, day(2021, m, 4), B);
            test::addHoliday(kOwnPlan, day(2021, m, 11), C);
            test::addHoliday(kDefaultA, day(2021, m, 5), B);
            test::addHoliday(kDefaultB, day(2021, m, 12), C);
            test::addHoliday(kDefaultB, day(2021, m, 19), m % 2 ? B : C);
            test::addHoliday(kDefaultA, day(2021, m, 19), m % 2 ? C : B);
            // m % 3 runs 1, 2, 0, so the 6th is a working override in most months but not in
            // March, June, September and December.
            test::addPersonDay(1, day(2021, m, 6), m % 3);
            test::addPersonDay(1, day(2021, m, 20), 0);
            test::addPersonDay(1, day(2021, m, 20), 1);
        }
        ASSERT_TRUE(server().CommitTrans());
    }

    // module is declared before host, so it is built first and outlives the host that holds it.
    OSPModule module;
    test::TestHost host{module};
};

TEST_P(WorkingCalendarTest, AYearOfAnswersMatchesThePlainQueries)
{
    seedYear();
    struct Employee {
        qint32 masterId;
        QString holidayPlan;
    };
    // Employee 2 has no holiday plan and so falls back to the default plans.
    const Employee employees[] = {{1, kOwnPlan}, {2, QString()}, {3, kOwnPlan}};
    // Employee 2 changes pattern in July; employee 3 follows a pattern that does not exist from October.
    host.setWorkingPattern(1, OADate(), kWeekdays);
    host.setWorkingPattern(2, OADate(), kWeekdays);
    host.setWorkingPattern(2, day(2021, 7, 1).toDate(), kWeekends);
    host.setWorkingPattern(3, OADate(), kWeekends);
    host.setWorkingPattern(3, day(2021, 10, 1).toDate(), QStringLiteral("Gone's"));

    int working = 0;
    int days = 0;
    for (const Employee& e : employees) {
        clsEmployeeExternalData employee;
        employee.setMaster_Id(e.masterId);
        employee.setPublicHolidayPlan(e.holidayPlan);
        for (QDate d(2021, 1, 1); d.year() == 2021; d = d.addDays(1)) {
            const OADate date = OADate::fromQDate(d);
            // Both sides use the pattern the module reports for that date, so dated pattern
            // changes are followed the same way. For employee 3 from October the pattern name has
            // no rows, and the reference says not working.
            const QString pattern = CurrentModule()->GetEmployeeWorkingPattern(date, e.masterId);
            const bool expected = dayTypeByQueries(e.masterId, e.holidayPlan, pattern, date);
            // ASSERT stops at the first difference, and the message names the employee and the
            // day.
            ASSERT_EQ(GetDayType(session(), employee, date, false, OADate()), expected)
                << "employee " << e.masterId << " on " << d.toString(Qt::ISODate).toStdString();
            working += expected ? 1 : 0;
            ++days;
        }
    }
    // The data really mixes both answers.
    EXPECT_GT(working, days / 4);
    EXPECT_LT(working, days * 3 / 4);
}

TEST_P(WorkingCalendarTest, AYearOfAnswersCostsNoStatementOnceLoaded)
{
    seedYear();
    host.setWorkingPattern(1, OADate(), kWeekdays);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(1);
    employee.setPublicHolidayPlan(kOwnPlan);

    const qint64 before = server().statementCount();
    // The first call loads what employee 1 needs, in at least one and at most six statements.
    GetDayType(session(), employee, day(2021, 1, 4).toDate(), false, OADate()); // reads what the employee needs
    const qint64 loaded = server().statementCount();
    EXPECT_GT(loaded, before);
    EXPECT_LE(loaded - before, 6);

    int working = 0;
    for (QDate d(2021, 1, 1); d.year() == 2021; d = d.addDays(1))
        working += GetDayType(session(), employee, OADate::fromQDate(d), false, OADate()) ? 1 : 0;
    // A whole year of further answers must come from the loaded data without a single statement.
    EXPECT_EQ(server().statementCount(), loaded);
    EXPECT_GT(working, 200);

    // A second employee costs only his own override days (and nothing per day).
    clsEmployeeExternalData other;
    other.setMaster_Id(2);
    host.setWorkingPattern(2, OADate(), kWeekdays);
    for (QDate d(2021, 1, 1); d.year() == 2021; d = d.addDays(1))
        GetDayType(session(), other, OADate::fromQDate(d), false, OADate());
    // The whole year of employee 2 costs exactly one more statement.
    EXPECT_EQ(server().statementCount(), loaded + 1);
}

TEST_P(WorkingCalendarTest, WritesAreSeenAfterAnInvalidation)
{
    test::addPattern(kWeekdays);
    test::addPatternDay(kWeekdays, day(2021, 3, 1));
    host.setWorkingPattern(1, OADate(), kWeekdays);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(1);
    const OADate monday = day(2021, 3, 1).toDate();
    const OADate tuesday = day(2021, 3, 2).toDate();

    // Monday has a Type 1 pattern day and Tuesday has none, so the first answers are working and
    // not working.
    ASSERT_TRUE(GetDayType(session(), employee, monday, false, OADate()));
    ASSERT_FALSE(GetDayType(session(), employee, tuesday, false, OADate()));
    const quint64 generation = workingCalendarGeneration();
    const std::shared_ptr<WorkingCalendar> before = currentWorkingCalendar(session());
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->isCurrent());

    // Written behind the calendar's back: still the answer read before.
    test::addPersonDay(1, Value(monday), 0);
    test::addPatternDay(kWeekdays, Value(tuesday));
    EXPECT_TRUE(GetDayType(session(), employee, monday, false, OADate()));

    // Invalidation raises the generation, marks the old calendar as not current and makes the
    // session build a new one. The new calendar reads the override (not working) and the new
    // pattern day (working).
    invalidateWorkingCalendar();
    EXPECT_GT(workingCalendarGeneration(), generation);
    EXPECT_FALSE(before->isCurrent());
    EXPECT_NE(currentWorkingCalendar(session()), before);
    EXPECT_FALSE(GetDayType(session(), employee, monday, false, OADate()));
    EXPECT_TRUE(GetDayType(session(), employee, tuesday, false, OADate()));

    // Holidays and pattern flags too.
    test::addHolidayPlan(kDefaultA, -1);
    test::addHoliday(kDefaultA, Value(tuesday), QStringLiteral("B"));
    invalidateWorkingCalendar();
    EXPECT_FALSE(GetDayType(session(), employee, tuesday, false, OADate()));
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_PLANS SET IgnorePubHol = 1 WHERE Plan_Name = ?"),
                                  {Value(kWeekdays)}),
              QStringLiteral("Success"));
    invalidateWorkingCalendar();
    EXPECT_TRUE(GetDayType(session(), employee, tuesday, false, OADate()));
}

TEST_P(WorkingCalendarTest, AFailedReadIsNotRemembered)
{
    test::addPattern(kWeekdays);
    test::addPatternDay(kWeekdays, day(2021, 3, 1));
    host.setWorkingPattern(1, OADate(), kWeekdays);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(1);
    const OADate monday = day(2021, 3, 1).toDate();

    // With the pattern days' table renamed away the load fails and the answer is not working. Once
    // the table is back the right answer comes without any invalidation, so nothing of the failed
    // load was kept.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE REF_SHIFT_DAYS RENAME TO REF_SHIFT_DAYS_AWAY")),
              QStringLiteral("Success"));
    EXPECT_FALSE(GetDayType(session(), employee, monday, false, OADate()));
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE REF_SHIFT_DAYS_AWAY RENAME TO REF_SHIFT_DAYS")),
              QStringLiteral("Success"));
    EXPECT_TRUE(GetDayType(session(), employee, monday, false, OADate()));
}

// Instantiates the parameterised tests above over the fixture's database parameters.
OSP_INSTANTIATE_DB_TESTS(WorkingCalendarTest);

} // namespace
} // namespace osp
