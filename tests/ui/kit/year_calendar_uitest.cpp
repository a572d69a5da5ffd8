/*
 * Tests YearCalendar: named styles and captions, tool tips, mouse and keyboard selection, changes
 * of year and first month, the number of months shown and painting onto any QPainter. Colour
 * checks read pixels from grab() or a painted image, so they test what is drawn and not only what
 * is stored. A day is found through dayRect, which gives calendar coordinates. The hit helper then
 * finds the child widget under that point and maps the point into the child's coordinates before
 * any mouse or help event is sent.
 */
#include "ui/kit/year_calendar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

class YearCalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A known size and year, so every 2024 date has a cell rectangle.
        calendar.resize(900, 640);
        calendar.setYear(2024);
        calendar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    }

    // The colour drawn near the corner of a day's cell (clear of its caption).
    QColor colourOf(const QDate& date)
    {
        const QRect cell = calendar.dayRect(date);
        // grab() paints the widget at call time, so each call shows the latest styles.
        const QImage shot = calendar.grab().toImage();
        return shot.pixelColor(cell.topLeft() + QPoint(3, 3));
    }

    // Mouse events go to the painted months under the point, as a real click does.
    struct Hit {
        QWidget* widget;
        QPoint pos;
    };
    // Returns the child under the centre of the day's cell, with the point in that child's
    // coordinates.
    Hit hit(const QDate& date)
    {
        const QPoint at = calendar.dayRect(date).center();
        QWidget* target = calendar.childAt(at);
        EXPECT_NE(target, nullptr);
        return {target, target->mapFrom(&calendar, at)};
    }
    void click(const QDate& date)
    {
        const Hit h = hit(date);
        QTest::mouseClick(h.widget, Qt::LeftButton, {}, h.pos);
    }

    YearCalendar calendar;
};

TEST_F(YearCalendarTest, NamedStylesColourTheirDaysAndCanBeCleared)
{
    const QDate sick(2024, 3, 12);
    const QDate other(2024, 3, 13);
    // The fourth member is the style's caption (see "BH" below); an empty one leaves the day
    // number shown.
    calendar.defineStyle(QStringLiteral("FullPay"), {QColor(0xC0, 0xFF, 0xC0), QColor(Qt::black), false, {}});
    calendar.defineStyle(QStringLiteral("Sick"), {QColor(0xFF, 0, 0), QColor(Qt::white), true, {}});
    calendar.setDayStyle(sick, QStringLiteral("Sick"));
    calendar.setDayStyle(other, QStringLiteral("FullPay"));

    EXPECT_EQ(calendar.dayStyle(sick), QStringLiteral("Sick"));
    // Pixels come back exactly as defined, so colours are compared for equality.
    EXPECT_EQ(colourOf(sick), QColor(0xFF, 0, 0));
    EXPECT_EQ(colourOf(other), QColor(0xC0, 0xFF, 0xC0));

    // Redefining a style recolours every day that carries it.
    calendar.defineStyle(QStringLiteral("Sick"), {QColor(0, 0, 0xFF), QColor(Qt::white), false, {}});
    EXPECT_EQ(colourOf(sick), QColor(0, 0, 0xFF));

    // An empty style name takes the style off the day.
    calendar.setDayStyle(sick, QString());
    EXPECT_EQ(calendar.dayStyle(sick), QString());
    EXPECT_NE(colourOf(sick), QColor(0, 0, 0xFF));
    // Only days still carrying a style are listed, so after the sick day is cleared only the other
    // one remains.
    EXPECT_EQ(calendar.markedDays(), QList<QDate>{other});
    calendar.clearAllDays();
    EXPECT_TRUE(calendar.markedDays().isEmpty());
}

