/*
 * Widget tests for DayView that drive its real grid with mouse clicks, zoom buttons and screen
 * grabs. Each test starts from a shown 360 by 900 view whose taskClicked and emptyTimeClicked
 * signals are recorded in fixture fields. Most tests then fill a sample day through
 * fillPatternDay. Rows are found by time with rowOfTime over the view's current rows, so the same
 * checks hold at every zoom level. Colours are checked on the grabbed image.
 */
#include "ui/kit/day_view.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

class DayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(360, 900);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Signals are hooked up only once the window is exposed.
        connect();
    }

    void connect()
    {
        // Keeps the last clicked task and its session type, and counts clicks so that a test can
        // show none happened.
        QObject::connect(&view, &DayView::taskClicked, [this](const DayTaskPtr& task, SessionType type) {
            clicked = task;
            clickedType = type;
            ++taskClicks;
        });
        // emptyAt stays -1 until an empty task cell is clicked, then holds that row's time in
        // minutes.
        QObject::connect(&view, &DayView::emptyTimeClicked, [this](int minutes) { emptyAt = minutes; });
    }

    // A pattern day as the working pattern screen fills it.
    void fillPatternDay()
    {
        // The 07:00 to 21:00 day holds a full session, a deducted lunch inside it and an override
        // task after it, with the split at 13:00 (780 minutes).
        view.initialiseDayView(QStringLiteral("07:00"), QStringLiteral("21:00"));
        session = view.addTask(QStringLiteral("09:00"), QStringLiteral("17:00"), QStringLiteral("Work Session 1: 09:00 - 17:00"),
                               TaskType::SessionTask);
        lunch = view.addTask(QStringLiteral("12:30"), QStringLiteral("13:30"), QStringLiteral("Lunch: 12:30 - 13:30"),
                             TaskType::SessionBreak, true);
        late = view.addTask(QStringLiteral("18:00"), QStringLiteral("19:00"), QStringLiteral("Overtime"), TaskType::OverrideTask);
        view.setAMPMSplit(13 * 60);
        // The tests read cells and pixels only after refresh.
        view.refresh();
    }

    int rowOf(const char* time) const
    {
        // Maps a time to the row holding it at the current zoom; at level 1, 12:30 lands in the
        // 12:00 row.
        return rowOfTime(view.rows(), dayViewMinutes(QString::fromLatin1(time)));
    }

    void clickRow(int row)
    {
        QWidget* viewport = view.grid()->viewport();
        // taskCellRect is in view coordinates and is invalid for a row out of sight, hence the
        // check and the mapping into the viewport that takes the click.
        const QRect cell = view.taskCellRect(row);
        ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
        QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&view, cell.center()));
    }

    QColor shownColour(int row)
    {
        // Samples four pixels in from the cell's bottom-right corner, off the cell edge.
        const QImage shot = view.grab().toImage();
        return shot.pixelColor(view.taskCellRect(row).bottomRight() - QPoint(4, 4));
    }

    DayView view;
    DayTaskPtr session;
    DayTaskPtr lunch;
    DayTaskPtr late;
    DayTaskPtr clicked;
    SessionType clickedType = SessionType::DefaultDay;
    int taskClicks = 0;
    int emptyAt = -1;
};

