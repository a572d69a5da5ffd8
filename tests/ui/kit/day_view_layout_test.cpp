/*
 * Tests for the day view's pure layout functions: checking a start and end pair, rounding minutes
 * to a zoom grain, and building the row times for a window at levels 1 to 4. They also cover
 * laying tasks onto rows with caption, marker and colour, and mapping a clicked row back to a
 * task. Times go from "HH:MM" strings to minutes through dayViewMinutes and back through
 * dayViewTimeText. A clsDayTasks collection, whose tasks have 1-based positions and optional keys,
 * feeds layoutDayTasks and clickedTaskPosition.
 */
#include "ui/kit/day_view_layout.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// Turns row minute values from dayViewRows into "HH:MM" text so that row lists compare as strings.
std::vector<QString> labels(const std::vector<int>& rows)
{
    std::vector<QString> out;
    for (int r : rows)
        out.push_back(dayViewTimeText(r));
    return out;
}

TEST(DayViewLayout, TimeCheckAcceptsOnlyFiveCharacterTimesInOrder)
{
    struct Case {
        const char* start;
        const char* end;
        bool ok;
    };
    // Only exact "HH:MM" text passes: a one-digit hour, a dot, a letter, minute 75 or a leading
    // space all fail. The end must come after the start, and nothing may run past 24:00.
    const Case cases[] = {
        {"09:00", "17:00", true},  {"00:00", "24:00", true},  {"9:00", "17:00", false}, {"09.00", "17:00", false},
        {"09:00", "09:00", false}, {"17:00", "09:00", false}, {"0a:00", "17:00", false}, {"09:75", "17:00", false},
        {"24:00", "24:30", false}, {" 9:00", "17:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidTimeSpan(QString::fromLatin1(c.start), QString::fromLatin1(c.end)), c.ok) << c.start << "-" << c.end;
}

TEST(DayViewLayout, NearestTimePointRoundsByTheGrainOfEachFilter)
{
    struct Case {
        const char* time;
        TimeFilterType filter;
        Direction direction;
        const char* expected;
    };
    using F = TimeFilterType;
    using D = Direction;
    // Down keeps a time already on the grain and otherwise drops to the grain below; Up moves to
    // the grain above. Up keeps an exact point on the hour. For half and quarter hours, an exact
    // point inside the hour still moves up: 07:30 goes to 08:00 and 07:15 to 07:30. A five-minute
    // 07:10 stays, and 23:58 rounds up to 24:00 (1440).
    const Case cases[] = {
        {"07:00", F::NearestHour, D::Up, "07:00"},          {"07:01", F::NearestHour, D::Up, "08:00"},
        {"07:59", F::NearestHour, D::Down, "07:00"},        {"07:29", F::NearestHalfHour, D::Down, "07:00"},
        {"07:30", F::NearestHalfHour, D::Down, "07:30"},    {"07:10", F::NearestHalfHour, D::Up, "07:30"},
        {"07:30", F::NearestHalfHour, D::Up, "08:00"},      {"07:00", F::NearestHalfHour, D::Up, "07:00"},
        {"07:44", F::NearestQuarterHour, D::Down, "07:30"}, {"07:45", F::NearestQuarterHour, D::Down, "07:45"},
        {"07:14", F::NearestQuarterHour, D::Up, "07:15"},   {"07:15", F::NearestQuarterHour, D::Up, "07:30"},
        {"07:45", F::NearestQuarterHour, D::Up, "08:00"},   {"07:12", F::NearestFiveMinutes, D::Down, "07:10"},
        {"07:12", F::NearestFiveMinutes, D::Up, "07:15"},   {"07:10", F::NearestFiveMinutes, D::Up, "07:10"},
        {"23:58", F::NearestFiveMinutes, D::Up, "24:00"},
    };
    for (const Case& c : cases) {
        const int minutes = dayViewMinutes(QString::fromLatin1(c.time));
        EXPECT_EQ(dayViewTimeText(nearestTimePoint(minutes, c.filter, c.direction)), QString::fromLatin1(c.expected))
            << c.time << " filter " << int(c.filter) << " direction " << int(c.direction);
    }
    // An unknown filter value answers 0, not a rounded time.
    EXPECT_EQ(nearestTimePoint(450, TimeFilterType(7), Direction::Up), 0);
}

TEST(DayViewLayout, EachZoomLevelShowsOneRowPerGrainOfTheRoundedWindow)
{
    struct Case {
        const char* start;
        const char* end;
        int level;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // Levels 1 to 4 step by 60, 30, 15 and 5 minutes. The start is rounded down, the end rounded
    // up and left out. So 07:00 to 21:00 (840 minutes) gives 14, 28, 56 and 168 rows, and 07:12 to
    // 07:58 at level 4 becomes ten rows from 07:10 to 07:55.
    const Case cases[] = {
        {"07:00", "21:00", 1, 14, "07:00", "20:00"}, {"07:00", "21:00", 2, 28, "07:00", "20:30"},
        {"07:00", "21:00", 3, 56, "07:00", "20:45"}, {"07:00", "21:00", 4, 168, "07:00", "20:55"},
        {"07:10", "20:50", 2, 28, "07:00", "20:30"}, {"07:10", "20:50", 1, 14, "07:00", "20:00"},
        {"07:12", "07:58", 4, 10, "07:10", "07:55"}, {"00:00", "24:00", 1, 24, "00:00", "23:00"},
    };
    for (const Case& c : cases) {
        const auto rows = labels(dayViewRows(QString::fromLatin1(c.start), QString::fromLatin1(c.end), c.level));
        ASSERT_EQ(rows.size(), c.count) << c.start << "-" << c.end << " level " << c.level;
        EXPECT_EQ(rows.front(), QString::fromLatin1(c.first));
        EXPECT_EQ(rows.back(), QString::fromLatin1(c.last));
    }
    // A level past 4 or an end before the start gives no rows.
    EXPECT_TRUE(dayViewRows(QStringLiteral("07:00"), QStringLiteral("21:00"), 5).empty());
    EXPECT_TRUE(dayViewRows(QStringLiteral("21:00"), QStringLiteral("07:00"), 1).empty());
}

TEST(DayViewLayout, TasksColourEveryRowTheyRunIntoAndCaptionTheirFirst)
{
    // Level 1 from 08:00 to 13:00 gives five hourly rows, the end being left out.
    const auto rows = dayViewRows(QStringLiteral("08:00"), QStringLiteral("13:00"), 1); // 08..12
    clsDayTasks tasks;
    // Colour 0 leaves the task on its type's default colour, as the 10:00 row shows.
    tasks.Add(QStringLiteral("09:00"), QStringLiteral("10:30"), TaskType::SessionTask, QStringLiteral("Work Session 1: 09:00 - 10:30"), 0, false);
    tasks.Add(QStringLiteral("09:15"), QStringLiteral("09:45"), TaskType::SessionBreak, QStringLiteral("Tea: 09:15 - 09:45"), 0, true);
    tasks.Add(QStringLiteral("11:00"), QStringLiteral("12:00"), TaskType::OverrideTask, QStringLiteral("Late"), 0x0000FF, false);
    // The one-digit hour makes this task fail the time check, so the layout skips it.
    tasks.Add(QStringLiteral("9:00"), QStringLiteral("12:00"), TaskType::OverrideTask, QStringLiteral("Bad"), 0, false);
    const auto cells = layoutDayTasks(rows, tasks);
    ASSERT_EQ(cells.size(), 5u);

    EXPECT_EQ(cells[0].colour, -1);
    EXPECT_TRUE(cells[0].tasks.empty());
    // Captions go only on the row where a task starts, led by four spaces, with two tasks starting
    // in one row joined by " | ". Row task lists hold 1-based positions.
    EXPECT_EQ(cells[1].text, QStringLiteral("    Work Session 1: 09:00 - 10:30 | Tea: 09:15 - 09:45"));
    EXPECT_EQ(cells[1].marker, DayViewMarker::SessionStart);
    // Where the session and its deducted break share the 09:00 row, the break's default 0xC0FFFF
    // is used. At 10:00 only the session runs on to 10:30, giving its default 0x80FFFF.
    EXPECT_EQ(cells[1].colour, 0xC0FFFF) << "a deducted break is paler than its session";
    EXPECT_EQ(cells[1].tasks, (std::vector<int>{1, 2}));
    EXPECT_EQ(cells[2].text, QString());
    EXPECT_EQ(cells[2].colour, 0x80FFFF);
    EXPECT_EQ(cells[2].tasks, (std::vector<int>{1}));
    EXPECT_EQ(cells[3].colour, 0x0000FF) << "a task's own colour wins";
    EXPECT_EQ(cells[3].tasks, (std::vector<int>{3}));
    EXPECT_TRUE(cells[4].tasks.empty()) << "a task ending on a row's start does not reach it; a bad one is skipped";
}

TEST(DayViewLayout, BreakStartingAloneTakesTheBreakMarker)
{
    // Half-hour rows 12:00 to 13:30. The lunch fills only the 12:30 row, coloured with the
    // DefaultBreak default for a break that is not deducted.
    const auto rows = dayViewRows(QStringLiteral("12:00"), QStringLiteral("14:00"), 2);
    clsDayTasks tasks;
    tasks.Add(QStringLiteral("12:30"), QStringLiteral("13:00"), TaskType::DefaultBreak, QStringLiteral("Lunch"), 0, false);
    const auto cells = layoutDayTasks(rows, tasks);
    EXPECT_EQ(cells[1].marker, DayViewMarker::BreakStart);
    EXPECT_EQ(cells[1].colour, 0xFFFF80);
    EXPECT_TRUE(cells[2].tasks.empty());
}

TEST(DayViewLayout, DefaultColoursFollowTypeAndDeduction)
{
    using T = TaskType;
    // Deduction turns the 0x80 parts of a break's colour into 0xC0 but leaves SessionTask
    // unchanged; an unknown type gives 0xFFFFFF.
    EXPECT_EQ(defaultTaskColour(T::SessionBreak, true), 0xC0FFFF);
    EXPECT_EQ(defaultTaskColour(T::SessionBreak, false), 0x80FFFF);
    EXPECT_EQ(defaultTaskColour(T::SessionTask, true), 0x80FFFF);
    EXPECT_EQ(defaultTaskColour(T::DefaultBreak, true), 0xFFFFC0);
    EXPECT_EQ(defaultTaskColour(T::DefaultTask, true), 0xFFFF80);
    EXPECT_EQ(defaultTaskColour(T::OverrideBreak, true), 0xC0FFC0);
    EXPECT_EQ(defaultTaskColour(T::OverrideBreak, false), 0x80FF80);
    EXPECT_EQ(defaultTaskColour(T::OverrideTask, false), 0x80FF80);
    EXPECT_EQ(defaultTaskColour(T(9), false), 0xFFFFFF);
}

TEST(DayViewLayout, AClickMeansTheSessionUnderItNotItsBreak)
{
    // Hourly rows from 08:00 to 17:00, so row n is the hour 8 + n.
    const auto rows = dayViewRows(QStringLiteral("08:00"), QStringLiteral("18:00"), 1);
    clsDayTasks tasks;
    tasks.Add(QStringLiteral("09:00"), QStringLiteral("12:00"), TaskType::OverrideTask, QStringLiteral("A"), 0, false);
    tasks.Add(QStringLiteral("12:00"), QStringLiteral("15:00"), TaskType::OverrideTask, QStringLiteral("B"), 0, false);
    tasks.Add(QStringLiteral("13:00"), QStringLiteral("14:00"), TaskType::OverrideBreak, QStringLiteral("Lunch"), 0, true);
    tasks.Add(QStringLiteral("16:00"), QStringLiteral("16:30"), TaskType::DefaultBreak, QStringLiteral("Tea"), 0, true);
    const auto cells = layoutDayTasks(rows, tasks);
    // Answers are 1-based task positions (A 1, B 2, Lunch 3, Tea 4), with 0 for an empty row or
    // one past the end. Row 4 goes to B because A ends on its start, and row 5 holds both B and
    // Lunch yet answers B.
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 0), 0); // 08:00, empty
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 3), 1); // 11:00
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 4), 2); // 12:00, the second block though it touches the first
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 5), 2); // 13:00, the break inside B
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 8), 4); // 16:00, a break alone
    EXPECT_EQ(clickedTaskPosition(cells, tasks, 99), 0);

    // A break maps to the same session type as a task of its family.
    EXPECT_EQ(sessionTypeOfTask(TaskType::SessionBreak), SessionType::Session);
    EXPECT_EQ(sessionTypeOfTask(TaskType::SessionTask), SessionType::Session);
    EXPECT_EQ(sessionTypeOfTask(TaskType::DefaultTask), SessionType::DefaultDay);
    EXPECT_EQ(sessionTypeOfTask(TaskType::OverrideBreak), SessionType::OverrideSession);
}

