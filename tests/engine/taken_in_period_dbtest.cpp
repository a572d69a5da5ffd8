/*
 * Database tests for the taken-in-period totals. The shared hand-worked fixture is written to
 * DB_OSP_ABSENCE and DB_OSP_DAILY_BREAKDOWN. GetTakenInPeriod, CountOccurrences and
 * GetAbsenceRecordsSQL are then run against those tables, and the first two are compared with
 * their in-memory twins on the same data. TakenInPeriodStored owns the stored rows.
 * AbsenceDaysOperation adds a saved rolling Sick plan, an OSPModule registered as the current
 * module, and a test host, so that GetAbsenceDays can be checked for how it finds the plan.
 */
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/absence_records_sql.h"
#include "engine/count_occurrences.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "taken_in_period_cases.h"

#include <gtest/gtest.h>

namespace osp::test {
namespace {

// The fixture's absences and daily rows stored for the employee, plus another
// employee's sickness in the same months that must never count.
class TakenInPeriodStored : public DbTest {
protected:
    // Stores the shared fixture for kEmployee, then one absence for another employee. If employee
    // filtering broke, that absence would change the January totals.
    void SetUp() override
    {
        DbTest::SetUp();
        // Nothing can be stored without a database, so the inserts are skipped.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const AbsenceFixture& a : takenFixture())
            store(kEmployee, a);
        // Ndx 100 is an absence of its own, 6–7 Jan at 70 a day. It falls inside several case
        // windows, so any leak would show in the totals.
        store(kOtherEmployee, {100, "Sick", QDate(2020, 1, 6), QDate(2020, 1, 7), QDate(2020, 1, 6), false, false, true,
                               {{QDate(2020, 1, 6), true, false, true, 1, 0, 0, 0, 70},
                                {QDate(2020, 1, 7), true, false, true, 1, 0, 0, 0, 70}}});
    }

    // Writes one absence and its daily rows with bound parameters. The linked flag goes in as -1
    // and the other flags as 1, so both forms of "set" are read back.
    void store(qint32 masterId, const AbsenceFixture& a)
    {
        // A set flag is written as -1 here: readers take any non-zero value as set.
        ASSERT_EQ(server().ExecuteSQL(
                      QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Ndx, Master_Id, Reason, Start_Date, End_Date, "
                                     "OSP_Sick_Start_Date, Continuous_Period, Exclude_From_Entitlement, "
                                     "Is_Long_Term_Sick) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {Value(int(a.ndx)), Value(int(masterId)), Value(a.reason), Value::date(a.start),
                       Value::date(a.end), Value::date(a.sickStart), Value::integer(a.linked ? -1 : 0),
                       Value::integer(a.excluded ? 1 : 0), Value::integer(a.longTerm ? 1 : 0)}),
                  QStringLiteral("Success"))
            << server().lastError().toStdString();
        // A Reduce_Entitlement of none is stored as SQL NULL. This is the public-holiday case that
        // the totals must leave out.
        for (const DayRow& d : a.days) {
            ASSERT_EQ(server().ExecuteSQL(
                          QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, "
                                         "Working_Day, Half_Day, Reduce_Entitlement, Full_Pay_Ratio, "
                                         "Reduced_Pay1_Ratio, Reduced_Pay2_Ratio, No_Pay_Ratio, Cost) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {Value(int(masterId)), Value(int(a.ndx)), Value::date(d.date),
                           Value::integer(d.working ? 1 : 0), Value::integer(d.half ? 1 : 0),
                           d.reduces ? Value::integer(*d.reduces ? 1 : 0) : Value::null(), Value(d.full),
                           Value(d.reduced1), Value(d.reduced2), Value(d.noPay), Value(Currency::fromDouble(d.cost))}),
                      QStringLiteral("Success"))
                << server().lastError().toStdString();
        }
    }

    static constexpr qint32 kOtherEmployee = 502;
};

// Each hand-worked case is checked twice, once by the database query and once by the in-memory
// computation. The plan carries only its type and year kind, the only plan facts these totals use.
TEST_P(TakenInPeriodStored, DatabaseAndInMemoryGiveTheHandWorkedTotals)
{
    for (const TakenCase& c : takenCases()) {
        SCOPED_TRACE(c.name);
        clsPlanTemplate plan;
        plan.setServer(&server());
        plan.setPlan_Type(QString::fromUtf8(c.planType));
        plan.setYear_Type_Flag(c.fixedYear ? FixedYear : RollingYear);

        const qint64 statementsBefore = server().statementCount();
        const std::shared_ptr<clsTakenDuringPeriod> stored = GetTakenInPeriod(server(),
            kEmployee, plan, OADate::fromQDate(c.from), OADate::fromQDate(c.to), c.absoluteRange, c.allDays);
        // Whatever the case, GetTakenInPeriod may use at most two statements, which keeps it from
        // issuing one query per row.
        EXPECT_LE(server().statementCount() - statementsBefore, 2);
        ASSERT_TRUE(stored);
        EXPECT_EQ(describeMismatch(*stored, c.expected), "");

        // TakenPlanFacts::of takes from the same plan the facts that the in-memory version needs.
        const clsTakenDuringPeriod inMemory =
            computeTakenInPeriod(fixtureAbsenceViews(), fixtureDailyViews(), TakenPlanFacts::of(plan),
                                 OADate::fromQDate(c.from), OADate::fromQDate(c.to), c.absoluteRange, c.allDays);
        EXPECT_EQ(describeMismatch(inMemory, c.expected), "");
    }
}

