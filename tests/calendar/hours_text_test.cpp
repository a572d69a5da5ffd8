/*
 * Checks the helpers that turn hours, typed time text and stored times into text or minutes, each
 * against a table of inputs and expected results. Some of the helpers also rewrite the text passed
 * to them, so those tests check the argument after the call as well.
 */
#include "calendar/hours_text.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(HoursToText, WritesWholeHoursAndRoundedMinutes)
{
    // Minutes are rounded: 8 + 1/60 gives 08:01 and 479/60 gives 07:59, and hours do not wrap at
    // 24, so 100 gives 100:00.
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00"},     {7.5, "07:30"},       {0.25, "00:15"},  {12.0, "12:00"},
        {100.0, "100:00"},  {8.0 + 1.0 / 60.0, "08:01"}, {479.0 / 60.0, "07:59"},
        {7.99999, "08:00"}, // a minute rounded up to 60 carries into the hours
    };
    for (const auto& [hours, expected] : cases)
        EXPECT_EQ(HoursToText(hours), QString::fromLatin1(expected)) << hours;
}

TEST(NormaliseTimeText, CompletesTypedTimesInPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"9", "09:00"}, {"12", "12:00"}, {"123", "123:00"}, {"12:3", "12:30"},
        {"7:30", "7:30"}, // first ":" second: kept
        {"7:5", "7:5"},   {"12:30", "12:30"}, {"", ""}, {"123456", "123456"},
    };
    for (const auto& [input, expected] : cases) {
        QString text = QString::fromLatin1(input);
        EXPECT_EQ(NormaliseTimeText(text), QString::fromLatin1(expected)) << input;
        EXPECT_EQ(text, QString::fromLatin1(expected)) << input;
    }
}

TEST(TimeTextToMinutes, ReadsDecimalsAsMinutesAndNormalisesTheArgument)
{
    struct Case {
        const char* input;
        qint32 minutes;
        const char* after;
    };
    // Digits after a point are read as minutes, not as a fraction of an hour: 7.5 is 420 + 50 =
    // 470 minutes and is rewritten as 7:50.
    const Case cases[] = {
        {"7:30", 450, "7:30"}, {"7.5", 470, "7:50"}, {"7.30", 450, "7:30"}, {"7", 420, "07:00"},
        {"12", 720, "12:00"},  {"0.30", 30, "0:30"}, {"12:3", 750, "12:30"}, {"0.15", 15, "0:15"},
        {".5", 50, "0:50"},    {"24:00", 1440, "24:00"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.input);
        EXPECT_EQ(TimeTextToMinutes(text), c.minutes) << c.input;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.input;
    }
}

TEST(HoursNumberToMinutes, TakesTheTwoDecimalsAsMinutes)
{
    // 12.45 is 12 × 60 + 45 = 765 minutes, and 7.999 rounds to 8.00, which is 480 minutes.
    const std::pair<double, qint32> cases[] = {
        {7.30, 450}, {7.5, 470}, {0.0, 0}, {0.15, 15}, {8.0, 480}, {7.999, 480}, {12.45, 765},
    };
    for (const auto& [hmm, minutes] : cases)
        EXPECT_EQ(HoursNumberToMinutes(hmm), minutes) << hmm;
}

TEST(FormatTimeText, PadsStoredTimesAndKeepsTheEndOfTheDay)
{
    EXPECT_EQ(FormatTimeText(Value("9:00")), QStringLiteral("09:00"));
    EXPECT_EQ(FormatTimeText(Value("13:05:00")), QStringLiteral("13:05"));
    EXPECT_EQ(FormatTimeText(Value("24:00")), QStringLiteral("24:00"));
    EXPECT_EQ(FormatTimeText(Value::null()), QString());
    EXPECT_EQ(FormatTimeText(Value("noon")), QStringLiteral("noon"));
    // A date value holding 9.5/24 of a day is read as the time 09:30.
    EXPECT_EQ(FormatTimeText(Value::date(9.5 / 24.0)), QStringLiteral("09:30"));
}

} // namespace
} // namespace osp
