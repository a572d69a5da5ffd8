/*
 * Checks the helpers for typed times. PadTimeDigits turns bare digits into HH:MM. ValidateTimeText
 * normalizes a typed time, or shows one message and returns 00:00 on bad input. ReadTimeText reads
 * the same way without any message. FilterTimeKey zeroes keystrokes a time field should not
 * accept. Each case runs under its own ScopedPromptScript so the messages it shows can be counted.
 */
#include "support/test_host.h"
#include "util/time_text.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(PadTimeDigits, PadsOneToFourDigits)
{
    // One or two digits are hours, and three digits split as two hour digits and one
    // tens-of-minutes digit, so 123 is 12:30. Five digits and empty input both give empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"9", "09:00"}, {"12", "12:00"}, {"123", "12:30"}, {"0930", "09:30"}, {"", ""}, {"12345", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(PadTimeDigits(QString::fromLatin1(input)), QString::fromLatin1(expected)) << input;
}

TEST(ValidateTimeText, ReadsTypedTimes)
{
    struct Case {
        const char* input;
        const char* expected;
        const char* callerText; // the caller's variable afterwards
    };
    // ValidateTimeText takes the text by reference and rewrites a dot separator to a colon in the
    // caller's variable, so 9.30 becomes 9:30. Every other form is left as typed. A lone minute
    // digit counts as tens, so 9:3 is 09:30, and 24:00 is accepted.
    const Case cases[] = {
        {"9", "09:00", "9"},
        {"12", "12:00", "12"},
        {"123", "12:30", "123"},
        {"0930", "09:30", "0930"},
        {"2400", "24:00", "2400"},
        {"9.30", "09:30", "9:30"},
        {"12.3", "12:30", "12:3"},
        {"9:30", "09:30", "9:30"},
        {"9:3", "09:30", "9:3"},
        {"9:", "09:00", "9:"},
        {"12:30", "12:30", "12:30"},
        {"12:3", "12:30", "12:3"},
        {"24:00", "24:00", "24:00"},
        {"00:00", "00:00", "00:00"},
        {"23:59", "23:59", "23:59"},
    };
    for (const Case& c : cases) {
        test::ScopedPromptScript prompts;
        QString text = QString::fromLatin1(c.input);
        EXPECT_EQ(ValidateTimeText(text), QString::fromLatin1(c.expected)) << c.input;
        EXPECT_EQ(text, QString::fromLatin1(c.callerText)) << c.input;
        EXPECT_TRUE(prompts->shown().isEmpty()) << c.input;

        // The silent reader agrees, and leaves the caller's text alone.
        const QString typed = QString::fromLatin1(c.input);
        QString read;
        EXPECT_TRUE(ReadTimeText(typed, &read)) << c.input;
        EXPECT_EQ(read, QString::fromLatin1(c.expected)) << c.input;
    }
}

TEST(ValidateTimeText, RejectsBadTimesWithOneMessageAndMidnight)
{
    // 930 splits as 93:00, and hour 24 is allowed only with zero minutes, so 24:30 and 2401 fail.
    const char* const cases[] = {
        "930",    // 93:00
        "24:30",  "12:60", "2401", "25", "", "ab", "9:300", ":930", "123:4", "12345", "-9:30", "1:2:34", "12:345",
    };
    for (const char* input : cases) {
        test::ScopedPromptScript prompts;
        QString text = QString::fromLatin1(input);
        EXPECT_EQ(ValidateTimeText(text), QStringLiteral("00:00")) << input;
        ASSERT_EQ(prompts->shown().size(), 1) << input;
        const auto& shown = prompts->shown().first();
        EXPECT_EQ(shown.text, QStringLiteral("Please enter a valid time value.\rExample: '09:00'"));
        EXPECT_EQ(shown.title, QStringLiteral("Validate Time Value"));
        EXPECT_EQ(shown.buttons, vbInformation);

        // The silent reader refuses the same text without a message.
        QString read = QStringLiteral("unchanged");
        EXPECT_FALSE(ReadTimeText(QString::fromLatin1(input), &read)) << input;
        // On refusal the output string keeps its old contents and no second message appears.
        EXPECT_EQ(read, QStringLiteral("unchanged")) << input;
        EXPECT_EQ(prompts->shown().size(), 1) << input;
    }
}

TEST(FilterTimeKey, PassesDigitsColonAndBackspaceOnly)
{
    for (int key = 0; key < 128; ++key) {
        qint16 k = qint16(key);
        FilterTimeKey(k);
        // ':' is the code right after '9', so the range '0' to ':' is the ten digits plus the
        // colon, and 8 is backspace.
        const bool passes = key == 8 || (key >= '0' && key <= ':');
        EXPECT_EQ(k, passes ? key : 0) << "key " << key;
    }
    qint16 high = 200;
    FilterTimeKey(high);
    // Codes above 127 are zeroed as well.
    EXPECT_EQ(high, 0);
}

} // namespace
} // namespace osp