// An employee with no rows, or a daily table that cannot be read, gives an object with every total
// at zero and not a null pointer.
TEST_P(TakenInPeriodStored, NoRowsOrNoDatabaseGiveZeros)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    plan.setPlan_Type(QStringLiteral("Sick"));
    plan.setYear_Type_Flag(RollingYear);
    const TakenExpected zeros{};
    auto none = GetTakenInPeriod(server(), 9999, plan, ymd(2020, 1, 1), ymd(2020, 12, 31), false, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(describeMismatch(*none, zeros), "");

    // The daily table is dropped, so the second call must handle a failed read.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE DB_OSP_DAILY_BREAKDOWN")), QStringLiteral("Success"));
    auto unreadable = GetTakenInPeriod(server(), kEmployee, plan, ymd(2020, 1, 1), ymd(2020, 12, 31), false, true);
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(describeMismatch(*unreadable, zeros), "");
}

// The database count must agree with countOccurrences. Over Q1 the Sick absences ending 3 Jan, 8
// Jan, 20 Jan and 11 Feb count, giving 4; 3–8 Jan gives 2. The text "Sick','Holiday" is one
// literal type, so it matches nothing.
TEST_P(TakenInPeriodStored, CountOccurrencesMatchesTheInMemoryCount)
{
    struct Case {
        QDate from, to;
        const char* type;
        qint32 expected;
    };
    const Case cases[] = {{QDate(2020, 1, 1), QDate(2020, 3, 31), "Sick", 4},
                          {QDate(2020, 1, 3), QDate(2020, 1, 8), "Sick", 2},
                          {QDate(2020, 1, 1), QDate(2020, 12, 31), "Holiday", 1},
                          {QDate(2020, 1, 1), QDate(2020, 12, 31), "Sick','Holiday", 0},
                          {QDate(2021, 1, 1), QDate(2021, 12, 31), "Sick", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromUtf8(c.type);
        const Result<qint32> stored = CountOccurrences(server(), kEmployee, OADate::fromQDate(c.from), OADate::fromQDate(c.to), type);
        ASSERT_TRUE(stored) << stored.error().text.toStdString();
        EXPECT_EQ(stored.value(), c.expected);
        EXPECT_EQ(countOccurrences(fixtureAbsenceViews(), OADate::fromQDate(c.from), OADate::fromQDate(c.to), type),
                  c.expected);
    }
}

TEST_P(TakenInPeriodStored, AbsenceRecordsSqlSelectsAndOrdersTheEmployeesAbsences)
{
    // Returns {-1} when the fetch fails, so a failure is told apart from an empty selection.
    auto ndxOf = [](const SqlSelection& query) {
        RecordsetPtr rs;
        QList<qint32> out;
        if (!FetchRecordsetForAdd(rs, query.sql, query.params) || !rs)
            return QList<qint32>{-1};
        // The rows must come from DB_OSP_ABSENCE itself, so that callers can update them through
        // the recordset.
        EXPECT_EQ(rs->sourceTable(), QStringLiteral("DB_OSP_ABSENCE")); // updatable by its users
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << rs->value(QStringLiteral("Ndx")).toLong();
        return out;
    };
    // Ordered by start date, then by Ndx: 30 Dec (6), 6 Jan (1), 9 Jan (2), 19 Jan (7), 3 Feb (4),
    // 10 Feb (5), 30 Mar (3).
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QString())), (QList<qint32>{6, 1, 2, 7, 4, 5, 3}));
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QStringLiteral("'Sick','Holiday'"))),
              (QList<qint32>{6, 1, 2, 7, 4, 5, 3}));
    // A single unquoted type drops the Holiday absence, Ndx 4.
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QStringLiteral("Sick"))), (QList<qint32>{6, 1, 2, 7, 5, 3}));
    // The date limits the rows to starts on or after 3 Feb, and "ALL" adds no type filter.
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QStringLiteral("ALL"), ymd(2020, 2, 3))),
              (QList<qint32>{4, 5, 3}));
    // The text is bound as one type name, so it matches no Reason and selects nothing.
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QStringLiteral("Sick') OR ('1'='1"))), QList<qint32>{});
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kOtherEmployee, QStringLiteral("Sick"))), QList<qint32>{100});

    // Same start date: the later-added absence first.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Ndx, Master_Id, Reason, Start_Date, "
                                                 "End_Date) VALUES (50, ?, 'Holiday', ?, ?)"),
                                  {Value(int(kEmployee)), Value(ymd(2020, 2, 3)), Value(ymd(2020, 2, 3))}),
              QStringLiteral("Success"));
    // 50 and 4 both start on 3 Feb, and the larger Ndx comes first.
    EXPECT_EQ(ndxOf(GetAbsenceRecordsSQL(kEmployee, QStringLiteral("Holiday"))), (QList<qint32>{50, 4}));
}