TEST_F(DayViewTest, EachZoomLevelShowsItsRowsAndKeepsTheTasks)
{
    fillPatternDay();
    struct Step {
        int level;
        int rows;
        const char* last;
        const char* lunchRow;
    };
    // At level 1 the lunch lies in the 12:00 row; from level 2 on, 12:30 has a row of its own.
    const Step steps[] = {{1, 14, "20:00", "12:00"}, {2, 28, "20:30", "12:30"}, {3, 56, "20:45", "12:30"}, {4, 168, "20:55", "12:30"}};
    QSignalSpy zoomedIn(&view, &DayView::zoomedIn);
    for (const Step& s : steps) {
        if (s.level > 1)
            view.zoomInButton()->click();
        ASSERT_EQ(view.zoomLevel(), s.level);
        ASSERT_EQ(view.grid()->rowCount(), s.rows) << "level " << s.level;
        EXPECT_EQ(view.grid()->item(s.rows - 1, 0)->text(), QString::fromLatin1(s.last));
        EXPECT_EQ(view.dayTasks()->Count(), 3) << "zooming keeps the tasks";
        const int lunchRow = rowOf("12:30");
        EXPECT_EQ(view.grid()->item(lunchRow, 0)->text(), QString::fromLatin1(s.lunchRow));
        EXPECT_TRUE(view.grid()->item(lunchRow, 1)->text().contains(QStringLiteral("Lunch")));
    }
    // Three clicks take the view from level 1 to 4 with one signal each; at 4 the button is
    // disabled and zoomInOneLevel neither moves nor signals.
    EXPECT_EQ(zoomedIn.count(), 3);
    EXPECT_FALSE(view.zoomInButton()->isEnabled());
    view.zoomInOneLevel();
    EXPECT_EQ(view.zoomLevel(), 4) << "no level beyond 4";
    EXPECT_EQ(zoomedIn.count(), 3);

    QSignalSpy zoomedOut(&view, &DayView::zoomedOut);
    for (int i = 0; i < 3; ++i)
        view.zoomOutButton()->click();
    EXPECT_EQ(view.zoomLevel(), 1);
    EXPECT_EQ(view.grid()->rowCount(), 14);
    EXPECT_EQ(zoomedOut.count(), 3);
    // At level 1 the zoom-out button is disabled, like zoom-in at level 4.
    EXPECT_FALSE(view.zoomOutButton()->isEnabled());
    view.zoomOutOneLevel();
    EXPECT_EQ(zoomedOut.count(), 3) << "no level below 1";
}

TEST_F(DayViewTest, ClickingABlockReportsItsTaskAtEveryZoomLevel)
{
    fillPatternDay();
    for (int level = 1; level <= 4; ++level) {
        if (level > 1)
            view.zoomInOneLevel();
        struct Case {
            const char* time;
            DayTaskPtr task;
            SessionType type;
        };
        // The 12:30 row holds both the session and its lunch; a click there answers the session,
        // as clickedTaskPosition does.
        const Case cases[] = {
            {"09:00", session, SessionType::Session},
            {"12:30", session, SessionType::Session}, // the break stands for its session
            {"16:00", session, SessionType::Session},
            {"18:00", late, SessionType::OverrideSession},
        };
        for (const Case& c : cases) {
            clicked.reset();
            const int row = rowOf(c.time);
            // At level 4 the 168 rows overflow the view, so each row is scrolled into sight before
            // the click.
            view.grid()->scrollToItem(view.grid()->item(row, 1));
            clickRow(row);
            EXPECT_EQ(clicked, c.task) << c.time << " at level " << level;
            EXPECT_EQ(clickedType, c.type) << c.time << " at level " << level;
        }
    }
}

TEST_F(DayViewTest, ClickingEmptyTimeReportsTheTimeAndNoTask)
{
    fillPatternDay();
    view.zoomInOneLevel(); // half hours
    // At half hours, 07:30 comes before the session and holds no task, so the click reports 450
    // minutes.
    const int row = rowOf("07:30");
    clickRow(row);
    EXPECT_EQ(emptyAt, 7 * 60 + 30);
    EXPECT_EQ(taskClicks, 0);
    // The time column is no task cell.
    QWidget* viewport = view.grid()->viewport();
    // The 09:00 row holds the session, yet a click in its time cell reports no task.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&view, view.timeCellRect(rowOf("09:00")).center()));
    EXPECT_EQ(taskClicks, 0);
}