TEST(DayViewLayout, SplitMarksTheRowHoldingIt)
{
    // Half-hour rows from 07:00, so 13:00 is row (13 − 7) × 2 = 12.
    const auto rows = dayViewRows(QStringLiteral("07:00"), QStringLiteral("21:00"), 2);
    struct Case {
        int minutes;
        int row;
        bool onStart;
    };
    // 13:10 lies inside row 12 but not on its start. 0, 06:00 and 22:00 fall outside the 07:00 to
    // 21:00 window and mark no row (-1).
    const Case cases[] = {{13 * 60, 12, true}, {13 * 60 + 10, 12, false}, {0, -1, false}, {22 * 60, -1, false}, {6 * 60, -1, false}};
    for (const Case& c : cases) {
        const SplitMark mark = splitMark(rows, c.minutes);
        EXPECT_EQ(mark.row, c.row) << c.minutes;
        EXPECT_EQ(mark.onRowStart, c.onStart) << c.minutes;
    }
}

TEST(DayTasks, KeyedTasksAreFoundAndRemovedByKeyAndKeysStayUnique)
{
    clsDayTasks tasks;
    // The last argument is an optional key; a task added without one is reached by position.
    const DayTaskPtr a = tasks.Add(QStringLiteral("09:00"), QStringLiteral("12:00"), TaskType::SessionTask, QStringLiteral("A"), 0, false, QStringLiteral("s1"));
    const DayTaskPtr b = tasks.Add(QStringLiteral("13:00"), QStringLiteral("17:00"), TaskType::SessionTask, QStringLiteral("B"), 0, false);
    ASSERT_TRUE(a && b);
    // Keys match regardless of case, so "S1" clashes with "s1" and Add answers nullptr, adding
    // nothing.
    EXPECT_EQ(tasks.Add(QStringLiteral("10:00"), QStringLiteral("11:00"), TaskType::SessionBreak, QStringLiteral("C"), 0, false, QStringLiteral("S1")), nullptr);
    EXPECT_EQ(tasks.Count(), 2);
    EXPECT_EQ(tasks.Item(QStringLiteral("s1")), a);
    // Positions are 1-based, and b is the second task.
    EXPECT_EQ(tasks.PositionOf(b.get()), 2);
    EXPECT_TRUE(tasks.Remove(QStringLiteral("s1")));
    // A key already removed answers false.
    EXPECT_FALSE(tasks.Remove(QStringLiteral("s1")));
    // Removing a moves b up to position 1.
    EXPECT_EQ(tasks.Item(1), b);
}

} // namespace
} // namespace osp::ui
