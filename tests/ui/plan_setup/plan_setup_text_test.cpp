/*
 * Tests the text helpers behind the plan setup screen: title-casing plan names, filtering boxes to
 * digits while moving the cursor, reading and printing decimals, and mapping cut-off list indices
 * to stored values. Most tests run a table of typed inputs through one helper and compare each
 * result with the expected output. Each failure is labelled with the input that caused it.
 */
#include "ui/plan_setup/plan_field_text.h"
#include "ui/plan_setup/plan_name_format.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

TEST(FormatPlanNameTest, TitleCaseWithSmallWordsAndSeparatorsKept)
{
    struct Case {
        const char* typed;
        const char* formatted;
    };
    // Each row pairs what the user typed with the name FormatPlanName must produce. The trailing
    // notes give the rule that row exercises.
    const Case cases[] = {
        {"annual leave plan", "Annual Leave Plan"},
        {"SICK PAY FOR THE OVER 50S", "Sick Pay for the Over 50s"},
        {"plan b", "Plan B"},
        {"  ", ""},
        {"", ""},
        {"  the plan  ", "The Plan"},                  // the first word is always capitalised
        {"pay:the rules", "Pay:The Rules"},            // directly after a colon a small word keeps its capital
        {"pay;of staff", "Pay;Of Staff"},
        {"pay: the rules", "Pay: the Rules"},          // a space in between: lower case again
        {"leave WITH pay", "Leave with Pay"},
        {"he said", "He Said"},                        // first word
        {"said he", "Said he"},                        // "he" is a run inside "the"
        {"plan-a-b", "Plan-a-B"},                      // single letters as typed, the last one upper-cased
        {"grade S or T staff", "Grade s or t Staff"},  // upper-case S and T become lower case
        {"carer's leave", "Carer's Leave"},            // the apostrophe separates; "s" stays as typed
        {"o'NEILL (scotland)", "o'Neill (Scotland)"},
    };
    // The typed text is streamed into the failure message, so a failing row can be found without
    // counting entries.
    for (const Case& c : cases)
        EXPECT_EQ(FormatPlanName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.formatted)) << c.typed;
}

TEST(PlanFieldTextTest, DigitsOnlyBoxesDropEverythingElseAndKeepTheCursor)
{
    struct Case {
        const char* typed;
        int cursor;
        bool point;
        const char* kept;
        int keptCursor;
    };
    // The cursor moves back by the number of characters dropped before it. With "12.5" and the
    // cursor at 4, dropping the point gives "125" with the cursor at 3. With "a1b2" and the cursor
    // at 2, only 'a' falls before the cursor, so it lands at 1.
    const Case cases[] = {
        {"12.5", 4, false, "125", 3}, // the waiting-days box: a point is dropped
        {"12.5", 4, true, "12.5", 4},
        {"a1b2", 2, false, "12", 1},
        {"-3", 2, false, "3", 1},
        {"", 0, false, "", 0},
    };
    for (const Case& c : cases) {
        const FilteredText out = KeepDigitsOnly(QString::fromUtf8(c.typed), c.cursor, c.point);
        EXPECT_EQ(out.text, QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(out.cursor, c.keptCursor) << c.typed;
    }
    // 99999 is clamped to 32767, the largest signed 16-bit value. Empty text reads as 0.
    EXPECT_EQ(wholeNumber16(QStringLiteral("99999")), 32767);
    EXPECT_EQ(wholeNumber16(QString()), 0);
}

TEST(PlanFieldTextTest, DecimalsAreReadWithAPointOrRefused)
{
    // readDecimalText returns an optional. Empty text gives 0 rather than a refusal, and
    // surrounding spaces and a minus sign are accepted.
    EXPECT_EQ(readDecimalText(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(readDecimalText(QStringLiteral(" 7 ")), 7.0);
    EXPECT_EQ(readDecimalText(QString()), 0.0);
    EXPECT_EQ(readDecimalText(QStringLiteral("-3")), -3.0);
    for (const char* bad : {"12,5", "abc", "1.2.3", ".", "12.5%", "nan", "inf"})
        EXPECT_FALSE(readDecimalText(QString::fromLatin1(bad)).has_value()) << bad;
    // Whole values print without a fractional part: 50 gives "50", not "50.0".
    EXPECT_EQ(decimalText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(decimalText(50), QStringLiteral("50"));
}

TEST(PlanFieldTextTest, CutOffListsMapToStoredValues)
{
    // Indices 0 to 3 map to themselves and index 4 maps to 101. Since 131 maps back to index 34,
    // indices 4..34 stand for 101..131.
    EXPECT_EQ(cutOffValueOfIndex(0), 0);
    EXPECT_EQ(cutOffValueOfIndex(3), 3);
    EXPECT_EQ(cutOffValueOfIndex(4), 101);
    EXPECT_EQ(cutOffIndexOfValue(131), 34);
    EXPECT_EQ(cutOffIndexOfValue(2), 2);
    const QStringList starter = starterCutOffCaptions();
    ASSERT_EQ(starter.size(), 35);
    EXPECT_EQ(starter.at(0), QStringLiteral("No Cut-off Point"));
    EXPECT_EQ(starter.at(4), QStringLiteral("1st"));
    EXPECT_EQ(starter.at(cutOffIndexOfValue(131)), QStringLiteral("31st"));
    EXPECT_EQ(leaverCutOffCaptions().at(2), QStringLiteral("Last Friday"));
    EXPECT_EQ(monthNames().at(10), QStringLiteral("November"));
    // Takes a 1-based month: 2 gives 28 and 11 gives 30. monthNames() itself is 0-based, so index
    // 10 is November.
    EXPECT_EQ(lastStartDayOfMonth(2), 28);
    EXPECT_EQ(lastStartDayOfMonth(11), 30);
    // The captions depend on the units text passed in: "Hours" yields hour wording, while empty
    // text yields day wording.
    EXPECT_EQ(roundingCaptions(QStringLiteral("Hours")).at(1), QStringLiteral("Round to Nearest Half Hour"));
    EXPECT_EQ(roundingCaptions(QString()).at(0), QStringLiteral("Round Up to Half Days"));
}

} // namespace
} // namespace osp::ui
