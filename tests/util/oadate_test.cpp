/*
 * Checks the date type that stores a moment as a day count from 30 December 1899, with the time of
 * day as the fraction. It also checks the functions built on it: DateSerial, DateAdd and DateDiff
 * for calendar arithmetic, the English formatters, and parseDateText. The first tests pin
 * conversions to QDate, QTime and QDateTime against fixed serials, so the later tables can rely on
 * 43895 being 5 March 2020. Most tests loop a table of cases under one EXPECT and stream each
 * case's inputs into the failure message.
 */
#include "util/oadate.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

// Short helper so each case in the tables below fits on one line.
QDate ymd(int y, int m, int d) { return QDate(y, m, d); }

TEST(OADate, SerialsCountDaysFromTheEpoch)
{
    EXPECT_EQ(OADate::fromQDate(ymd(1899, 12, 30)).serial(), 0.0);
    // Two days past the epoch: 31 December 1899 is serial 1, so 1 January 1900 is 2.
    EXPECT_EQ(OADate::fromQDate(ymd(1900, 1, 1)).serial(), 2.0);
    EXPECT_EQ(OADate::fromQDate(ymd(2020, 3, 5)).serial(), 43895.0);
    // The fraction .75 is three quarters of 24 hours, so 43895.75 reads back as 5 March 2020 at
    // 18:00.
    EXPECT_EQ(OADate(43895.75).toQDate(), ymd(2020, 3, 5));
    EXPECT_EQ(OADate(43895.75).toQTime(), QTime(18, 0));
    // An invalid QDate converts to serial zero rather than failing.
    EXPECT_TRUE(OADate::fromQDate(QDate()).isZero());
    EXPECT_EQ(OADate::today().toQDate(), QDate::currentDate());
}

TEST(OADate, TimesBeforeTheEpochKeepAPositiveFraction)
{
    // 29 December 1899 06:00 is -1.25, not -0.75.
    const OADate before = OADate::fromQDateTime(QDateTime(ymd(1899, 12, 29), QTime(6, 0)));
    // The integer part -1 selects the day and the size of the fraction, 0.25, selects the time;
    // the two reads below confirm each half comes back on its own.
    EXPECT_DOUBLE_EQ(before.serial(), -1.25);
    EXPECT_EQ(before.toQDate(), ymd(1899, 12, 29));
    EXPECT_EQ(before.toQTime(), QTime(6, 0));
}

TEST(OADate, WeekdayCountsFromSunday)
{
    // Numbering runs 1 for Sunday through 7 for Saturday, with no zero.
    EXPECT_EQ(OADate::fromQDate(ymd(2020, 3, 1)).weekday(), 1);  // Sunday
    EXPECT_EQ(OADate::fromQDate(ymd(2020, 3, 5)).weekday(), 5);  // Thursday
    EXPECT_EQ(OADate::fromQDate(ymd(2020, 3, 7)).weekday(), 7);  // Saturday
}

TEST(OADate, DayDropsTheTimeAndDifferenceCountsDays)
{
    const OADate a(43895.9);
    // day() truncates, so 43895.9 gives 43895 and not the rounded 43896.
    EXPECT_EQ(a.day(), 43895);
    EXPECT_EQ(a.dateOnly().serial(), 43895.0);
    // Subtraction counts whole days between the two day() values: 43900 - 43895 = 5, though the
    // raw serials differ by only 4.2.
    EXPECT_EQ(OADate(43900.1) - a, 5);
}

