/*
 * Checks the rules behind the screen kit without showing a widget: reading and normalising typed
 * dates, the months and week grid of a calendar span, which navigator buttons are enabled or
 * visible, position text, and how absences are laid into time-line lanes on an axis. Most tests
 * are tables of cases run in a loop, with the input or position streamed into each failure
 * message. A local absences helper builds record sets with the same four fields as the kit rows
 * but does not move the cursor itself.
 */
#include "data/recordset.h"
#include "ui/kit/calendar_span.h"
#include "ui/kit/date_text.h"
#include "ui/kit/navigator_rules.h"
#include "ui/kit/time_line_layout.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST(TypedDate, NormalisesDotsAndDigitRuns)
{
    // Six digits become dd/mm/yy and eight become dd/mm/yyyy, dots turn into slashes and outer
    // spaces are trimmed, while seven or ten digits and text with words are left as typed.
    const struct {
        const char* typed;
        const char* normalised;
    } cases[] = {
        {"010320", "01/03/20"},     {"01032020", "01/03/2020"}, {"01.03.2020", "01/03/2020"},
        {"1.3.20", "1/3/20"},       {"0103202", "0103202"},     {"0103202020", "0103202020"},
        {"5 Mar 2020", "5 Mar 2020"}, {" 010320 ", "01/03/20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normaliseTypedDate(QString::fromLatin1(c.typed)), QString::fromLatin1(c.normalised)) << c.typed;
}

TEST(TypedDate, ReadsTheTypedFormsAndRefusesTheRest)
{
    // Two-digit years split at 30, so 29 reads as 2029 and 30 as 1930. Impossible days such as 29
    // February 2023 or 31 April are refused, as are any time part, blank input and years below
    // 100.
    const struct {
        const char* typed;
        QDate expected; // invalid: refused
    } cases[] = {
        {"010320", d(2020, 3, 1)},
        {"01032020", d(2020, 3, 1)},
        {"01.03.2020", d(2020, 3, 1)},
        {"1/3/2020", d(2020, 3, 1)},
        {"31/12/29", d(2029, 12, 31)}, // two-digit years below 30 are this century
        {"01/01/30", d(1930, 1, 1)},
        {"05 Mar 2020", d(2020, 3, 5)},
        {"5 March 2020", d(2020, 3, 5)},
        {"2020-03-05", d(2020, 3, 5)},
        {"29/02/2024", d(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"310420", QDate()},   // 31 April
        {"13/13/2020", QDate()},
        {"0103202", QDate()},  // seven digits are not a date
        {"tomorrow", QDate()},
        {"09:30", QDate()},    // a time is no date
        {"05/03/2020 10:00", QDate()},
        {"", QDate()},
        {"   ", QDate()},
        {"01/01/0099", QDate()}, // before the year 100
    };
    for (const auto& c : cases) {
        // The date starts at a known value so that a refused read can be shown to leave it
        // untouched.
        OADate read(12345.0);
        const bool ok = readTypedDate(QString::fromLatin1(c.typed), &read);
        EXPECT_EQ(ok, c.expected.isValid()) << c.typed;
        if (c.expected.isValid())
            EXPECT_EQ(read.toQDate(), c.expected) << c.typed;
        else
            EXPECT_EQ(read, OADate(12345.0)) << c.typed << ": a refusal leaves the date alone";
    }
}

TEST(TypedDate, TodayKeyOnlyInAnEmptyBoxAndBoxText)
{
    // The today key is t in either case, and it counts only while the box is still empty.
    EXPECT_TRUE(isTodayKey(QString(), QStringLiteral("t")));
    EXPECT_TRUE(isTodayKey(QString(), QStringLiteral("T")));
    EXPECT_FALSE(isTodayKey(QStringLiteral("1"), QStringLiteral("t")));
    EXPECT_FALSE(isTodayKey(QString(), QStringLiteral("y")));
    EXPECT_EQ(dateBoxText(OADate::fromQDate(d(2020, 3, 5))), QStringLiteral("05 Mar 2020"));
    EXPECT_EQ(dateBoxText(OADate()), QString());
}

TEST(CalendarSpan, MonthsRunIntoTheNextYear)
{
    // Arguments are first year, first month and month count: twelve months from April 2023 reach
    // March 2024, so index 8 is December and index 9 wraps to January of the next year.
    const CalendarSpan rolling(2023, 4, 12);
    EXPECT_EQ(rolling.monthAt(0), (CalendarMonth{2023, 4}));
    EXPECT_EQ(rolling.monthAt(8), (CalendarMonth{2023, 12}));
    EXPECT_EQ(rolling.monthAt(9), (CalendarMonth{2024, 1}));
    EXPECT_EQ(rolling.monthAt(11), (CalendarMonth{2024, 3}));
    EXPECT_EQ(rolling.firstDay(), d(2023, 4, 1));
    EXPECT_EQ(rolling.lastDay(), d(2024, 3, 31));
    EXPECT_EQ(rolling.indexOf(d(2024, 3, 31)), 11);
    EXPECT_EQ(rolling.indexOf(d(2023, 3, 31)), -1);
    EXPECT_EQ(rolling.indexOf(d(2024, 4, 1)), -1);

    const CalendarSpan six(2024, 1, 6);
    EXPECT_EQ(six.lastDay(), d(2024, 6, 30));
    EXPECT_FALSE(six.contains(d(2024, 7, 1)));

    // The year a span with that first month shows a date in.
    EXPECT_EQ(CalendarSpan::yearShowing(d(2024, 3, 10), 4), 2023);
    // With an April start, a March date belongs to the span that began the year before, while 1
    // April opens a span in its own year.
    EXPECT_EQ(CalendarSpan::yearShowing(d(2024, 4, 1), 4), 2024);
    EXPECT_EQ(CalendarSpan::yearShowing(d(2024, 12, 31), 1), 2024);
}

TEST(CalendarSpan, DaysSitInMondayFirstWeekRows)
{
    // 1 March 2024 was a Friday; 31 March a Sunday in the sixth row.
    EXPECT_EQ(monthGridCell(d(2024, 3, 1)), QPoint(4, 0));
    EXPECT_EQ(monthGridCell(d(2024, 3, 4)), QPoint(0, 1));
    EXPECT_EQ(monthGridCell(d(2024, 3, 31)), QPoint(6, 4));
    // 1 September 2024, a Sunday: the 30th lands in the sixth row.
    EXPECT_EQ(monthGridCell(d(2024, 9, 1)), QPoint(6, 0));
    // Sunday 1 September fills only the last cell of row 0, so the Mondays 2, 9, 16, 23 and 30
    // open rows 1 to 5, which puts the 30th at column 0 of row 5.
    EXPECT_EQ(monthGridCell(d(2024, 9, 30)), QPoint(0, 5));
}

// Builds an absence record set from rows given inline, with the same extra true argument on Ndx as
// the kit rows; it never calls MoveFirst, so each test places the cursor itself.
RecordsetPtr absences(const QList<QList<Value>>& rows)
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs->appendField(QStringLiteral("Reason"), ValueType::String);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("End_Date"), ValueType::Date);
    for (const auto& row : rows)
        rs->appendFetchedRow(std::vector<Value>(row.begin(), row.end()));
    return rs;
}

TEST(NavigatorRules, MovesFollowThePositionAndTheSwitches)
{
    using B = NavigatorButton;
    const PageOperations none;
    // Position is 1-based against the row count, and 0 means off the rows. First and Previous need
    // a row before, Next and Last need a row after, and from 0 every move is offered; forbidding
    // moves off the page or editing turns all four off.
    const struct {
        NavigatorSwitches switches;
        NavigatorPosition at;
        bool first, previous, next, last;
    } cases[] = {
        {{}, {1, 3}, false, false, true, true},
        {{}, {2, 3}, true, true, true, true},
        {{}, {3, 3}, true, true, false, false},
        {{}, {1, 1}, false, false, false, false},
        {{}, {0, 0}, false, false, false, false},
        {{}, {0, 3}, true, true, true, true}, // off the rows: every move leads back
        {{.allowMoveOffPage = false}, {2, 3}, false, false, false, false},
        {{.editing = true}, {2, 3}, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto on = [&](B b) { return navigatorButtonState(b, none, c.switches, c.at).enabled; };
        EXPECT_EQ(on(B::First), c.first) << c.at.position << "/" << c.at.count;
        EXPECT_EQ(on(B::Previous), c.previous) << c.at.position << "/" << c.at.count;
        EXPECT_EQ(on(B::Next), c.next) << c.at.position << "/" << c.at.count;
        EXPECT_EQ(on(B::Last), c.last) << c.at.position << "/" << c.at.count;
    }
}

TEST(NavigatorRules, PageOperationFlagsSwitchTheirButtonsOnly)
{
    using B = NavigatorButton;
    const NavigatorSwitches browsing;
    const NavigatorPosition at{2, 3};
    // The absence tab's flags, the plan tab's with an open plan, and all off.
    const struct {
        // Fields run open, add, copy, close, delete, and each button's enablement follows its own
        // flag.
        PageOperations ops;
        bool open, add, copy, close, remove;
    } cases[] = {
        {{false, true, true, false, true}, false, true, true, false, true},
        {{false, true, false, true, true}, false, true, false, true, true},
        {{true, true, false, false, true}, true, true, false, false, true},
        {{}, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto on = [&](B b) { return navigatorButtonState(b, c.ops, browsing, at).enabled; };
        EXPECT_EQ(on(B::Open), c.open);
        EXPECT_EQ(on(B::Add), c.add);
        EXPECT_EQ(on(B::Copy), c.copy);
        EXPECT_EQ(on(B::Close), c.close);
        EXPECT_EQ(on(B::Delete), c.remove);
        // Position 2 of 3 enables Next under every flag set here, which shows that the flags do
        // not touch moves.
        EXPECT_TRUE(on(B::Next)) << "page operations leave the moves alone";
    }
}

TEST(NavigatorRules, EditingOffersSaveAndCancelAndSwitchesHideButtons)
{
    using B = NavigatorButton;
    const NavigatorPosition at{1, 1};
    NavigatorSwitches s;
    // Save and Cancel need the editing switch. With it off, Grid is enabled; with it on, Grid is
    // disabled but Refresh stays enabled.
    EXPECT_FALSE(navigatorButtonState(B::Save, {}, s, at).enabled);
    EXPECT_FALSE(navigatorButtonState(B::Cancel, {}, s, at).enabled);
    EXPECT_TRUE(navigatorButtonState(B::Grid, {}, s, at).enabled);
    s.editing = true;
    EXPECT_TRUE(navigatorButtonState(B::Save, {}, s, at).enabled);
    EXPECT_TRUE(navigatorButtonState(B::Cancel, {}, s, at).enabled);
    EXPECT_FALSE(navigatorButtonState(B::Grid, {}, s, at).enabled);
    EXPECT_TRUE(navigatorButtonState(B::Refresh, {}, s, at).enabled) << "refresh is the way out of an edit";

    // Turning off grid, options or the time line hides Grid, Options and Today, but the TimeLine
    // button stays visible so that the time line can be turned back on.
    NavigatorSwitches hidden;
    hidden.grid = false;
    hidden.options = false;
    hidden.timeLineVisible = false;
    EXPECT_FALSE(navigatorButtonState(B::Grid, {}, hidden, at).visible);
    EXPECT_FALSE(navigatorButtonState(B::Options, {}, hidden, at).visible);
    EXPECT_FALSE(navigatorButtonState(B::Today, {}, hidden, at).visible);
    EXPECT_TRUE(navigatorButtonState(B::TimeLine, {}, hidden, at).visible) << "the time line can always come back";
}

TEST(NavigatorRules, PositionTextAndCaption)
{
    auto rs = absences({{1, "Sick", Value::date(QDate(2024, 1, 2)), Value::date(QDate(2024, 1, 3))},
                        {2, "Sick", Value::date(QDate(2024, 2, 2)), Value::null()},
                        {3, "Holiday", Value::date(QDate(2024, 3, 2)), Value::date(QDate(2024, 3, 9))}});
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(positionText(rs.get()), QStringLiteral("2/3"));
    EXPECT_EQ(positionCaption(positionText(rs.get())), QStringLiteral("2 of 3"));
    rs->MoveLast();
    // Moving past the last row leaves the cursor off the rows, shown as position 0; a null record
    // set gives 0/0.
    rs->MoveNext();
    EXPECT_EQ(positionText(rs.get()), QStringLiteral("0/3"));
    EXPECT_EQ(positionText(nullptr), QStringLiteral("0/0"));
}

TEST(TimeLineLayout, OverlapsTakeNewLanesAndOpenEndsRunToTheMark)
{
    const auto date = [](int y, int m, int day) { return Value::date(QDate(y, m, day)); };
    auto rs = absences({
        {1, "Sick", date(2024, 1, 10), date(2024, 1, 20)},
        {2, "Holiday", date(2024, 1, 15), date(2024, 1, 16)}, // overlaps 1
        {3, "Sick", date(2024, 1, 21), date(2024, 1, 21)},    // after 1: back on lane 0
        {4, "Other", Value::null(), Value::null()},            // no start: not drawn
        {5, "Sick", date(2024, 1, 20), Value::null()},         // open, overlaps 1 and 3
    });
    // Reverse key order shows that lanes come from start dates, not from the record set's order.
    rs->setSort(QStringLiteral("Ndx DESC")); // the layout orders by start itself
    const OADate mark = OADate::fromQDate(QDate(2024, 2, 1));
    // By start date the rows run 1 (10 Jan), 2 (15 Jan), 5 (20 Jan) and 3 (21 Jan), and row 4,
    // with no start, is dropped. Row 2 overlaps 1 and takes lane 1. Row 5 starts on 1's last day,
    // so lane 0 is still busy and it takes lane 1, free since 16 Jan. Row 3 starts after 1 ends
    // and goes back to lane 0.
    const auto items = layoutTimeLine(*rs, QStringLiteral("Reason"), QStringLiteral("Start_Date"),
                                      QStringLiteral("End_Date"), mark);
    ASSERT_EQ(items.size(), 4u);
    QList<QString> order;
    for (const auto& item : items)
        order << item.label + QString::number(item.lane);
    EXPECT_EQ(order, (QList<QString>{QStringLiteral("Sick0"), QStringLiteral("Holiday1"), QStringLiteral("Sick1"),
                                     QStringLiteral("Sick0")}));
    EXPECT_TRUE(items[2].openEnded);
    // Row 5 has no end, so it is marked open and its end is set to the mark, 1 February.
    EXPECT_EQ(items[2].end, mark);
    EXPECT_EQ(laneCount(items), 2);

    const TimeLineAxis axis = timeLineAxis(items, mark);
    // Here the axis runs from the first of the month before the earliest start to the last day of
    // the month after the mark, and xOf maps the axis's first day to 0 of the width given.
    EXPECT_EQ(axis.first.toQDate(), QDate(2023, 12, 1));
    EXPECT_EQ(axis.last.toQDate(), QDate(2024, 3, 31));
    EXPECT_DOUBLE_EQ(axis.xOf(axis.first, 100.0), 0.0);
    EXPECT_LT(axis.xOf(OADate::fromQDate(QDate(2024, 1, 10)), 100.0),
              axis.xOf(OADate::fromQDate(QDate(2024, 1, 21)), 100.0));
    EXPECT_EQ(rs->AbsolutePosition(), 1) << "laying out does not move the cursor";
}

} // namespace
} // namespace osp::ui
