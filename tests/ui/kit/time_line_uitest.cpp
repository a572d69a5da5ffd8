/*
 * Tests the TimeLine widget against a record set of absences. The fixture answers the widget's
 * pointInTimeRequested signal with its own `today` and counts each request, so a test can move
 * `today` and check how often the widget asks. Every test binds first, because the bars, the
 * position text and the marked date all come from a successful bind. Bars are found by the
 * record's Ndx through bookmarkOf, then clicked or compared by their rectangles.
 */
#include "kit_rows.h"
#include "ui/kit/time_line.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using testing::currentNdx;

class TimeLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh record set for each test, so moves and additions in one test never reach
        // another.
        rows = testing::makeAbsences();
        // A fixed strip size gives every test the same space to lay bars out in.
        line.resize(900, 70);
        // The screen answers the time line's question with the host's today.
        QObject::connect(&line, &TimeLine::pointInTimeRequested, [this](PointInTime* point) {
            // Counted so tests can check that a refused bind never asks, a good bind asks once and
            // goToToday asks again.
            ++requests;
            // Read when the signal fires, so a test that changes `today` before goToToday changes
            // the answer.
            OADate date = today;
            qint16 flag = 0;
            point->SetPoint(date, flag);
        });
        line.show();
        // Clicks and bar geometry need a shown window; the test stops here if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    }

    // Tests name records by their Ndx key (11 to 14) and turn that into a bookmark for barRect.
    Recordset::Bookmark bookmarkOf(qint32 ndx) { return rows->findKey(QStringLiteral("Ndx"), ndx); }

    RecordsetPtr rows;
    TimeLine line;
    // The default answer, 10 March 2024, is what bind is expected to mark.
    OADate today = OADate::fromQDate(QDate(2024, 3, 10));
    int requests = 0;
};

TEST_F(TimeLineTest, BindsOnlyARecordSetWithItsFields)
{
    // Refused: no record set.
    EXPECT_FALSE(line.bind(QStringLiteral("Reason"), nullptr));
    // Refused: the set has no field of that name.
    EXPECT_FALSE(line.bind(QStringLiteral("Plan_Type"), rows));
    // Refused: the optional third field is not in the set either.
    EXPECT_FALSE(line.bind(QStringLiteral("Reason"), rows, QStringLiteral("Begins")));
    EXPECT_EQ(requests, 0);

    ASSERT_TRUE(line.bind(QStringLiteral("Reason"), rows));
    EXPECT_EQ(requests, 1) << "binding asks for today";
    EXPECT_EQ(line.markedDate(), today);
    // The text is the current record's place over the record count; a fresh bind sits on the first
    // of four.
    EXPECT_EQ(line.positionText(), QStringLiteral("1/4"));
}

TEST_F(TimeLineTest, RecordsArePlacedInDateOrderOnLanes)
{
    ASSERT_TRUE(line.bind(QStringLiteral("Reason"), rows));
    ASSERT_EQ(line.items().size(), 4u);
    const QRect first = line.barRect(bookmarkOf(11));
    const QRect overlapping = line.barRect(bookmarkOf(12));
    const QRect march = line.barRect(bookmarkOf(13));
    const QRect open = line.barRect(bookmarkOf(14));
    // Record 11 starts before 12, so its bar starts further left.
    EXPECT_LT(first.left(), overlapping.left());
    EXPECT_NE(first.top(), overlapping.top()) << "overlapping records take separate lanes";
    // Each later record's bar starts after the previous one ends, in date order.
    EXPECT_LT(overlapping.right(), march.left());
    EXPECT_LT(march.right(), open.left());
    EXPECT_TRUE(line.rect().contains(open)) << "every bar is inside the strip";
    EXPECT_GT(first.width(), march.width()) << "five days are wider than one";
}

TEST_F(TimeLineTest, ClickSelectsTheRecordAndSaysItWasBusy)
{
    ASSERT_TRUE(line.bind(QStringLiteral("Reason"), rows));
    QSignalSpy chosen(&line, &TimeLine::recordChosen);
    QList<bool> busy;
    QObject::connect(&line, &TimeLine::busyChanged, [&](bool b) {
        busy << b;
        // While busy the record set is moving: a screen would ignore it.
    });

    // A click on the centre of record 13's bar moves the set to it.
    QTest::mouseClick(&line, Qt::LeftButton, {}, line.barRect(bookmarkOf(13)).center());
    EXPECT_EQ(currentNdx(*rows), 13);
    EXPECT_EQ(chosen.count(), 1);
    // busyChanged brackets the move: true before the set moves, false after.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    // Record 13 is the third of the four.
    EXPECT_EQ(line.positionText(), QStringLiteral("3/4"));

    // A click beside every bar changes nothing.
    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(currentNdx(*rows), 13);
    EXPECT_EQ(chosen.count(), 1);

    // Disabled (a page is being edited): clicks do not move the record set.
    line.setEnabled(false);
    // Record 11's bar is clicked, but the set stays on 13.
    QTest::mouseClick(&line, Qt::LeftButton, {}, line.barRect(bookmarkOf(11)).center());
    EXPECT_EQ(currentNdx(*rows), 13);
}

TEST_F(TimeLineTest, PositionFollowsTheRecordSet)
{
    ASSERT_TRUE(line.bind(QStringLiteral("Reason"), rows));
    rows->MoveLast();
    // refresh is called after the set moves, before the position text is read.
    line.refresh();
    EXPECT_EQ(line.positionText(), QStringLiteral("4/4"));

    // A record added to the set (a new page) appears after a refresh.
    rows->AddNew();
    rows->setValue(QStringLiteral("Reason"), Value("Sick"));
    rows->setValue(QStringLiteral("Start_Date"), Value::date(QDate(2024, 9, 2)));
    rows->Update();
    line.refresh();
    EXPECT_EQ(line.items().size(), 5u);
    EXPECT_EQ(line.positionText(), QStringLiteral("5/5"));
}

TEST_F(TimeLineTest, TodayAsksForThePointInTimeAndChoosesTheRecordThen)
{
    ASSERT_TRUE(line.bind(QStringLiteral("Reason"), rows));
    rows->MoveLast();
    QSignalSpy chosen(&line, &TimeLine::recordChosen);

    // 1 May 2024 falls after record 13 starts and before record 14 does.
    today = OADate::fromQDate(QDate(2024, 5, 1));
    line.goToToday();
    // One request from bind, one from goToToday.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(line.markedDate(), today);
    EXPECT_EQ(currentNdx(*rows), 13) << "the last record starting on or before today";
    EXPECT_EQ(chosen.count(), 1);

    // 1 June 2023 is earlier than every record's start.
    today = OADate::fromQDate(QDate(2023, 6, 1));
    line.goToToday();
    EXPECT_EQ(currentNdx(*rows), 11) << "before every record: the first";
}

} // namespace
} // namespace osp::ui
