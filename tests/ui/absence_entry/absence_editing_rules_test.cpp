/*
 * Unit tests for the screen-free editing rules of absence entry: copying an absence row to
 * continue it, the long-absence question, plan-year boundaries, half-day and time checks, the
 * invalid-start message and the worked AM/PM ticks. Each rule is a free function that the tests
 * call directly with dates built by d and, where needed, a one-row recordset, so no database or
 * widget is involved.
 */
#include "ui/absence_entry/absence_editing_rules.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

// An absence row as the screen reads it: the key first, then some values and totals.
RecordsetPtr absenceRow()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long);
    for (const char* name : {"Master_Id", "Reason", "Notes", "UpdState", "End_Reason", "Half_Day_Start", "Half_Day_End",
                             "Total_Taken_At_FullPay", "Total_Working_Days_Lost", "Full_Pay"})
        rs->appendField(QString::fromLatin1(name), ValueType::String);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("End_Date"), ValueType::Date);
    rs->AddNew();
    // The source row fills every field that the copy must either clear or carry over, so each
    // assertion below can tell a cleared value from a copied one.
    const std::pair<const char*, Value> values[] = {
        {"Ndx", Value(40)},          {"Master_Id", Value(7)},           {"Reason", Value("Sick")},
        {"Notes", Value("flu")},     {"UpdState", Value("U")},          {"End_Reason", Value("Returned")},
        {"Half_Day_Start", Value(1)}, {"Half_Day_End", Value(1)},       {"Total_Taken_At_FullPay", Value(12.5)},
        {"Total_Working_Days_Lost", Value(3)}, {"Full_Pay", Value(1)}, {"Start_Date", Value(d(2024, 3, 25))},
        {"End_Date", Value(d(2024, 3, 31))}};
    for (const auto& [name, value] : values)
        rs->setValue(QString::fromLatin1(name), value);
    rs->Update();
    return rs;
}

