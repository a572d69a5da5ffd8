/*
 * Runs the record navigator bar against the four shared absence rows, clicking its buttons as a
 * user would and calling its methods as a screen would. Moves must drive the shared record set and
 * emit moved, and the caption and position text must follow the cursor. Page-operation flags and
 * switches must enable, show or hide buttons, and block moves while editing or when moving off the
 * page is forbidden.
 */
#include "kit_rows.h"
#include "ui/kit/record_navigator.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using testing::currentNdx;
using B = NavigatorButton;

class RecordNavigatorTest : public ::testing::Test {
protected:
    // The bar and the test share one record set, so rows shows where the bar moved the cursor.
    void SetUp() override
    {
        rows = testing::makeAbsences();
        bar.setRecordset(rows);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    bool enabled(B which) { return bar.button(which)->isEnabled(); }
    bool visible(B which) { return bar.button(which)->isVisible(); }
    // Presses go through the real tool button, so they act as a user's click would.
    void press(B which) { QTest::mouseClick(bar.button(which), Qt::LeftButton); }

    RecordsetPtr rows;
    RecordNavigator bar;
};

TEST_F(RecordNavigatorTest, MovesTheRecordSetAndShowsWhereItStands)
{
    QSignalSpy moved(&bar, &RecordNavigator::moved);
    // makeAbsences leaves the cursor on the first of four rows, so First and Previous start
    // disabled.
    EXPECT_EQ(bar.positionText(), QStringLiteral("1/4"));
    EXPECT_FALSE(enabled(B::First));
    EXPECT_FALSE(enabled(B::Previous));

    press(B::Next);
    press(B::Next);
    EXPECT_EQ(currentNdx(*rows), 13);
    EXPECT_EQ(bar.positionText(), QStringLiteral("3/4"));
    EXPECT_EQ(bar.caption(), QStringLiteral("3 of 4"));
    EXPECT_EQ(moved.count(), 2);

    press(B::Last);
    EXPECT_EQ(currentNdx(*rows), 14);
    EXPECT_FALSE(enabled(B::Next));
    EXPECT_FALSE(enabled(B::Last));
    EXPECT_TRUE(enabled(B::First));

    // Moving on from the last row stays on it (the bar never leaves the rows).
    bar.moveNext();
    EXPECT_EQ(currentNdx(*rows), 14);
    EXPECT_FALSE(rows->EOF_());
    press(B::First);
    EXPECT_EQ(currentNdx(*rows), 11);
    EXPECT_EQ(bar.caption(), QStringLiteral("1 of 4"));
}

TEST_F(RecordNavigatorTest, CaptionIsTheScreensToWrite)
{
    bar.setCaption(QStringLiteral("New Page"));
    EXPECT_EQ(bar.caption(), QStringLiteral("New Page"));
    bar.setCaption(QString());
    EXPECT_EQ(bar.caption(), QString());
    rows->MoveLast();
    // showPosition replaces the screen's caption with the position, here 4 of 4 after MoveLast.
    bar.showPosition();
    EXPECT_EQ(bar.caption(), QStringLiteral("4 of 4"));
}

TEST_F(RecordNavigatorTest, PageOperationFlagsTurnButtonsOnAndOff)
{
    const struct {
        bool flags[5]; // open, add, copy, close, delete
    } cases[] = {
        {{false, true, true, false, true}},  // absences
        {{true, true, false, true, true}},   // plans, none open
        {{false, false, false, false, false}}, // editing or calendar
    };
    for (const auto& c : cases) {
        // setPageOperations takes open, add, copy, close and delete in that order, and each flag
        // enables just its own button.
        bar.setPageOperations(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4]);
        EXPECT_EQ(enabled(B::Open), c.flags[0]);
        EXPECT_EQ(enabled(B::Add), c.flags[1]);
        EXPECT_EQ(enabled(B::Copy), c.flags[2]);
        EXPECT_EQ(enabled(B::Close), c.flags[3]);
        EXPECT_EQ(enabled(B::Delete), c.flags[4]);
    }
}