TEST_F(YearCalendarTest, CaptionsToolTipsAndCaptionStylesPerDay)
{
    const QDate half(2024, 5, 12);
    calendar.defineCaptionStyle(QStringLiteral("CaptionRed"), QColor(0xFF, 0, 0));
    calendar.defineStyle(QStringLiteral("Bank"), {QColor(0xFF, 0x80, 0), QColor(Qt::black), false, QStringLiteral("BH")});
    calendar.setDayCaption(half, QStringLiteral("12 *"));
    calendar.setDayCaptionStyle(half, QStringLiteral("CaptionRed"));
    calendar.setDayToolTip(half, QStringLiteral("Sick at full pay"));
    calendar.setDayStyle(QDate(2024, 5, 27), QStringLiteral("Bank"));

    EXPECT_EQ(calendar.displayText(half), QStringLiteral("12 *"));
    // 27 May has no caption of its own, so its style's caption "BH" is shown.
    EXPECT_EQ(calendar.displayText(QDate(2024, 5, 27)), QStringLiteral("BH")) << "the style's caption stands in";
    // A day with neither caption nor style shows its day number.
    EXPECT_EQ(calendar.displayText(QDate(2024, 5, 28)), QStringLiteral("28"));
    EXPECT_EQ(calendar.dayCaptionStyle(half), QStringLiteral("CaptionRed"));
    EXPECT_EQ(calendar.dayToolTip(half), QStringLiteral("Sick at full pay"));

    // The caption is drawn in the caption style's colour.
    const QImage cell = calendar.grab(calendar.dayRect(half)).toImage();
    // A pixel counts as red when red is above 200 and green below 80, which allows for
    // anti-aliased edges; the loops stop at the first one.
    bool sawRed = false;
    for (int y = 0; y < cell.height() && !sawRed; ++y)
        for (int x = 0; x < cell.width() && !sawRed; ++x)
            sawRed = cell.pixelColor(x, y).red() > 200 && cell.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(sawRed);

    // Hovering the day shows its tip; a day without one shows none.
    const Hit over = hit(half);
    // A tool-tip event carries both the local point and the global point; sendEvent delivers it at
    // once.
    QHelpEvent help(QEvent::ToolTip, over.pos, over.widget->mapToGlobal(over.pos));
    QApplication::sendEvent(over.widget, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Sick at full pay"));
    const Hit plain = hit(QDate(2024, 5, 28));
    QHelpEvent none(QEvent::ToolTip, plain.pos, plain.widget->mapToGlobal(plain.pos));
    QApplication::sendEvent(plain.widget, &none);
    // Unaccepted means the calendar had no tip to show for that day.
    EXPECT_FALSE(none.isAccepted()) << "no tip to show for a plain day";

    // Clearing a day drops caption, caption style and tool tip together.
    calendar.clearDay(half);
    // With its caption gone, the day shows its number again.
    EXPECT_EQ(calendar.displayText(half), QStringLiteral("12"));
    EXPECT_EQ(calendar.dayToolTip(half), QString());
}

TEST_F(YearCalendarTest, ClicksAndDoubleClicksCarryTheDate)
{
    QSignalSpy pressed(&calendar, &YearCalendar::dayPressed);
    QSignalSpy clicked(&calendar, &YearCalendar::dayClicked);
    QSignalSpy doubled(&calendar, &YearCalendar::dayDoubleClicked);
    QSignalSpy selected(&calendar, &YearCalendar::selectionChanged);

    const QDate day(2024, 7, 18);
    // One click gives one press, one click and one selection change, each carrying the date.
    click(day);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), day);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(calendar.selectedDate(), day);
    EXPECT_EQ(selected.count(), 1);

    const Hit twice = hit(QDate(2024, 11, 30));
    // The double click lands on a different day, and the test expects it to carry that day's date.
    QTest::mouseDClick(twice.widget, Qt::LeftButton, {}, twice.pos);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).toDate(), QDate(2024, 11, 30));

    // A press on one day and a release on another is no click.
    const int clicks = clicked.count();
    const Hit from = hit(QDate(2024, 1, 8));
    const Hit to = hit(QDate(2024, 1, 9));
    // The press and the release go to the widgets under two different days.
    QTest::mousePress(from.widget, Qt::LeftButton, {}, from.pos);
    QTest::mouseRelease(to.widget, Qt::LeftButton, {}, to.pos);
    EXPECT_EQ(clicked.count(), clicks);

    // Between the months (or on a title) nothing is hit.
    EXPECT_FALSE(calendar.dateAt(QPoint(1, 1)).isValid());
}