TEST(CopyAbsenceFields, ContinuesTheAbsenceWithoutKeyTotalsEndOrHalfDays)
{
    RecordsetPtr rs = absenceRow();
    // The new start comes in as short-date text, the way the screen passes it.
    CopyAbsenceFields(*rs, formatShortDate(d(2024, 4, 1)));

    // The copy is appended as a second row and becomes the current row, so the reads that follow
    // see the copy.
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->value(QStringLiteral("Ndx")).isEmptyOrNull());
    EXPECT_EQ(rs->value(QStringLiteral("Start_Date")).toDate(), d(2024, 4, 1));
    EXPECT_TRUE(rs->value(QStringLiteral("End_Date")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("UpdState")).toString(), QStringLiteral("I"));
    EXPECT_EQ(rs->value(QStringLiteral("End_Reason")).toString(), QString());
    EXPECT_EQ(rs->value(QStringLiteral("Half_Day_Start")).toLong(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("Half_Day_End")).toLong(), 0);
    EXPECT_TRUE(rs->value(QStringLiteral("Total_Taken_At_FullPay")).isEmptyOrNull());
    EXPECT_TRUE(rs->value(QStringLiteral("Total_Working_Days_Lost")).isEmptyOrNull());
    // What the absence is about goes with it.
    EXPECT_EQ(rs->value(QStringLiteral("Reason")).toString(), QStringLiteral("Sick"));
    EXPECT_EQ(rs->value(QStringLiteral("Notes")).toString(), QStringLiteral("flu"));
    EXPECT_EQ(rs->value(QStringLiteral("Full_Pay")).toLong(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Master_Id")).toLong(), 7);

    // The copied row is committed in memory; the source is untouched.
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    rs->MoveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Ndx")).toLong(), 40);
    EXPECT_EQ(rs->value(QStringLiteral("Half_Day_Start")).toLong(), 1);

    RecordsetPtr noStart = absenceRow();
    // Text that is not a date leaves the copy's Start_Date null instead of failing.
    CopyAbsenceFields(*noStart, QStringLiteral("no date"));
    EXPECT_TRUE(noStart->value(QStringLiteral("Start_Date")).isNull());
}

TEST(AbsenceSaveRules, LongAbsenceQuestionFrom50DaysOn)
{
    struct Case {
        OADate start, end;
        bool asks;
    };
    // The count is the difference between end and start: 1 January to 19 February is 30 + 19 = 49,
    // so the question starts at the 20th. A same-day absence and an absence with no end never ask.
    const Case cases[] = {
        {d(2024, 1, 1), d(2024, 2, 19), false}, // 49 days from start to end
        {d(2024, 1, 1), d(2024, 2, 20), true},  // 50
        {d(2024, 1, 1), d(2024, 1, 1), false},
        {d(2024, 1, 1), OADate(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asksLongAbsenceQuestion(c.start, c.end), c.asks) << formatShortDate(c.end).toStdString();
    EXPECT_EQ(longAbsenceQuestion(50),
              QStringLiteral("The absence you have entered covers 50 days and will take some time to calculate.\r\r"
                             "Are you sure you want to continue?"));
}

TEST(AbsenceSaveRules, PlanYearEndOfANewYearPlan)
{
    struct Case {
        OADate start, end;
        OADate nextYear;
        bool crosses;
    };
    // A plan year starting 1 April.
    const Case cases[] = {
        {d(2024, 3, 30), d(2024, 4, 2), d(2024, 4, 1), true},
        {d(2024, 3, 30), d(2024, 3, 31), d(2024, 4, 1), false},
        {d(2024, 4, 1), d(2025, 3, 31), d(2025, 4, 1), false}, // starts on the boundary: the next one counts
        {d(2024, 4, 2), d(2025, 4, 1), d(2025, 4, 1), true},
    };
    // A start on the boundary itself moves the next start on a full year. An end on or after the
    // next start counts as crossing, so an absence ending on 1 April 2025 crosses.
    for (const Case& c : cases) {
        EXPECT_EQ(nextPlanYearStart(c.start, 4, 1), c.nextYear) << formatShortDate(c.start).toStdString();
        EXPECT_EQ(crossesPlanYearEnd(c.start, c.end, 4, 1), c.crosses) << formatShortDate(c.end).toStdString();
    }
}

TEST(AbsenceSaveRules, SingleDayHalfDaysTimesAndTheMissingEmployee)
{
    EXPECT_TRUE(bothHalvesOfOneDay(d(2024, 5, 1), d(2024, 5, 1), true, true));
    EXPECT_FALSE(bothHalvesOfOneDay(d(2024, 5, 1), d(2024, 5, 2), true, true));
    EXPECT_FALSE(bothHalvesOfOneDay(d(2024, 5, 1), d(2024, 5, 1), true, false));

    struct TimeCase {
        bool shown;
        const char* start;
        const char* end;
        bool ok;
    };
    // Start and end must be strictly in order, except that 00:00 to 00:00 is accepted, an empty
    // start passes, and no check is made while the times are hidden.
    const TimeCase times[] = {
        {true, "09:00", "17:00", true}, {true, "17:00", "09:00", false}, {true, "09:00", "09:00", false},
        {true, "00:00", "00:00", true}, {true, "", "09:00", true},        {false, "17:00", "09:00", true},
    };
    for (const TimeCase& t : times)
        EXPECT_EQ(timesInOrder(t.shown, QString::fromLatin1(t.start), QString::fromLatin1(t.end)), t.ok)
            << t.start << "-" << t.end;
    // A time is stored as a date-time on 1 January 1900, and an empty time is stored as null.
    EXPECT_TRUE(timeColumnValue(QString()).isNull());
    const Value nine = timeColumnValue(QStringLiteral("09:30"));
    EXPECT_EQ(nine.toDate().dateOnly(), d(1900, 1, 1));
    EXPECT_EQ(formatHoursMinutes(nine.toDate()), QStringLiteral("09:30"));

    // Without a known employee the title is generic. With one, the names are put in front of the
    // title and the text gives the earliest allowed date in dd Mon yyyy form.
    const InvalidStartMessage unknown = invalidStartMessage(false, QString(), QString(), OADate());
    EXPECT_EQ(unknown.title, QStringLiteral("Invalid Start Date"));
    const InvalidStartMessage later = invalidStartMessage(true, QStringLiteral("Ann"), QStringLiteral("Smith"), d(2024, 2, 5));
    EXPECT_EQ(later.title, QStringLiteral("Ann Smith - Invalid Start Date"));
    EXPECT_EQ(later.text, QStringLiteral("Ann Smith was not an employee at the absence start date specified.\r\r"
                                         "Please assign a date on or after 05 Feb 2024 for this employee."));
}

TEST(AbsenceEditRules, WorkedAmAndPmAreNeverBothChosen)
{
    struct Case {
        HalfDayTicks before;
        bool pmClicked;
        HalfDayTicks after;
    };
    // In each tick pair, start means the morning is off and end means the afternoon is off.
    // Clicking the option already chosen clears both ticks, and clicking when both are ticked
    // keeps only the clicked side.
    const Case cases[] = {
        {{false, false}, true, {true, false}},  // Worked PM: the morning off
        {{false, false}, false, {false, true}}, // Worked AM: the afternoon off
        {{true, false}, false, {false, true}},  // switching
        {{true, false}, true, {false, false}},  // the chosen one again clears both
        {{false, true}, false, {false, false}},
        {{true, true}, true, {true, false}},
    };
    for (const Case& c : cases) {
        const HalfDayTicks after = workedOptionClicked(c.before, c.pmClicked);
        EXPECT_EQ(after, c.after) << c.before.start << c.before.end << c.pmClicked;
        // Whatever the ticks become, the options offered for a one-day absence never show Worked
        // AM and Worked PM together.
        const WorkedHalfOptions shown = workedHalfOptions(d(2024, 5, 1), d(2024, 5, 1), after);
        EXPECT_FALSE(shown.workedAm && shown.workedPm);
    }
}

} // namespace
} // namespace osp::ui