TEST_F(DayViewTest, BlocksAreColouredAndADeductedBreakIsPaler)
{
    fillPatternDay();
    view.zoomInOneLevel();
    // Layout colours show with red in the low byte: the session's 0x80FFFF appears as (FF, FF, 80)
    // and the deducted lunch's 0xC0FFFF at 13:00 as (FF, FF, C0). The override's 0x80FF80 appears
    // as (80, FF, 80), and an empty row shows the grid's base colour.
    EXPECT_EQ(shownColour(rowOf("10:00")), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(shownColour(rowOf("13:00")), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(shownColour(rowOf("18:30")), QColor(0x80, 0xFF, 0x80));
    EXPECT_EQ(shownColour(rowOf("08:00")), view.grid()->palette().color(QPalette::Base));
}

TEST_F(DayViewTest, SplitIsMarkedOnItsRowAndShownInItsBox)
{
    fillPatternDay();
    // The first QLineEdit child is the split box, which shows the split time.
    const QLineEdit* box = view.findChildren<QLineEdit*>().value(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("13:00"));
    EXPECT_EQ(view.splitRow(), rowOf("13:00"));
    // The marker is red, at the right of the time cell.
    const QRect cell = view.timeCellRect(view.splitRow());
    const QImage shot = view.grab().toImage();
    bool red = false;
    // Scans the ten pixel columns before the right edge of the split row's time cell for pure red.
    for (int x = cell.right() - 10; x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            red = red || shot.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);

    // A split of 0 clears the mark and empties the box.
    view.setAMPMSplit(0);
    view.refresh();
    EXPECT_EQ(view.splitRow(), -1);
    EXPECT_EQ(box->text(), QString());
}

TEST_F(DayViewTest, ANewDateStartsWithoutTheLastDatesTasksAndBadTimesAddNothing)
{
    fillPatternDay();
    // Reinitialising drops the earlier tasks and rebuilds the rows: 08:00 to 16:00 gives 8 hourly
    // rows at level 1.
    view.initialiseDayView(QStringLiteral("08:00"), QStringLiteral("16:00"));
    EXPECT_EQ(view.dayTasks()->Count(), 0);
    EXPECT_EQ(view.grid()->rowCount(), 8);
    // "9:00" fails the time check, so addTask answers nullptr and adds nothing.
    EXPECT_EQ(view.addTask(QStringLiteral("9:00"), QStringLiteral("12:00"), QStringLiteral("x"), TaskType::SessionTask), nullptr);
    EXPECT_EQ(view.dayTasks()->Count(), 0);
    view.refresh();
    for (int r = 0; r < view.grid()->rowCount(); ++r)
        EXPECT_TRUE(view.grid()->item(r, 1)->text().isEmpty());

    view.initialiseDayView(QStringLiteral("16:00"), QStringLiteral("08:00"));
    EXPECT_EQ(view.grid()->rowCount(), 0) << "a bad window leaves the grid blank";
}

TEST_F(DayViewTest, DisabledPanelCoversTheControlAndDateCaptionFollowsTheDate)
{
    view.setDayDate(QDate(2024, 3, 4));
    EXPECT_EQ(view.dateCaption(), QStringLiteral("04 Mar 2024"));
    view.setDateCaption(QStringLiteral("05 Mar 2024"));
    // Setting the caption parses it back into the day date; unreadable text leaves the caption at
    // the last date.
    EXPECT_EQ(view.dayDate(), QDate(2024, 3, 5));
    view.setDateCaption(QStringLiteral("not a date"));
    EXPECT_EQ(view.dateCaption(), QStringLiteral("05 Mar 2024"));

    QSignalSpy added(&view, &DayView::addTaskClicked);
    view.addButton()->click();
    EXPECT_EQ(added.count(), 1);

    view.setDisabledCaption(QStringLiteral("Not a working day"));
    view.setEnabled(false);
    // While disabled, the widget at the view's centre is a QLabel that spans the whole view and
    // shows the disabled caption; enabling hides it.
    QWidget* cover = view.childAt(view.rect().center());
    ASSERT_NE(cover, nullptr);
    auto* label = qobject_cast<QLabel*>(cover);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Not a working day"));
    EXPECT_EQ(label->geometry(), view.rect());
    view.setEnabled(true);
    EXPECT_FALSE(label->isVisible());
}

} // namespace
} // namespace osp::ui