TEST_F(RecordNavigatorTest, SwitchesForEditingAndMovingOffThePage)
{
    QSignalSpy moved(&bar, &RecordNavigator::moved);
    bar.setEditing(true);
    EXPECT_TRUE(enabled(B::Save));
    EXPECT_TRUE(enabled(B::Cancel));
    // While editing, Save and Cancel are on and moves are off; a direct moveNext is refused too,
    // leaving Ndx 11.
    EXPECT_FALSE(enabled(B::Next));
    bar.moveNext();
    EXPECT_EQ(currentNdx(*rows), 11) << "no move while a page is edited";

    bar.setEditing(false);
    bar.setAllowMoveOffPage(false);
    EXPECT_FALSE(enabled(B::Save));
    EXPECT_FALSE(enabled(B::Next));
    // With moving off the page forbidden, even a direct moveLast does nothing, so no moved signal
    // is counted.
    bar.moveLast();
    EXPECT_EQ(moved.count(), 0);

    bar.setAllowMoveOffPage(true);
    EXPECT_TRUE(enabled(B::Next));

    // Switches are read back, changed and written whole, so the other switches keep their values.
    NavigatorSwitches s = bar.switches();
    s.options = true;
    s.grid = false;
    bar.setSwitches(s);
    EXPECT_TRUE(visible(B::Options));
    EXPECT_FALSE(visible(B::Grid));
}

TEST_F(RecordNavigatorTest, ButtonsAnnounceWhatWasPressed)
{
    NavigatorSwitches s = bar.switches();
    // The option, employee and form buttons and every page operation are switched on so that each
    // button in the table is enabled when pressed.
    s.options = s.chooseEmployee = s.chooseForm = true;
    bar.setSwitches(s);
    bar.setPageOperations(true, true, true, true, true);

    const struct {
        B button;
        // Each case pairs a button with the bar signal its press must emit once.
        void (RecordNavigator::*signal)();
    } cases[] = {
        {B::Add, &RecordNavigator::addPressed},       {B::Copy, &RecordNavigator::copyPressed},
        {B::Delete, &RecordNavigator::deletePressed}, {B::Open, &RecordNavigator::openPressed},
        {B::Close, &RecordNavigator::closePressed},   {B::Refresh, &RecordNavigator::refreshPressed},
        {B::Grid, &RecordNavigator::gridPressed},     {B::Print, &RecordNavigator::printPressed},
        {B::Options, &RecordNavigator::optionsPressed}, {B::Today, &RecordNavigator::todayPressed},
        {B::ChooseEmployee, &RecordNavigator::chooseEmployeePressed},
        {B::ChooseForm, &RecordNavigator::chooseFormPressed},
    };
    for (const auto& c : cases) {
        QSignalSpy spy(&bar, c.signal);
        press(c.button);
        EXPECT_EQ(spy.count(), 1) << bar.button(c.button)->text().toStdString();
    }

    // Save and Cancel are enabled only while editing, so they are pressed after setEditing.
    bar.setEditing(true);
    QSignalSpy saved(&bar, &RecordNavigator::savePressed);
    QSignalSpy cancelled(&bar, &RecordNavigator::cancelPressed);
    press(B::Save);
    press(B::Cancel);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(RecordNavigatorTest, TimeLineToggleFlipsItsSwitch)
{
    QSignalSpy toggled(&bar, &RecordNavigator::timeLineToggled);
    ASSERT_TRUE(bar.timeLineVisible());
    // A press flips the switch, hides the Today button along with the time line and emits
    // timeLineToggled.
    press(B::TimeLine);
    EXPECT_FALSE(bar.timeLineVisible());
    EXPECT_FALSE(visible(B::Today));
    press(B::TimeLine);
    EXPECT_TRUE(bar.timeLineVisible());
    EXPECT_EQ(toggled.count(), 2);

    // Set by the screen: no announcement.
    bar.setTimeLineVisible(false);
    EXPECT_EQ(toggled.count(), 2);
    // The screen's call still sets the button's checked state to match.
    EXPECT_FALSE(bar.button(B::TimeLine)->isChecked());
}

TEST_F(RecordNavigatorTest, WithoutRowsNothingMoves)
{
    auto empty = std::make_shared<Recordset>();
    empty->appendField(QStringLiteral("Ndx"), ValueType::Long);
    bar.setRecordset(empty);
    // The spy starts after setRecordset, so only the later move calls are counted.
    QSignalSpy moved(&bar, &RecordNavigator::moved);
    bar.moveNext();
    bar.moveFirst();
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(bar.positionText(), QStringLiteral("0/0"));
    EXPECT_FALSE(enabled(B::First));
    EXPECT_FALSE(enabled(B::Last));
}

} // namespace
} // namespace osp::ui
