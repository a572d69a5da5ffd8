/*
 * In-memory tests for the absence totals and their helpers, with no database. computeTakenInPeriod
 * is run over the shared hand-worked cases, and again with the rows reversed, a stray row added,
 * and times of day on the period ends. Separate tests pin down rounding, the zero default of
 * clsTakenDuringPeriod, and how row views read flags, nulls and missing fields. The rest cover
 * countOccurrences, GetPlanYearStart, and the parameter binding in GetAbsenceRecordsSQL.
 */
#include "data/recordset.h"
#include "engine/absence_records_sql.h"
#include "engine/count_occurrences.h"
#include "engine/plan_year_start.h"
#include "taken_in_period_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace osp::test {
namespace {

// Parameterised over takenCases(); each case's name becomes its test name through caseName.
class TakenInPeriodInMemory : public ::testing::TestWithParam<TakenCase> {};

TEST_P(TakenInPeriodInMemory, TotalsMatchTheHandWorkedFigures)
{
    const TakenCase& c = GetParam();
    // The plan is reduced to its type and whether its year is fixed.
    const TakenPlanFacts plan{QString::fromUtf8(c.planType), c.fixedYear};
    const clsTakenDuringPeriod taken =
        computeTakenInPeriod(fixtureAbsenceViews(), fixtureDailyViews(), plan, OADate::fromQDate(c.from),
                             OADate::fromQDate(c.to), c.absoluteRange, c.allDays);
    EXPECT_EQ(describeMismatch(taken, c.expected), "");
}

TEST_P(TakenInPeriodInMemory, RowOrderAndUnrelatedRowsDoNotMatter)
{
    const TakenCase& c = GetParam();
    const TakenPlanFacts plan{QString::fromUtf8(c.planType), c.fixedYear};
    std::vector<AbsenceRowView> absences = fixtureAbsenceViews();
    std::vector<DailyRowView> days = fixtureDailyViews();
    // Reversing both lists checks that neither the totals nor the occurrence count depend on row
    // order.
    std::reverse(absences.begin(), absences.end());
    std::reverse(days.begin(), days.end());
    // Rows of an absence that is not among the employee's absences are ignored.
    DailyRowView stray;
    stray.Absence_Id = 999;
    stray.Start_Date = ymd(2020, 1, 7);
    stray.Working_Day = true;
    stray.Reduce_Entitlement = true;
    // Absence 999 is not one of the employee's absences. Counted, it would add 5 full-pay days and
    // 500 in cost on 7 Jan.
    stray.Full_Pay_Ratio = 5;
    stray.Cost = Currency::fromUnits(500);
    days.push_back(stray);
    // Times of day on the period's dates are dropped.
    const clsTakenDuringPeriod taken =
        computeTakenInPeriod(absences, days, plan, OADate(OADate::fromQDate(c.from).serial() + 0.75),
                             OADate(OADate::fromQDate(c.to).serial() + 0.25), c.absoluteRange, c.allDays);
    EXPECT_EQ(describeMismatch(taken, c.expected), "");
}

INSTANTIATE_TEST_SUITE_P(Periods, TakenInPeriodInMemory, ::testing::ValuesIn(takenCases()), caseName);

// Each pay ratio is rounded to two places: 0.125 → 0.13, 0.005 → 0.01, 0.004 → 0.00. 2.675 is held
// in binary as slightly less than 2.675, yet it must still give 2.68. The absence is long-term, so
// the long-term sums are rounded the same way.
TEST(TakenInPeriodRounding, PaySumsRoundToTwoDecimalsHalfAwayFromZero)
{
    std::vector<AbsenceRowView> absences(1);
    absences[0].Ndx = 1;
    absences[0].Reason = QStringLiteral("Sick");
    absences[0].Start_Date = absences[0].End_Date = ymd(2020, 1, 6);
    absences[0].OSP_Sick_Start_Date = ymd(2020, 1, 6);
    absences[0].Is_Long_Term_Sick = true;
    DailyRowView day;
    day.Absence_Id = 1;
    day.Start_Date = ymd(2020, 1, 6);
    day.Working_Day = true;
    day.Reduce_Entitlement = true;
    day.Full_Pay_Ratio = 0.125;
    day.Reduced_Pay1_Ratio = 0.005;
    day.Reduced_Pay2_Ratio = 2.675;
    day.No_Pay_Ratio = 0.004;
    day.Cost = Currency::fromTicks(12345); // 1.2345: money is not rounded
    const clsTakenDuringPeriod t = computeTakenInPeriod(absences, {day}, {QStringLiteral("Sick"), true},
                                                        ymd(2020, 1, 1), ymd(2020, 12, 31), false, false);
    EXPECT_DOUBLE_EQ(t.lCountDaysFullPay(), 0.13);
    EXPECT_DOUBLE_EQ(t.lCountDaysReducedPay1(), 0.01);
    EXPECT_DOUBLE_EQ(t.lCountDaysReducedPay2(), 2.68);
    EXPECT_DOUBLE_EQ(t.lCountDaysNoPay(), 0.0);
    EXPECT_DOUBLE_EQ(t.LongTermFullPay(), 0.13);
    EXPECT_DOUBLE_EQ(t.LongTermReducedPay2(), 2.68);
    EXPECT_EQ(t.curAbsence_Cost_To_Date(), Currency::fromTicks(12345));
}

TEST(TakenDuringPeriod, StartsAtZero)
{
    // A default-constructed object has every count, sum and cost at zero.
    const clsTakenDuringPeriod t;
    EXPECT_EQ(t.Occurances(), 0);
    EXPECT_EQ(t.lCountDaysFullPay() + t.lCountDaysReducedPay1() + t.lCountDaysReducedPay2() + t.lCountDaysNoPay(), 0.0);
    EXPECT_EQ(t.LongTermFullPay() + t.LongTermReducedPay1() + t.LongTermReducedPay2() + t.LongTermNoPay(), 0.0);
    EXPECT_EQ(t.Working_Days_Lost_In_Period() + t.LongTermWorkingDaysLostInPeriod(), 0.0);
    EXPECT_EQ(t.curAbsence_Cost_To_Date(), Currency());
}

// Fields are declared as String, so the views must read the stored values whatever type is
// declared. -1 and 1 read as set and null as not set. Start_Date 43836.5 drops its half day to
// give 6 Jan 2020, and a null sick start becomes no value.
TEST(AbsenceRowViews, FlagsReadNonZeroAsSetAndNullAsNot)
{
    Recordset absences;
    for (const char* name : {"Ndx", "Reason", "Start_Date", "End_Date", "OSP_Sick_Start_Date", "Continuous_Period",
                             "Exclude_From_Entitlement", "Is_Long_Term_Sick"})
        absences.appendField(QString::fromUtf8(name), ValueType::String);
    absences.appendFetchedRow({Value(7), Value("Sick"), Value(OADate(43836.5)), Value(ymd(2020, 1, 8)), Value::null(),
                               Value::integer(-1), Value::null(), Value::integer(1)});
    const std::vector<AbsenceRowView> views = absenceRowViews(absences);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].Ndx, 7);
    EXPECT_EQ(views[0].Start_Date, ymd(2020, 1, 6));
    EXPECT_FALSE(views[0].OSP_Sick_Start_Date.has_value());
    EXPECT_TRUE(views[0].Continuous_Period);
    EXPECT_FALSE(views[0].Exclude_From_Entitlement);
    EXPECT_TRUE(views[0].Is_Long_Term_Sick);

    // The daily rows have no ratio fields: a missing ratio reads as 0. A null Reduce_Entitlement
    // stays unset, while 0 is a false value that is present. A null cost becomes zero.
    Recordset days;
    for (const char* name : {"Absence_Id", "Start_Date", "Working_Day", "Half_Day", "Reduce_Entitlement", "Cost"})
        days.appendField(QString::fromUtf8(name), ValueType::String);
    days.appendFetchedRow({Value(7), Value(ymd(2020, 1, 6)), Value::integer(-1), Value::null(), Value::null(),
                           Value(Currency::fromUnits(3))});
    days.appendFetchedRow({Value(7), Value(ymd(2020, 1, 7)), Value::integer(0), Value::integer(1),
                           Value::integer(0), Value::null()});
    const std::vector<DailyRowView> dayViews = dailyRowViews(days);
    ASSERT_EQ(dayViews.size(), 2u);
    EXPECT_TRUE(dayViews[0].Working_Day);
    EXPECT_FALSE(dayViews[0].Half_Day);
    EXPECT_FALSE(dayViews[0].Reduce_Entitlement.has_value());
    EXPECT_EQ(dayViews[0].Cost, Currency::fromUnits(3));
    EXPECT_EQ(dayViews[0].Full_Pay_Ratio, 0.0); // missing field
    ASSERT_TRUE(dayViews[1].Reduce_Entitlement.has_value());
    EXPECT_FALSE(*dayViews[1].Reduce_Entitlement);
    EXPECT_TRUE(dayViews[1].Half_Day);
    EXPECT_EQ(dayViews[1].Cost, Currency());
}