TEST(DateSerial, OutOfRangeMonthsAndDaysRollOver)
{
    struct Case {
        int y, m, d;
        QDate expected;
    };
    // Each out-of-range part rolls into the next larger one. Month 13 is January of the next year
    // and day 0 is the last day of the month before, so 2020/13/0 is 31 December 2020. Month 0 and
    // negative months count back from January, so 2020/-1/1 is November 2019. Day -1 of March is
    // two days before 1 March.
    const Case cases[] = {
        {2020, 3, 5, ymd(2020, 3, 5)},
        {2020, 13, 0, ymd(2020, 12, 31)},
        {2020, 1, 0, ymd(2019, 12, 31)},
        {2020, 0, 1, ymd(2019, 12, 1)},
        {2020, -1, 1, ymd(2019, 11, 1)},
        {2020, -12, 1, ymd(2018, 12, 1)},
        {2020, 25, 1, ymd(2022, 1, 1)},
        {2020, 2, 30, ymd(2020, 3, 1)},
        {2021, 2, 29, ymd(2021, 3, 1)},
        {2020, 3, -1, ymd(2020, 2, 28)},
        {2020, 1, 366, ymd(2020, 12, 31)},
        {2020, 12, 32, ymd(2021, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d).toQDate(), c.expected) << c.y << "/" << c.m << "/" << c.d;
}

TEST(DateAdd, MonthsAndYearsClampToTheMonthEnd)
{
    struct Case {
        DateInterval interval;
        long number;
        QDate from;
        QDate expected;
    };
    // Months and quarters move the month, then clamp the day to that month's length. For example,
    // 30 November plus one quarter would be 30 February 2021, so it lands on 28 February. Years
    // clamp the same way, so 29 February plus one year gives the 28th, while plus four keeps the
    // 29th. Days and weeks move by plain day counts across month and year ends.
    const Case cases[] = {
        {DateInterval::Month, 1, ymd(2020, 1, 31), ymd(2020, 2, 29)},
        {DateInterval::Month, 1, ymd(2021, 1, 31), ymd(2021, 2, 28)},
        {DateInterval::Month, -1, ymd(2020, 3, 31), ymd(2020, 2, 29)},
        {DateInterval::Month, 12, ymd(2020, 2, 29), ymd(2021, 2, 28)},
        {DateInterval::Month, -13, ymd(2020, 1, 15), ymd(2018, 12, 15)},
        {DateInterval::Quarter, 1, ymd(2020, 11, 30), ymd(2021, 2, 28)},
        {DateInterval::Year, 1, ymd(2020, 2, 29), ymd(2021, 2, 28)},
        {DateInterval::Year, 4, ymd(2020, 2, 29), ymd(2024, 2, 29)},
        {DateInterval::Day, 1, ymd(2020, 12, 31), ymd(2021, 1, 1)},
        {DateInterval::Day, -366, ymd(2021, 1, 1), ymd(2020, 1, 1)},
        {DateInterval::Week, -1, ymd(2020, 1, 3), ymd(2019, 12, 27)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateAdd(c.interval, c.number, OADate::fromQDate(c.from)).toQDate(), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " + " << c.number;
}

TEST(DateAdd, KeepsTheTimeOfDayAndAddsTimeIntervals)
{
    // Adding 0.5 to a whole-day serial gives noon, the starting point for every case below.
    const OADate noon(OADate::fromQDate(ymd(2020, 1, 15)).serial() + 0.5);
    EXPECT_EQ(DateAdd(DateInterval::Month, 1, noon).toQDateTime(), QDateTime(ymd(2020, 2, 15), QTime(12, 0)));
    // Thirteen hours from noon crosses midnight into the next day.
    EXPECT_EQ(DateAdd(DateInterval::Hour, 13, noon).toQDateTime(), QDateTime(ymd(2020, 1, 16), QTime(1, 0)));
    EXPECT_EQ(DateAdd(DateInterval::Minute, -30, noon).toQDateTime(), QDateTime(ymd(2020, 1, 15), QTime(11, 30)));
    EXPECT_EQ(DateAdd(DateInterval::Second, 90, noon).toQDateTime(), QDateTime(ymd(2020, 1, 15), QTime(12, 1, 30)));
}

TEST(DateDiff, CountsIntervalBoundariesCrossed)
{
    // Builds a serial from a date and an optional time, which defaults to midnight.
    auto at = [](QDate d, QTime t = QTime(0, 0)) { return OADate::fromQDateTime(QDateTime(d, t)); };
    struct Case {
        DateInterval interval;
        OADate from;
        OADate to;
        long expected;
    };
    // DateDiff counts the boundaries crossed between the two moments, not elapsed whole units. So
    // 23:00 to 01:00 the next day is 1 day, and 31 December to 1 January is 1 year. Likewise 1
    // January to 31 December of one year is 0, and 10:59 to 11:01 is 1 hour. A reversed pair gives
    // the negative count, and the 13-day week case gives 1.
    const Case cases[] = {
        {DateInterval::Day, at(ymd(2020, 2, 28)), at(ymd(2020, 3, 1)), 2},
        {DateInterval::Day, at(ymd(2020, 3, 1), QTime(23, 0)), at(ymd(2020, 3, 2), QTime(1, 0)), 1},
        {DateInterval::Day, at(ymd(2020, 3, 1)), at(ymd(2020, 2, 28)), -2},
        {DateInterval::Week, at(ymd(2020, 3, 1)), at(ymd(2020, 3, 14)), 1},
        {DateInterval::Month, at(ymd(2020, 1, 31)), at(ymd(2020, 2, 1)), 1},
        {DateInterval::Month, at(ymd(2020, 3, 1)), at(ymd(2019, 12, 31)), -3},
        {DateInterval::Quarter, at(ymd(2020, 3, 31)), at(ymd(2020, 4, 1)), 1},
        {DateInterval::Year, at(ymd(2019, 12, 31)), at(ymd(2020, 1, 1)), 1},
        {DateInterval::Year, at(ymd(2019, 1, 1)), at(ymd(2019, 12, 31)), 0},
        {DateInterval::Hour, at(ymd(2020, 3, 1), QTime(10, 59)), at(ymd(2020, 3, 1), QTime(11, 1)), 1},
        {DateInterval::Hour, at(ymd(2020, 3, 1), QTime(10, 0)), at(ymd(2020, 3, 1), QTime(10, 59)), 0},
        {DateInterval::Hour, at(ymd(2020, 3, 1), QTime(9, 0)), at(ymd(2020, 3, 1), QTime(17, 0)), 8},
        {DateInterval::Minute, at(ymd(2020, 3, 1), QTime(9, 0)), at(ymd(2020, 3, 1), QTime(17, 30)), 510},
        {DateInterval::Minute, at(ymd(2020, 3, 1), QTime(9, 0, 59)), at(ymd(2020, 3, 1), QTime(9, 1, 1)), 1},
        {DateInterval::Minute, at(ymd(2020, 3, 1), QTime(17, 30)), at(ymd(2020, 3, 1), QTime(9, 0)), -510},
        {DateInterval::Second, at(ymd(2020, 3, 1), QTime(0, 0)), at(ymd(2020, 3, 2), QTime(0, 0)), 86400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateDiff(c.interval, c.from, c.to), c.expected)
            << int(c.interval) << " " << c.from.serial() << " -> " << c.to.serial();
}

TEST(DateFormats, EnglishTextsWhateverTheLocale)
{
    // A German default locale makes the expected English names prove that the formatters ignore
    // the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const OADate date = OADate::fromQDate(ymd(2020, 3, 5));
    EXPECT_EQ(formatLongDate(date), QStringLiteral("05 March 2020"));
    EXPECT_EQ(formatShortDate(date), QStringLiteral("05 Mar 2020"));
    EXPECT_EQ(formatIsoDate(date), QStringLiteral("2020-03-05"));
    EXPECT_EQ(formatLongDate(OADate::fromQDate(ymd(2021, 12, 31))), QStringLiteral("31 December 2021"));
    // 9.5/24 is the fraction for 09:30 on day zero, and hours and minutes print as two digits
    // each.
    EXPECT_EQ(formatHoursMinutes(OADate(9.5 / 24.0)), QStringLiteral("09:30"));
    EXPECT_EQ(formatHoursMinutes(OADate(43895.75)), QStringLiteral("18:00"));
    // Months 1 to 12 and days 1 (Sunday) to 7 map to names, with true giving the three-letter
    // form; any number out of range gives an empty QString.
    EXPECT_EQ(englishMonthName(9, true), QStringLiteral("Sep"));
    EXPECT_EQ(englishMonthName(13, false), QString());
    EXPECT_EQ(englishDayName(1, false), QStringLiteral("Sunday"));
    EXPECT_EQ(englishDayName(7, true), QStringLiteral("Sat"));
    EXPECT_EQ(englishDayName(0, true), QString());
    // Restores the C locale so later tests don't run under German.
    QLocale::setDefault(QLocale::c());
}

TEST(ParseDateText, ReadsTheKnownFormsAndRejectsTheRest)
{
    struct Case {
        const char* text;
        bool ok;
        double serial;
    };
    // Accepted forms are ISO dates with or without zero padding, with a space or T before the
    // time. Day-month-year with full or short English month names also works, as does numeric
    // day/month/year with surrounding spaces trimmed. "sept" is taken for September, since 44079
    // is 184 days after 5 March. Refused are the partial "Marc", a month-first order, impossible
    // dates, hours 24 and 25, and minute 60.
    const Case cases[] = {
        {"2020-03-05", true, 43895},
        {"2020-3-5", true, 43895},
        {"2020-03-05 18:00:00", true, 43895.75},
        {"2020-03-05T06:00", true, 43895.25},
        {"05 March 2020", true, 43895},
        {"5 Mar 2020", true, 43895},
        {"05-Mar-2020", true, 43895},
        {"5 sept 2020", true, 44079},
        {"05/03/2020", true, 43895},
        {" 05/03/2020 ", true, 43895},
        {"09:30", true, 9.5 / 24.0},
        {"2020-02-30", false, 0},
        {"31/02/2020", false, 0},
        {"05 Marc 2020", false, 0},
        {"March 5 2020", false, 0},
        {"25:00", false, 0},
        {"12:60", false, 0},
        {"2020-03-05 24:00", false, 0},
        {"", false, 0},
        {"tomorrow", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -99 so a success must overwrite it; after a failure the value is not checked.
        OADate out(-99);
        EXPECT_EQ(parseDateText(QString::fromLatin1(c.text), &out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(out.serial(), c.serial, 1e-9) << c.text;
        }
    }
}

} // namespace
} // namespace osp