// GetAbsenceDays finds the plan assigned at the start date (or at the status
// date of an employee who got the plan later) and totals with all days off.
class AbsenceDaysOperation : public TakenInPeriodStored {
protected:
    // Registers module_ as the current module and attaches the test session. It then saves plan_,
    // so that `assign()` can link employees to its Plan_Id.
    void SetUp() override
    {
        TakenInPeriodStored::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module_);
        ::osp::test::attachTestSession(module_);
        plan_.setServer(&server());
        plan_.setPlan_Name(QStringLiteral("Rolling sick"));
        plan_.setPlan_Type(QStringLiteral("Sick"));
        plan_.setYear_Type_Flag(RollingYear);
        ASSERT_TRUE(plan_.SavePlanToDB()) << server().lastError().toStdString();
    }
    void TearDown() override
    {
        // The current module is cleared before the fixture, and module_ with it, is destroyed.
        setCurrentModule(nullptr);
        TakenInPeriodStored::TearDown();
    }

    // Links the employee to plan_ from the given date, the way an assigned plan row is stored.
    void assign(qint32 masterId, QDate start)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, "
                                                     "Start_Date) VALUES (?, ?, 'Sick', ?)"),
                                      {Value(int(masterId)), Value(int(plan_.Plan_Id())), Value::date(start)}),
                  QStringLiteral("Success"));
    }

    OSPModule module_;
    // host_ is built from module_, which must be declared before it so that it is constructed
    // first.
    TestHost host_{module_};
    clsPlanTemplate plan_;
};

// The plan is assigned in 2019, so it is found at the period start of 1 Jan 2020. The totals are
// those of the rolling Q1 window, and the host is never consulted.
TEST_P(AbsenceDaysOperation, UsesThePlanInForceAtTheStart)
{
    assign(kEmployee, QDate(2019, 1, 1));
    const auto taken = module_.GetAbsenceDays(QStringLiteral("Sick"), ymd(2020, 1, 1), ymd(2020, 3, 31), kEmployee,
                                              false);
    ASSERT_TRUE(taken);
    // The rolling window of the Q1 case.
    EXPECT_EQ(describeMismatch(*taken, {4, 7.33, 0.67, 1, 0.5, 840, 9.5, 0, 0, 1, 0.5, 1.5}), "");
    // The host was not asked: the plan was found at the start date.
    EXPECT_EQ(host_.count(QStringLiteral("RequestExternalData")), 0);
}

// The employee's status date is 15 Jan 2020. With no plan at all, the module asks the host once
// and returns zeros. Once a plan is assigned from the status date, which is after the 1 Jan start,
// it is found there and the Q1 totals appear.
TEST_P(AbsenceDaysOperation, FallsBackToTheStatusDateThenToZeros)
{
    EmployeeFacts facts;
    facts.StatusDate = ymd(2020, 1, 15);
    host_.addEmployee(kEmployee, OADate(), OADate(), facts);

    // No plan at all yet: zeros after asking the host.
    const auto none = module_.GetAbsenceDays(QStringLiteral("Sick"), ymd(2020, 1, 1), ymd(2020, 3, 31), kEmployee,
                                             false);
    ASSERT_TRUE(none);
    EXPECT_EQ(describeMismatch(*none, TakenExpected{}), "");
    EXPECT_EQ(host_.count(QStringLiteral("RequestExternalData")), 1);

    // Assigned from the status date, after the period's start.
    assign(kEmployee, QDate(2020, 1, 15));
    const auto taken = module_.GetAbsenceDays(QStringLiteral("Sick"), ymd(2020, 1, 1), ymd(2020, 3, 31), kEmployee,
                                              false);
    ASSERT_TRUE(taken);
    EXPECT_EQ(describeMismatch(*taken, {4, 7.33, 0.67, 1, 0.5, 840, 9.5, 0, 0, 1, 0.5, 1.5}), "");

    // Absolute range with a rolling plan is the same window.
    const auto absolute = module_.GetAbsenceDays(QStringLiteral("Sick"), ymd(2020, 1, 1), ymd(2020, 3, 31),
                                                 kEmployee, true);
    EXPECT_EQ(describeMismatch(*absolute, {4, 7.33, 0.67, 1, 0.5, 840, 9.5, 0, 0, 1, 0.5, 1.5}), "");
}

// Both fixtures are instantiated through the project's database-test macro.
OSP_INSTANTIATE_DB_TESTS(TakenInPeriodStored);
OSP_INSTANTIATE_DB_TESTS(AbsenceDaysOperation);

} // namespace
} // namespace osp::test