TEST_F(YearCalendarTest, YearChangesByButtonsAndBySelectingAnotherYear)
{
    QSignalSpy years(&calendar, &YearCalendar::yearChanged);
    calendar.defineStyle(QStringLiteral("Sick"), {QColor(0xFF, 0, 0), QColor(Qt::white), false, {}});
    // The style is set on a 2025 date while 2024 is on show.
    calendar.setDayStyle(QDate(2025, 2, 3), QStringLiteral("Sick"));

    // Selecting a date in another year switches the year and sends yearChanged once, with 2025.
    calendar.setSelectedDate(QDate(2025, 2, 3));
    ASSERT_EQ(years.count(), 1);
    EXPECT_EQ(years.at(0).at(0).toInt(), 2025);
    EXPECT_EQ(calendar.year(), 2025);
    EXPECT_EQ(colourOf(QDate(2025, 2, 3)), QColor(0xFF, 0, 0)) << "marks outlive a change of year";

    calendar.setYear(2025);
    EXPECT_EQ(years.count(), 1) << "the same year is no change";

    // A rolling year: April to March, and a March date belongs to the span starting the year before.
    calendar.setFirstMonth(4);
    // With April first, the year shown starts in April 2024 and ends in March 2025, so 10 March
    // 2025 is in the 2024 span.
    calendar.setSelectedDate(QDate(2025, 3, 10));
    EXPECT_EQ(calendar.year(), 2024);
    EXPECT_TRUE(calendar.dayRect(QDate(2025, 3, 10)).isValid());
    // 1 April 2025 starts the next span, so it has no cell.
    EXPECT_FALSE(calendar.dayRect(QDate(2025, 4, 1)).isValid());

    // A first month that is no month (a plan not found) shows January.
    calendar.setFirstMonth(0);
    EXPECT_EQ(calendar.firstMonth(), 1);
}

TEST_F(YearCalendarTest, ArrowKeysMoveTheSelectionAcrossTheYearEnd)
{
    QSignalSpy years(&calendar, &YearCalendar::yearChanged);
    QSignalSpy clicked(&calendar, &YearCalendar::dayClicked);
    // The arrow keys go to the focus proxy, the grid that takes keyboard input.
    calendar.setSelectedDate(QDate(2024, 12, 30));
    QWidget* grid = calendar.focusProxy();
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);
    // Right moves one day and stays in 2024, so no year change.
    EXPECT_EQ(calendar.selectedDate(), QDate(2024, 12, 31));
    EXPECT_EQ(years.count(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    // Down moves seven days, from 31 December 2024 to 7 January 2025, and that carries the
    // calendar into 2025.
    EXPECT_EQ(calendar.selectedDate(), QDate(2025, 1, 7));
    EXPECT_EQ(calendar.year(), 2025);
    EXPECT_EQ(years.count(), 1);
    // Return sends dayClicked for the selected date, as a mouse click does.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2025, 1, 7));
}

TEST_F(YearCalendarTest, ChosenNumberOfMonthsAndPrinting)
{
    // Six months from July show July to December 2024, so 31 December has a cell and 1 January
    // 2025 does not.
    calendar.setMonthCount(6);
    calendar.setFirstMonth(7);
    EXPECT_TRUE(calendar.dayRect(QDate(2024, 12, 31)).isValid());
    EXPECT_FALSE(calendar.dayRect(QDate(2025, 1, 1)).isValid());

    calendar.defineStyle(QStringLiteral("Holiday"), {QColor(0, 0, 0xFF), QColor(Qt::white), false, {}});
    calendar.setDayStyle(QDate(2024, 8, 5), QStringLiteral("Holiday"));
    // A page larger than the widget, painted directly with paintCalendar rather than grabbed.
    QImage page(1200, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    calendar.paintCalendar(painter, page.rect());
    painter.end();
    int blue = 0;
    // Every second pixel in each direction is sampled, a quarter of the page, and exact blue
    // pixels are counted.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            blue += page.pixelColor(x, y) == QColor(0, 0, 0xFF);
    EXPECT_GT(blue, 20) << "the styled day is on the printed page";
}

} // namespace
} // namespace osp::ui
