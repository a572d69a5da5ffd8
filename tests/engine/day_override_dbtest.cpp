// A day of an absence set by hand: the hand-set values are written and kept
// through every later recalculation, an unticked override hands the value back
// to the calculation, and a day that cannot be found writes nothing.
#include "engine/day_override.h"
#include "engine/engine_fixture.h"

namespace osp::test {
namespace {

class DayOverrideTest : public EngineTest {
protected:
    // A Monday-to-Wednesday sickness on a plan with 20 days at full pay.
    qint32 threeDaySickness()
    {
        auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
        assign(plan, D(2020, 1, 1));
        return create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    }

    // The stored row of the absence's day.
    RecordsetPtr dayRow(qint32 absenceId, OADate day)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND Start_Date = ?"),
                                 {Value(int(absenceId)), Value(day)});
    }

    double takenAtFullPay(qint32 absenceId)
    {
        return absence(absenceId)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble();
    }

    long flag(const RecordsetPtr& row, const char* name) { return row->value(QString::fromLatin1(name)).toLong(); }
};

TEST_P(DayOverrideTest, HandSetHoursAndCostAreWrittenAndSurviveALaterRecalculation)
{
    const qint32 id = threeDaySickness();
    DayOverrideEntry entry;
    entry.overrideHours = true;
    entry.hours = 3.0;
    entry.overrideCost = true;
    entry.cost = Currency::fromTicks(123456); // 12.3456: money is never rounded through a double
    ASSERT_EQ(module_->SaveDayOverride(kEmployee, id, D(2020, 3, 3), entry), QString());

    // Lengthening the absence works every day out again.
    ASSERT_EQ(update(id, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 5))); }), QString());
    RecordsetPtr row = dayRow(id, D(2020, 3, 3));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Hours")).toDouble(), 3.0);
    EXPECT_NE(flag(row, "Hours_Overriden"), 0);
    EXPECT_EQ(row->value(QStringLiteral("Cost")).toCurrency(), Currency::fromTicks(123456));
    EXPECT_NE(flag(row, "Cost_Overriden"), 0);
    // The day beside it is the calculation's: 7.5 hours at 10 an hour.
    RecordsetPtr next = dayRow(id, D(2020, 3, 4));
    EXPECT_DOUBLE_EQ(next->value(QStringLiteral("Hours")).toDouble(), 7.5);
    EXPECT_EQ(next->value(QStringLiteral("Cost")).toCurrency(), Currency::fromUnits(75));
    EXPECT_EQ(flag(next, "Hours_Overriden"), 0);
}

TEST_P(DayOverrideTest, AWorkingDaySetAsNotWorkingIsNotTakenFromTheEntitlement)
{
    const qint32 id = threeDaySickness();
    ASSERT_DOUBLE_EQ(takenAtFullPay(id), 3.0);
    DayOverrideEntry entry;
    entry.overrideWorkingDay = true;
    entry.workingDay = false;
    ASSERT_EQ(module_->SaveDayOverride(kEmployee, id, D(2020, 3, 3), entry), QString());
    EXPECT_DOUBLE_EQ(takenAtFullPay(id), 2.0);
    RecordsetPtr row = dayRow(id, D(2020, 3, 3));
    EXPECT_EQ(flag(row, "Working_Day"), 0);
    EXPECT_EQ(flag(row, "OSP_Pay_Type"), 4);
}

TEST_P(DayOverrideTest, UntickingAnOverrideHandsTheDayBackToTheCalculation)
{
    const qint32 id = threeDaySickness();
    DayOverrideEntry excluded;
    excluded.overrideExcludedDay = true;
    excluded.excludedDay = true;
    ASSERT_EQ(module_->SaveDayOverride(kEmployee, id, D(2020, 3, 3), excluded), QString());
    EXPECT_EQ(flag(dayRow(id, D(2020, 3, 3)), "Excluded_Day"), 1);
    EXPECT_DOUBLE_EQ(takenAtFullPay(id), 2.0);

    // The box still says "Excluded Day" but its override is off: the day is paid again.
    DayOverrideEntry unticked = excluded;
    unticked.overrideExcludedDay = false;
    ASSERT_EQ(module_->SaveDayOverride(kEmployee, id, D(2020, 3, 3), unticked), QString());
    RecordsetPtr row = dayRow(id, D(2020, 3, 3));
    EXPECT_EQ(flag(row, "Excluded_Day"), 0);
    EXPECT_EQ(flag(row, "ExcludedDay_Overriden"), 0);
    EXPECT_DOUBLE_EQ(takenAtFullPay(id), 3.0);
}

TEST_P(DayOverrideTest, ADayThatCannotBeFoundWritesNothing)
{
    const qint32 id = threeDaySickness();
    DayOverrideEntry entry;
    entry.overrideHours = true;
    entry.hours = 1.0;
    struct Case {
        const char* what;
        qint32 absenceId;
        OADate day;
        double hours;
    };
    const Case cases[] = {
        {"a day before the absence", id, D(2020, 3, 1), 1.0},
        {"a day after the absence", id, D(2020, 3, 5), 1.0},
        {"an absence that is not there", id + 100, D(2020, 3, 3), 1.0},
        {"more hours than a day has", id, D(2020, 3, 3), 25.0},
        {"negative hours", id, D(2020, 3, 3), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry.hours = c.hours;
        EXPECT_NE(module_->SaveDayOverride(kEmployee, c.absenceId, c.day, entry), QString());
        RecordsetPtr rows = days(id);
        ASSERT_EQ(rows->RecordCount(), 3);
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
            EXPECT_EQ(flag(rows, "Hours_Overriden"), 0);
            EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Hours")).toDouble(), 7.5);
        }
    }
}

OSP_INSTANTIATE_DB_TESTS(DayOverrideTest);

} // namespace
} // namespace osp::test