TEST(CountOccurrencesInMemory, UnlinkedAbsencesOfTheTypeEndingInThePeriod)
{
    const std::vector<AbsenceRowView> absences = fixtureAbsenceViews();
    // Ends 3 Jan, 8 Jan, 20 Jan and 11 Feb (exclusion does not matter here);
    // the linked one and the one ending in April do not count.
    EXPECT_EQ(countOccurrences(absences, ymd(2020, 1, 1), ymd(2020, 3, 31), QStringLiteral("Sick")), 4);
    EXPECT_EQ(countOccurrences(absences, ymd(2020, 1, 3), ymd(2020, 1, 8), QStringLiteral("Sick")), 2);
    // Only the linked absence ends on 9–10 Jan, so nothing counts.
    EXPECT_EQ(countOccurrences(absences, ymd(2020, 1, 9), ymd(2020, 1, 10), QStringLiteral("Sick")), 0);
    EXPECT_EQ(countOccurrences(absences, ymd(2020, 1, 1), ymd(2020, 12, 31), QStringLiteral("Holiday")), 1);
    // The type must match exactly, case included, so "sick" finds nothing.
    EXPECT_EQ(countOccurrences(absences, ymd(2020, 1, 1), ymd(2020, 12, 31), QStringLiteral("sick")), 0);
}

