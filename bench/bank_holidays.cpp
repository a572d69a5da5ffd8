/*
 * Computes the England and Wales bank holidays of one year: fixed days moved off weekends, days
 * counted from Easter, and Mondays found by stepping through a month, with the listed years' days
 * swapped or added by year. englandBankHolidays builds the list in a fixed order because
 * substitution looks at the days already taken, then sorts it by date.
 */
#include "bank_holidays.h"

#include <algorithm>

namespace osp::bench {
namespace {

// Gregorian Easter Sunday (anonymous Gregorian algorithm).
QDate easterSunday(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QDate firstMonday(int year, int month)
{
    // Steps forward from the 1st, at most six days.
    QDate d(year, month, 1);
    while (d.dayOfWeek() != Qt::Monday)
        d = d.addDays(1);
    return d;
}

QDate lastMonday(int year, int month)
{
    // Adding a month to the 1st and stepping back a day gives the month's last day, where the
    // backward search starts.
    QDate d = QDate(year, month, 1).addMonths(1).addDays(-1);
    while (d.dayOfWeek() != Qt::Monday)
        d = d.addDays(-1);
    return d;
}

// A fixed day on a weekend moves to the next weekday that is not taken.
QDate substitute(QDate day, const QList<QDate>& taken)
{
    // For example 1 January 2022, a Saturday, moves to Monday 3 January.
    while (day.dayOfWeek() >= Qt::Saturday || taken.contains(day))
        day = day.addDays(1);
    return day;
}

} // namespace

QList<QDate> englandBankHolidays(int year)
{
    QList<QDate> days;
    // The list is still empty here, so only the weekend rule can move New Year's Day.
    days << substitute(QDate(year, 1, 1), days);
    const QDate easter = easterSunday(year);
    days << easter.addDays(-2) << easter.addDays(1);
    days << (year == 2020 ? QDate(2020, 5, 8) : firstMonday(year, 5));
    if (year == 2012)
        days << QDate(2012, 6, 4) << QDate(2012, 6, 5);
    else if (year == 2022)
        days << QDate(2022, 6, 2) << QDate(2022, 6, 3);
    else
        days << lastMonday(year, 5);
    days << lastMonday(year, 8);
    // Christmas first, so that Boxing Day moves past a substituted Christmas.
    const QDate christmas = QDate(year, 12, 25).dayOfWeek() == Qt::Sunday ? QDate(year, 12, 27)
                                                                          : substitute(QDate(year, 12, 25), days);
    // A Sunday Christmas goes to the 27th and leaves Boxing Day on Monday the 26th; a Saturday one
    // moves to Monday the 27th, so Boxing Day, a Sunday, passes the taken 27th and lands on the
    // 28th.
    days << christmas;
    days << substitute(QDate(year, 12, 26), days);
    if (year == 2011)
        days << QDate(2011, 4, 29);
    if (year == 2022)
        days << QDate(2022, 9, 19);
    if (year == 2023)
        days << QDate(2023, 5, 8);
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace osp::bench
