/*
 * Drives a shown lookup combo and a progress panel through their public calls. The combo must pair
 * each display text with a code and announce only the user's choices. The panel must keep its
 * percent between 0 and 100.
 */
#include "ui/kit/lookup_combo.h"
#include "ui/kit/progress_panel.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

class LookupComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entries are added as display text, then code; the fixture shows the combo and waits for
        // it so that key and mouse input can reach it.
        combo.addEntry(QStringLiteral("Influenza"), QStringLiteral("FLU"));
        combo.addEntry(QStringLiteral("Back pain"), QStringLiteral("BACK"));
        combo.addEntry(QStringLiteral("Stress"), QStringLiteral("STR"));
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }
    LookupCombo combo;
};

TEST_F(LookupComboTest, ShowsTheTextAndKnowsTheCode)
{
    EXPECT_EQ(combo.currentIndex(), -1) << "a filled list chooses nothing by itself";
    EXPECT_EQ(combo.currentCode(), QString());

    EXPECT_TRUE(combo.setCurrentCode(QStringLiteral("BACK")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Back pain"));
    // Text matching ignores case: stress finds Stress, and so the code STR.
    EXPECT_TRUE(combo.setCurrentEntryText(QStringLiteral("stress")));
    EXPECT_EQ(combo.currentCode(), QStringLiteral("STR"));

    // An unknown code or text chooses nothing rather than leaving a stale entry.
    EXPECT_FALSE(combo.setCurrentCode(QStringLiteral("GONE")));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());

    // The drop-down shows both columns.
    EXPECT_EQ(combo.listView()->model()->columnCount(), 2);
    // Column 1 of the drop-down's model holds the codes, and row 0 is the first entry added.
    EXPECT_EQ(combo.listView()->model()->index(0, 1).data().toString(), QStringLiteral("FLU"));

    combo.clearEntries();
    EXPECT_EQ(combo.entryCount(), 0);
    EXPECT_EQ(combo.currentCode(), QString());
}

TEST_F(LookupComboTest, ChoosingAnnouncesTextAndCodeAndRightClickAsksToEdit)
{
    QSignalSpy chosen(&combo, &LookupCombo::entryChosen);
    QSignalSpy edit(&combo, &LookupCombo::editListRequested);
    combo.setFocus();
    // Down from no choice lands on index 0 and, being user input, emits entryChosen with the text,
    // then the code.
    QTest::keyClick(&combo, Qt::Key_Down); // the user steps to the first entry
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("Influenza"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("FLU"));

    combo.setCurrentCode(QStringLiteral("STR"));
    EXPECT_EQ(chosen.count(), 1) << "a choice made by the screen is not announced";

    QTest::mouseClick(&combo, Qt::RightButton);
    EXPECT_EQ(edit.count(), 1);
}

TEST(ProgressPanel, PercentIsHeldInRangeAndCaptionShown)
{
    ProgressPanel panel;
    panel.setProgress(42, QStringLiteral("Processing day 5 of 12"));
    EXPECT_EQ(panel.percent(), 42);
    EXPECT_EQ(panel.caption(), QStringLiteral("Processing day 5 of 12"));
    // Out-of-range values are clamped: 140 reads back as 100 and -5 as 0.
    panel.setPercent(140);
    EXPECT_EQ(panel.percent(), 100);
    panel.setPercent(-5);
    EXPECT_EQ(panel.percent(), 0);
    panel.setProgress(60, QString());
    // reset clears both the percent and the caption set just before.
    panel.reset();
    EXPECT_EQ(panel.percent(), 0);
    EXPECT_EQ(panel.caption(), QString());
}

} // namespace
} // namespace osp::ui