// Returns the most recent start of a plan year, at the given day and month, that falls on or
// before the absence start. In the 29 Feb case, 29 Feb 2021 rolls over to 1 Mar 2021, which is on
// or before 5 Mar.
TEST(GetPlanYearStart, YearStartingOnTheDayAndMonthThatContainsTheDate)
{
    struct Case {
        int day, month;
        QDate absenceStart;
        QDate expected;
    };
    const Case cases[] = {
        {1, 4, QDate(2020, 5, 10), QDate(2020, 4, 1)},   // month after
        {1, 4, QDate(2020, 4, 2), QDate(2020, 4, 1)},    // same month, day after
        {1, 4, QDate(2020, 4, 1), QDate(2020, 4, 1)},    // on the day
        {15, 4, QDate(2020, 4, 14), QDate(2019, 4, 15)}, // same month, day before
        {1, 4, QDate(2020, 3, 31), QDate(2019, 4, 1)},   // month before
        {1, 1, QDate(2020, 1, 1), QDate(2020, 1, 1)},
        {31, 12, QDate(2020, 12, 30), QDate(2019, 12, 31)},
        {29, 2, QDate(2021, 3, 5), QDate(2021, 3, 1)},   // 29 Feb of a common year rolls over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPlanYearStart(c.day, c.month, OADate::fromQDate(c.absenceStart)).toQDate(), c.expected)
            << c.day << "/" << c.month << " " << c.absenceStart.toString(Qt::ISODate).toStdString();
    }

    auto absence = std::make_shared<Recordset>();
    absence->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    // A recordset with no current row, or a null pointer, gives a zero date. Otherwise the current
    // row's Start_Date is used.
    EXPECT_TRUE(GetPlanYearStart(1, 4, absence).isZero()); // no current absence
    absence->appendFetchedRow({Value(ymd(2020, 3, 31))});
    absence->MoveFirst();
    EXPECT_EQ(GetPlanYearStart(1, 4, absence), ymd(2019, 4, 1));
    EXPECT_TRUE(GetPlanYearStart(1, 4, RecordsetPtr()).isZero());
}

// Each type name is passed as its own bound parameter, with one ? for each. An empty string or
// "ALL", in any case and padded with spaces, adds no Reason filter. Unquoted text, commas
// included, is one name. A quoted list is split, and '' becomes '.
TEST(GetAbsenceRecordsSQL, TypesAndDatesAreBoundNeverPasted)
{
    struct Case {
        const char* types;
        QStringList boundTypes;
    };
    const Case cases[] = {
        {"", {}},
        {"ALL", {}},
        {" all ", {}},
        {"Sick", {"Sick"}},
        {"Sick,Holiday", {"Sick,Holiday"}}, // unquoted text is one type
        {"'Sick'", {"Sick"}},
        {"'Sick','Holiday'", {"Sick", "Holiday"}},
        {"'Sick', 'Holiday'", {"Sick", "Holiday"}},
        {"'O''Brien leave'", {"O'Brien leave"}},
        {"x'); DROP TABLE DB_OSP_ABSENCE; --", {"x'); DROP TABLE DB_OSP_ABSENCE; --"}},
    };
    for (const Case& c : cases) {
        const SqlSelection q = GetAbsenceRecordsSQL(42, QString::fromUtf8(c.types));
        SCOPED_TRACE(c.types);
        QString expectedSql = QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?");
        if (!c.boundTypes.isEmpty()) {
            QStringList marks;
            for (int i = 0; i < c.boundTypes.size(); ++i)
                marks << QStringLiteral("?");
            expectedSql += QStringLiteral(" AND Reason IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        expectedSql += QStringLiteral(" ORDER BY Start_Date ASC, Ndx DESC");
        EXPECT_EQ(q.sql.toStdString(), expectedSql.toStdString());
        ASSERT_EQ(q.params.size(), 1 + c.boundTypes.size());
        EXPECT_EQ(q.params[0].toLong(), 42);
        for (int i = 0; i < c.boundTypes.size(); ++i)
            EXPECT_EQ(q.params[i + 1].toString().toStdString(), c.boundTypes[i].toStdString());
    }

    // The start limit is bound as the third parameter, with its time dropped: 43836.6 becomes 6
    // Jan 2020.
    const SqlSelection from = GetAbsenceRecordsSQL(42, QStringLiteral("Sick"), OADate(43836.6));
    EXPECT_EQ(from.sql.toStdString(),
              "SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Reason IN (?) AND Start_Date >= ? "
              "ORDER BY Start_Date ASC, Ndx DESC");
    ASSERT_EQ(from.params.size(), 3);
    EXPECT_EQ(from.params[2].toDate(), ymd(2020, 1, 6));
}

} // namespace
} // namespace osp::test
