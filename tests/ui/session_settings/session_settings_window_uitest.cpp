/*
 * Drives SessionSettingsWindow through its widgets, looked up by object name, for a pattern that
 * works on 4 March 2024 and a Lunch break type running 12:00–12:45 flagged 1. The type helper
 * imitates a user finishing an edit, and the window then normalises the field: 24:00 as a start
 * becomes 00:00, and 0:00 as an end becomes 24:00. The tests check that choosing a break type
 * fills its grid row, that the totals follow, that Save writes the session with its break, and
 * that ticking Override Hours copies the clock hours.
 */
#include "ui/session_settings/session_settings_window.h"

#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/working_patterns/pattern_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::date;
using test::day;
using test::ScopedPromptScript;

class SessionSettingsWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::addBreakType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:45"), 1);
        pattern_ = test::addPattern(QStringLiteral("Office"), 0, 0, -1);
        test::addPatternDay(QStringLiteral("Office"), day(2024, 3, 4));
    }
    template <class T> static T* child(QWidget& w, const char* name)
    {
        // A missing widget is reported with its name as a non-fatal failure, and null is returned.
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        // QLineEdit::setText resets the modified flag to false, so the flag is set again to make
        // the edit look typed before editingFinished is emitted.
        box->setModified(true);
        Q_EMIT box->editingFinished();
    }
    qint32 pattern_ = 0;
};

TEST_P(SessionSettingsWindowTest, TypedMidnightIsNormalisedAChosenBreakTypeFillsItsRowAndSaveWritesThem)
{
    SessionSettingsWindow w(SessionSettingsRequest::patternSession(pattern_, date(2024, 3, 4)));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Add a new Work Session"));
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), QStringLiteral("New Record"));
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isEnabled());
    ScopedPromptScript prompts;
    type(child<QLineEdit>(w, "txtSessionStartTime"), QStringLiteral("24:00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtSessionStartTime")->text(), QStringLiteral("00:00"));
    type(child<QLineEdit>(w, "txtSessionStartTime"), QStringLiteral("8"));
    type(child<QLineEdit>(w, "txtSessionEndTime"), QStringLiteral("0:00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtSessionEndTime")->text(), QStringLiteral("24:00"));
    type(child<QLineEdit>(w, "txtSessionEndTime"), QStringLiteral("16"));

    // Choosing Lunch fills row 0 with the type's default times, 0 in the column the test labels a
    // new break, and the deduct box ticked. Work shows 08:00 for 08:00–16:00, and the break total
    // is 00:45.
    w.chooseBreakType(0, QStringLiteral("Lunch"));
    QTableWidget* grid = w.breaksGrid();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("12:00"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("12:45"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("0")) << "a new break";
    EXPECT_EQ(grid->item(0, 4)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->rowCount(), 2) << "an empty row waits for the next break";
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalWorkTime")->text(), QStringLiteral("08:00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalBreakTime")->text(), QStringLiteral("00:45"));

    // After the save, the title switches to edit mode and the caption reads 1 of 1.
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_TRUE(prompts->shown().isEmpty());
    EXPECT_TRUE(w.wroteData());
    EXPECT_EQ(test::storedSessions(pattern_), QStringList{QStringLiteral("2024-03-04 08:00-16:00 break 12:00-12:45")});
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit a Work Session"));
}

// Runs the same steps for a pattern session and for a day default. Both should copy the
// 09:00–17:30 clock span, 08:30, into the override box and make the start time read-only.
TEST_P(SessionSettingsWindowTest, TickingOverrideHoursStartsFromTheClockHoursForSessionsAndDayDefaultsAlike)
{
    for (const SessionSettingsRequest& request :
         {SessionSettingsRequest::patternSession(pattern_, date(2024, 3, 4)), SessionSettingsRequest::dayDefault(pattern_)}) {
        SessionSettingsWindow w(request);
        // The window is shown so that the simulated mouse click reaches a visible check box.
        w.show();
        type(child<QLineEdit>(w, "txtSessionStartTime"), QStringLiteral("09:00"));
        type(child<QLineEdit>(w, "txtSessionEndTime"), QStringLiteral("17:30"));
        QCheckBox* box = child<QCheckBox>(w, "chkOverrideHours");
        // The click lands 6 pixels from the left edge at mid-height, over the check indicator in a
        // left-to-right layout.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "txtOverrideHours")->text(), QStringLiteral("08:30")) << w.windowTitle().toStdString();
        EXPECT_TRUE(child<QLineEdit>(w, "txtSessionStartTime")->isReadOnly());
    }
}

OSP_INSTANTIATE_DB_TESTS(SessionSettingsWindowTest);

} // namespace
} // namespace osp::ui
