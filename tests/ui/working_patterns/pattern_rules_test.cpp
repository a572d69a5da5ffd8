/*
 * Table-driven checks of two rules that need no database. patternDayStyle chooses a colour style
 * from a day's working flag, holiday code and sessions together with the ignore-company and
 * ignore-public boxes, and isWorkingStyle sorts those styles into working and non-working.
 * repeatTargets maps each target date onto a repeating source block, and repeatEndAfter works out
 * an end date from a typed repeat count.
 */
#include "ui/working_patterns/pattern_day_styles.h"
#include "ui/working_patterns/repeat_pattern.h"

#include <QDate>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

TEST(PatternDayStyle, FollowsWorkingStateHolidayAndTheIgnoreBoxes)
{
    // 'B' marks a public holiday and 'C' a company holiday. A default QChar stands for no holiday.
    const QChar none, pub(QLatin1Char('B')), company(QLatin1Char('C'));
    struct Case {
        bool working;
        QChar holiday;
        bool sessions;
        bool ignoreCompany;
        bool ignorePublic;
        QString style;
    } cases[] = {
        {false, none, false, false, false, QString()},
        {true, none, false, false, false, PatternStyle::Yellow},
        {true, none, true, false, false, PatternStyle::DrkYellow},
        {false, company, false, false, false, PatternStyle::Red},
        {false, company, false, true, false, PatternStyle::Red},
        {true, company, false, false, false, PatternStyle::Maroon},
        {true, company, true, false, false, PatternStyle::Maroon},
        {true, company, true, true, false, PatternStyle::DrkYellow},
        {false, pub, false, false, false, PatternStyle::Blue},
        {true, pub, false, false, false, PatternStyle::Aqua},
        {true, pub, false, false, true, PatternStyle::Yellow},
        {true, pub, false, true, false, PatternStyle::Aqua},
        {true, QChar(QLatin1Char('X')), false, false, false, PatternStyle::Yellow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patternDayStyle({c.working, c.holiday, c.sessions}, c.ignoreCompany, c.ignorePublic), c.style)
            << c.working << " " << c.holiday.toLatin1() << " " << c.sessions << c.ignoreCompany << c.ignorePublic;
    for (const QString& s : {PatternStyle::Yellow, PatternStyle::DrkYellow, PatternStyle::Maroon, PatternStyle::Aqua})
        EXPECT_TRUE(isWorkingStyle(s));
    for (const QString& s : {QString(), PatternStyle::Red, PatternStyle::Blue})
        EXPECT_FALSE(isWorkingStyle(s));
}

TEST(RepeatPattern, TargetsCycleThroughTheSourceBlock)
{
    auto d = [](int y, int m, int day) { return OADate::fromQDate(QDate(y, m, day)); };
    // The arguments are the target range 8–14 January and the source block 1–3 January. The seven
    // target days take sources 1, 2, 3, 1, 2, 3, 1, restarting the block every three days.
    const auto targets = repeatTargets({d(2024, 1, 8), d(2024, 1, 14), d(2024, 1, 1), d(2024, 1, 3)});
    ASSERT_EQ(targets.size(), 7u);
    const int expectedSources[] = {1, 2, 3, 1, 2, 3, 1};
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i].first.toQDate(), QDate(2024, 1, 8 + int(i)));
        EXPECT_EQ(targets[i].second.toQDate(), QDate(2024, 1, expectedSources[i]));
    }
    EXPECT_TRUE(repeatTargets({d(2024, 1, 8), d(2024, 1, 7), d(2024, 1, 1), d(2024, 1, 3)}).empty())
        << "an end before the start repeats nothing";
    QString refusal;
    // Blank, zero, negative and non-numeric counts give no end date, and a reason is written to
    // refusal.
    for (const char* bad : {"", "0", "-2", "x"})
        EXPECT_FALSE(repeatEndAfter(d(2024, 1, 8), d(2024, 1, 1), d(2024, 1, 7), QString::fromLatin1(bad), &refusal))
            << bad;
    // A count of 1 with a one-day source block starting from 8 January ends on 8 January itself.
    EXPECT_EQ(repeatEndAfter(d(2024, 1, 8), d(2024, 1, 1), d(2024, 1, 1), QStringLiteral("1"), &refusal)->toQDate(),
              QDate(2024, 1, 8));
}

} // namespace
} // namespace osp::ui
