/*
 * Tests DailyBreakdownEditor on its own, with no database. fillLikeTheScreen sets the captions and
 * values, then calls each MouseUp handler so the controls follow the override boxes, all unticked
 * at first. Tests then click override boxes and arrows, type values, press Save or Cancel, and
 * read the SaveClicked arguments through QSignalSpy, plus result() and entry(). ScopedPromptScript
 * records any message shown.
 */
#include "ui/daily_breakdown_editor/daily_breakdown_editor.h"
#include "ui/daily_breakdown_editor/day_override_text.h"

#include "support/test_host.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::ScopedPromptScript;

// Reports a missing widget by name and returns null.
template <class W>
W* child(QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The editor as the absence entry screen fills it for a working day.
void fillLikeTheScreen(DailyBreakdownEditor& editor)
{
    editor.setAbsenceTypeCaption(QStringLiteral("Sick at Full Pay"));
    editor.setDurationCaption(QStringLiteral("Full Day"));
    editor.setOverrideHours(QStringLiteral("07:30"));
    editor.setOverrideCost(QStringLiteral("75.00"));
    editor.setWorkingDay(true);
    // Each MouseUp applies its override box to its control. With none ticked, the hours and cost
    // boxes become read-only and the day boxes are disabled.
    editor.OverrideHoursMouseUp();
    editor.OverrideCostMouseUp();
    editor.OverrideWorkingDayMouseUp();
    editor.OverrideWaitingDayMouseUp();
    editor.OverrideExcludedDayMouseUp();
}

TEST(DailyBreakdownEditor, OverrideBoxesUnlockOnlyTheirOwnValue)
{
    DailyBreakdownEditor editor;
    fillLikeTheScreen(editor);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral(" Edit Daily Breakdown"));
    auto* hours = child<QLineEdit>(editor, "txtHours");
    auto* cost = child<QLineEdit>(editor, "txtCost");
    EXPECT_TRUE(hours->isReadOnly());
    EXPECT_TRUE(cost->isReadOnly());
    for (const char* day : {"chkWorkingDay", "chkWaitingDay", "chkExcludedDay"})
        EXPECT_FALSE(child<QCheckBox>(editor, day)->isEnabled()) << day;
    // Half Day stays disabled, and none of the override boxes below unlocks it.
    EXPECT_FALSE(child<QCheckBox>(editor, "chkHalfDay")->isEnabled());

    struct Case {
        const char* overrideBox;
        const char* unlocked;
    };
    const Case cases[] = {{"chkOverrideWorkingDay", "chkWorkingDay"},
                          {"chkOverrideWaitingDay", "chkWaitingDay"},
                          {"chkOverrideExcludedDay", "chkExcludedDay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrideBox);
        auto* box = child<QCheckBox>(editor, c.overrideBox);
        // The first click ticks the override and the second unticks it, so each box must unlock
        // and relock its own day box.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(child<QCheckBox>(editor, c.unlocked)->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(child<QCheckBox>(editor, c.unlocked)->isEnabled());
    }
    QTest::mouseClick(child<QCheckBox>(editor, "chkOverrideHours"), Qt::LeftButton);
    EXPECT_FALSE(hours->isReadOnly());
    EXPECT_TRUE(cost->isReadOnly()) << "the cost box follows its own override only";
}

TEST(DailyBreakdownEditor, UntickedHoursStayInTheBoxAndArePassedAsNotOverridden)
{
    DailyBreakdownEditor editor;
    fillLikeTheScreen(editor);
    auto* overrideHours = child<QCheckBox>(editor, "chkOverrideHours");
    QTest::mouseClick(overrideHours, Qt::LeftButton);
    auto* hours = child<QLineEdit>(editor, "txtHours");
    hours->selectAll();
    // With the box unlocked, "0330" is typed in and shown as 03:30.
    QTest::keyClicks(hours, QStringLiteral("0330"));
    // Unticking locks the box again but keeps the typed value.
    QTest::mouseClick(overrideHours, Qt::LeftButton);
    EXPECT_TRUE(hours->isReadOnly());

    QSignalSpy saved(&editor, &DailyBreakdownEditor::SaveClicked);
    QTest::mouseClick(child<QPushButton>(editor, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1);
    const QList<QVariant> args = saved.first();
    // SaveClicked carries the working-day flag at 0, the hours override flag at 3 and the hours
    // text at 5.
    EXPECT_TRUE(args.at(0).toBool()) << "WorkingDay";
    EXPECT_FALSE(args.at(3).toBool()) << "OverrideHoursChecked";
    EXPECT_EQ(args.at(5).toString(), QStringLiteral("03:30"));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const DayOverrideEntry entry = editor.entry();
    EXPECT_FALSE(entry.overrideHours);
    // The kept 03:30 is passed as 3.5 hours with overrideHours false.
    EXPECT_DOUBLE_EQ(entry.hours, 3.5);
}

TEST(DailyBreakdownEditor, CostIsReadWithADecimalPointWhateverTheLocale)
{
    const QLocale before;
    // German uses a comma as its decimal sign, so a locale-based parse would accept "12,50" and
    // refuse "12.5". This test expects the reverse.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        QString typed;
        QString shown;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("12.5"), QStringLiteral("12.50"), false},
        {QStringLiteral("80"), QStringLiteral("80.00"), false},
        {QStringLiteral("abc"), QStringLiteral("0.00"), true},
        {QStringLiteral("12,50"), QStringLiteral("0.00"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ScopedPromptScript prompts;
        DailyBreakdownEditor editor;
        fillLikeTheScreen(editor);
        // Ticks the box and applies it, which unlocks the cost box for typing.
        editor.setOverrideCostChecked(true);
        editor.OverrideCostMouseUp();
        auto* cost = child<QLineEdit>(editor, "txtCost");
        cost->setText(c.typed);
        QSignalSpy saved(&editor, &DailyBreakdownEditor::SaveClicked);
        QTest::mouseClick(child<QPushButton>(editor, "cmdSave"), Qt::LeftButton);
        EXPECT_EQ(cost->text(), c.shown);
        ASSERT_EQ(prompts->shown().size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(prompts->shown().first().text, QStringLiteral("Absence cost must be a numeric value."));
            EXPECT_EQ(prompts->shown().first().title, QStringLiteral("Absence Cost"));
            EXPECT_EQ(prompts->shown().first().buttons, vbOKOnly + vbInformation);
        }
        // A refused cost keeps the form open: nothing is saved with an amount nobody typed.
        ASSERT_EQ(saved.count(), c.refused ? 0 : 1);
        if (!c.refused) {
            EXPECT_EQ(saved.first().at(6).toString(), c.shown);
        }
        // entry() follows the box, so a refused cost reads 0.00.
        EXPECT_EQ(editor.entry().cost.toFixed(2), c.shown);
    }
    // Restores the default locale so later tests parse as before.
    QLocale::setDefault(before);
}

TEST(DailyBreakdownEditor, HiddenCostIsNeitherShownNorPassedAsOverridden)
{
    DailyBreakdownEditor editor;
    fillLikeTheScreen(editor);
    editor.setOverrideCostChecked(true);
    // Hiding the cost also means the editor reports no cost override, even though the box was
    // ticked just before.
    editor.setHideCost(true);
    editor.show();
    for (const char* name : {"chkOverrideCost", "txtCost", "lblCost", "udCostUp", "udCostDown"})
        EXPECT_FALSE(child<QWidget>(editor, name)->isVisible()) << name;
    EXPECT_TRUE(child<QWidget>(editor, "txtHours")->isVisible());
    EXPECT_FALSE(editor.entry().overrideCost);
}

TEST(DailyBreakdownEditor, CancelRaisesNothing)
{
    DailyBreakdownEditor editor;
    fillLikeTheScreen(editor);
    QSignalSpy saved(&editor, &DailyBreakdownEditor::SaveClicked);
    QTest::mouseClick(child<QPushButton>(editor, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(saved.count(), 0);
    // Cancel rejects the dialog without emitting SaveClicked.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST(DailyBreakdownEditor, ArrowsStepWithinADay)
{
    DailyBreakdownEditor editor;
    fillLikeTheScreen(editor);
    editor.setOverrideHoursChecked(true);
    editor.OverrideHoursMouseUp();
    editor.setOverrideHours(QStringLiteral("23:50"));
    // From 23:50 one step up gives 24:00, and a further step stays at 24:00. Likewise 00:10 steps
    // down to 00:00 and no lower.
    QTest::mouseClick(child<QToolButton>(editor, "udHoursUp"), Qt::LeftButton);
    EXPECT_EQ(editor.OverrideHours(), QStringLiteral("24:00"));
    QTest::mouseClick(child<QToolButton>(editor, "udHoursUp"), Qt::LeftButton);
    EXPECT_EQ(editor.OverrideHours(), QStringLiteral("24:00"));
    editor.setOverrideHours(QStringLiteral("00:10"));
    QTest::mouseClick(child<QToolButton>(editor, "udHoursDown"), Qt::LeftButton);
    EXPECT_EQ(editor.OverrideHours(), QStringLiteral("00:00"));
    // Locked arrows do nothing.
    editor.setOverrideCostChecked(false);
    // With its override unticked, the cost arrow leaves 75.00 unchanged.
    editor.OverrideCostMouseUp();
    QTest::mouseClick(child<QToolButton>(editor, "udCostUp"), Qt::LeftButton);
    EXPECT_EQ(editor.OverrideCost(), QStringLiteral("75.00"));
}

} // namespace
} // namespace osp::ui
