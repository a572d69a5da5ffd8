#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace osp {

// An Automation date: days since 30 December 1899, the fraction being the time
// of day. Most dates of the component have no time part.
class OADate {
public:
    constexpr OADate() = default;
    constexpr explicit OADate(double serial) : serial_(serial) {}

    static OADate fromQDate(const QDate& date);
    static OADate fromQDateTime(const QDateTime& dateTime);
    static OADate today();

    constexpr double serial() const { return serial_; }
    // Whole days; the time of day is dropped.
    long day() const;
    QDate toQDate() const;
    QTime toQTime() const;
    QDateTime toQDateTime() const;
    bool isZero() const { return serial_ == 0.0; }

    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int dayOfMonth() const { return toQDate().day(); }
    // 1 = Sunday ... 7 = Saturday.
    int weekday() const;

    OADate dateOnly() const { return OADate(double(day())); }
    OADate addDays(long days) const { return OADate(serial_ + double(days)); }

    friend constexpr bool operator==(OADate a, OADate b) { return a.serial_ == b.serial_; }
    friend constexpr auto operator<=>(OADate a, OADate b) { return a.serial_ <=> b.serial_; }
    friend long operator-(OADate a, OADate b) { return a.day() - b.day(); }

private:
    double serial_ = 0.0;
};

// The years of absences, plan assignments and plan years the component works
// with. A date outside them is a slip of the keyboard, not a record: one absence
// ending in 9999 would mean millions of daily rows and thousands of plan years,
// so such dates are refused before any work starts.
struct YearRange {
    int first;
    int last;
};
inline constexpr YearRange kWorkingYears{1900, 2100};
// True for a date (time part ignored) inside kWorkingYears.
bool isWithinWorkingYears(OADate date);
// "<what> must be between 01 January 1900 and 31 December 2100"
QString outsideWorkingYearsMessage(const QString& what);

// DateSerial: months and days out of range roll over, as in DateSerial(2020, 13, 0).
OADate DateSerial(int year, int month, int day);

enum class DateInterval { Day, Week, Month, Quarter, Year, Hour, Minute, Second };
// DateAdd: adding months or years keeps the day, clamped to the month's last day.
OADate DateAdd(DateInterval interval, long number, OADate date);
// DateDiff: the number of interval boundaries crossed (days, months, years, hours,
// minutes, seconds); weeks are whole 7-day spans.
long DateDiff(DateInterval interval, OADate from, OADate to);

// English texts, never the locale's.
QString formatLongDate(OADate date);    // "05 March 2020"  (dd MMMM yyyy)
QString formatShortDate(OADate date);   // "05 Mar 2020"    (DD MMM YYYY)
QString formatIsoDate(OADate date);     // "2020-03-05"
QString formatHoursMinutes(OADate time); // "09:30"          (HH:MM)
QString englishMonthName(int month, bool abbreviated);
QString englishDayName(int weekday1Sunday, bool abbreviated);

// Reads "2020-03-05", "2020-03-05 10:00:00", "05 March 2020", "5 Mar 2020",
// "05/03/2020" (day first) and "09:30" (a time alone). Returns false on anything else.
bool parseDateText(const QString& text, OADate* out);

} // namespace osp
