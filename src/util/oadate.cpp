/*
 * Converts between Automation serial dates and Qt's QDate, QTime and QDateTime: the whole part
 * counts days from 30 December 1899 and the fraction is the time of day. On top of that sit
 * serial-based DateSerial, DateAdd and DateDiff arithmetic, English month and day names with fixed
 * display formats, and a date-text reader that tries the stored database shapes before looser
 * regular-expression forms. Before the epoch the time is a positive fraction of a negative day, so
 * each split into day and time truncates toward zero and takes the fraction's absolute value.
 */
#include "util/oadate.h"

#include <QRegularExpression>
#include <cmath>

namespace osp {
namespace {

// A function-local constant: other files' static initialisers may use dates before this file's are run.
QDate epoch()
{
    static const QDate value(1899, 12, 30);
    return value;
}

const char* const kMonthNames[12] = {"January", "February", "March", "April", "May", "June",
                                      "July", "August", "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Milliseconds on a straight time line (before the epoch the fraction of an
// Automation date counts forward from the start of its day), rounded so that
// 17:30 is not read as 17:29:59.999.
qint64 linearMsecs(OADate date)
{
    // Example: serial -1.25 is 29 December 1899 at 06:00, giving -86400000 + 21600000 = -64800000
    // ms, six hours into the day before the epoch.
    const double whole = std::trunc(date.serial());
    const double fraction = std::fabs(date.serial() - whole);
    return qint64(whole) * 86400000 + qint64(std::llround(fraction * 86400000.0));
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Division rounded toward minus infinity, so a moment just before a boundary, -1 ms, falls in
    // hour -1 rather than hour 0.
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

int monthFromName(const QString& name)
{
    // Matches the full English name or its first three letters, in any case; 0 for an unknown name
    // makes the later QDate invalid.
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonthNames[m]);
        if (name.compare(full, Qt::CaseInsensitive) == 0 || name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    if (name.compare(QLatin1String("Sept"), Qt::CaseInsensitive) == 0)
        return 9;
    return 0;
}

} // namespace

OADate OADate::fromQDate(const QDate& date)
{
    if (!date.isValid())
        return OADate();
    return OADate(double(epoch().daysTo(date)));
}

OADate OADate::fromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return OADate();
    const double days = double(epoch().daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Automation dates before the epoch keep the time as a positive fraction of a negative day.
    return OADate(days >= 0 ? days + fraction : days - fraction);
}

OADate OADate::today() { return fromQDate(QDate::currentDate()); }

// Truncates toward zero, so -1.25 is day -1, not -2.
long OADate::day() const { return long(std::trunc(serial_)); }

QDate OADate::toQDate() const { return epoch().addDays(day()); }

QTime OADate::toQTime() const
{
    const double fraction = std::fabs(serial_ - std::trunc(serial_));
    const int msecs = int(std::llround(fraction * 86400000.0));
    // A fraction that rounds to a full day is held at 23:59:59.999 so the time never wraps back to
    // midnight.
    return QTime(0, 0).addMSecs(msecs >= 86400000 ? 86399999 : msecs);
}

QDateTime OADate::toQDateTime() const { return QDateTime(toQDate(), toQTime()); }

// Qt numbers Monday 1 to Sunday 7; the modulo shifts that to Sunday 1 to Saturday 7, as
// englishDayName expects.
int OADate::weekday() const { return toQDate().dayOfWeek() % 7 + 1; }

bool isWithinWorkingYears(OADate date)
{
    const QDate day = date.toQDate();
    return day.isValid() && day.year() >= kWorkingYears.first && day.year() <= kWorkingYears.last;
}

QString outsideWorkingYearsMessage(const QString& what)
{
    return QStringLiteral("%1 must be between 01 January %2 and 31 December %3")
        .arg(what)
        .arg(kWorkingYears.first)
        .arg(kWorkingYears.last);
}

OADate DateSerial(int year, int month, int day)
{
    // Normalise the month first (it may be 0, negative or above 12), then add the days.
    long totalMonths = long(year) * 12 + (month - 1);
    // Floor rather than integer division keeps a negative month total in the right year. Example:
    // 2024 with month 0 gives 24287 months, so year 2023, month 12; month 13 gives 2025, month 1.
    int y = int(std::floor(totalMonths / 12.0));
    int m = int(totalMonths - long(y) * 12) + 1;
    const QDate first(y, m, 1);
    // Day 0 or below steps back into earlier months, so DateSerial(2024, 3, 0) is 29 February
    // 2024.
    return OADate::fromQDate(first.addDays(day - 1));
}

OADate DateAdd(DateInterval interval, long number, OADate date)
{
    const QDate d = date.toQDate();
    const double timePart = date.serial() - std::trunc(date.serial());
    auto withTime = [&](const QDate& nd) { return OADate(OADate::fromQDate(nd).serial() + timePart); };
    // Day, week and time intervals add straight to the serial number; months, quarters and years
    // go through QDate, which clamps to the month's last day, so 31 January plus one month is the
    // end of February, and the time of day is carried over.
    switch (interval) {
    case DateInterval::Day:
        return OADate(date.serial() + double(number));
    case DateInterval::Week:
        return OADate(date.serial() + 7.0 * double(number));
    case DateInterval::Month:
        return withTime(d.addMonths(int(number)));
    case DateInterval::Quarter:
        return withTime(d.addMonths(int(number * 3)));
    case DateInterval::Year:
        return withTime(d.addYears(int(number)));
    case DateInterval::Hour:
        return OADate(date.serial() + double(number) / 24.0);
    case DateInterval::Minute:
        return OADate(date.serial() + double(number) / 1440.0);
    case DateInterval::Second:
        return OADate(date.serial() + double(number) / 86400.0);
    }
    return date;
}

long DateDiff(DateInterval interval, OADate from, OADate to)
{
    const QDate a = from.toQDate();
    const QDate b = to.toQDate();
    switch (interval) {
    // Day counts compare whole days only, so the time of day is ignored; weeks are whole days
    // divided by seven, truncated toward zero.
    case DateInterval::Day:
        return to.day() - from.day();
    case DateInterval::Week:
        return (to.day() - from.day()) / 7;
    // Calendar boundaries crossed, not whole periods elapsed: 31 December to 1 January is one
    // month, one quarter and one year.
    case DateInterval::Month:
        return (b.year() - a.year()) * 12L + (b.month() - a.month());
    case DateInterval::Quarter:
        return (b.year() - a.year()) * 4L + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
    case DateInterval::Year:
        return b.year() - a.year();
    // Time intervals count boundaries crossed on the straight millisecond line, so 10:59:59 to
    // 11:00:00 is one hour.
    case DateInterval::Hour:
        return long(floorDiv(linearMsecs(to), 3600000) - floorDiv(linearMsecs(from), 3600000));
    case DateInterval::Minute:
        return long(floorDiv(linearMsecs(to), 60000) - floorDiv(linearMsecs(from), 60000));
    case DateInterval::Second:
        return long(floorDiv(linearMsecs(to), 1000) - floorDiv(linearMsecs(from), 1000));
    }
    return 0;
}

QString englishMonthName(int month, bool abbreviated)
{
    if (month < 1 || month > 12)
        return {};
    const QString full = QString::fromLatin1(kMonthNames[month - 1]);
    return abbreviated ? full.left(3) : full;
}

QString englishDayName(int weekday1Sunday, bool abbreviated)
{
    if (weekday1Sunday < 1 || weekday1Sunday > 7)
        return {};
    const QString full = QString::fromLatin1(kDayNames[weekday1Sunday - 1]);
    return abbreviated ? full.left(3) : full;
}

QString formatLongDate(OADate date)
{
    // Two-digit day, full English month name and four-digit year, as 05 March 2024;
    // formatShortDate gives 05 Mar 2024.
    const QDate d = date.toQDate();
    return twoDigits(d.day()) + QLatin1Char(' ') + englishMonthName(d.month(), false) + QLatin1Char(' ')
        + QString::number(d.year());
}

QString formatShortDate(OADate date)
{
    const QDate d = date.toQDate();
    return twoDigits(d.day()) + QLatin1Char(' ') + englishMonthName(d.month(), true) + QLatin1Char(' ')
        + QString::number(d.year());
}

QString formatIsoDate(OADate date) { return date.toQDate().toString(Qt::ISODate); }

QString formatHoursMinutes(OADate time)
{
    const QTime t = time.toQTime();
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

namespace {

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss", the shapes the database stores, read
// without a regular expression (a recalculation reads hundreds of thousands).
// False for any other text, which the general reader then tries.
bool parseStoredDateText(const QString& text, OADate* out)
{
    const qsizetype length = text.size();
    // Only the exact lengths of the two stored shapes qualify; padded or shorter text falls
    // through to the general reader.
    if (length != 10 && length != 19)
        return false;
    const QChar* c = text.constData();
    auto digits = [c](int from, int count, int* value) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t ch = c[i].unicode();
            if (ch < u'0' || ch > u'9')
                return false;
            v = v * 10 + int(ch - u'0');
        }
        *value = v;
        return true;
    };
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    // Separators are checked at fixed positions before any digits are read.
    if (c[4] != u'-' || c[7] != u'-' || !digits(0, 4, &y) || !digits(5, 2, &m) || !digits(8, 2, &d))
        return false;
    if (length == 19
        && (c[10] != u' ' || c[13] != u':' || c[16] != u':' || !digits(11, 2, &hh) || !digits(14, 2, &mm)
            || !digits(17, 2, &ss)))
        return false;
    // QDate rejects impossible days such as 2023-02-30, and the time fields are range-checked, so
    // a false here also defers to the general reader.
    const QDate date(y, m, d);
    if (!date.isValid() || hh > 23 || mm > 59 || ss > 59)
        return false;
    *out = OADate(OADate::fromQDate(date).serial() + (hh * 3600 + mm * 60 + ss) / 86400.0);
    return true;
}

} // namespace

bool parseDateText(const QString& raw, OADate* out)
{
    if (parseStoredDateText(raw, out))
        return true;
    // The fast path does not trim, so only the general forms tolerate surrounding spaces.
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return false;
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    static const QRegularExpression named(QStringLiteral(R"(^(\d{1,2})[ -]([A-Za-z]{3,9})[ -](\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression slashed(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression timeOnly(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));

    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    QRegularExpressionMatch match;
    // Forms are tried in the order ISO, named month, slashed, time only; captures that took no
    // part read as 0, so a missing time is midnight. ISO accepts a T separator and ignores
    // fractional seconds.
    if ((match = iso.match(text)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    } else if ((match = named.match(text)).hasMatch()) {
        d = match.captured(1).toInt();
        m = monthFromName(match.captured(2));
        y = match.captured(3).toInt();
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    } else if ((match = slashed.match(text)).hasMatch()) {
        // Slashed text is day first: 03/04/2024 is 3 April.
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        hh = match.captured(4).toInt();
        mm = match.captured(5).toInt();
        ss = match.captured(6).toInt();
    } else if ((match = timeOnly.match(text)).hasMatch()) {
        hh = match.captured(1).toInt();
        mm = match.captured(2).toInt();
        ss = match.captured(3).toInt();
        // 24:00 alone is allowed and becomes serial 1.0, a whole day; other times give a fraction
        // with no date part.
        if (hh > 24 || mm > 59 || ss > 59 || (hh == 24 && (mm || ss)))
            return false;
        *out = OADate((hh * 3600 + mm * 60 + ss) / 86400.0);
        return true;
    } else {
        return false;
    }
    // An unknown month name left m at 0, which fails here.
    const QDate date(y, m, d);
    if (!date.isValid() || hh > 23 || mm > 59 || ss > 59)
        return false;
    *out = OADate(OADate::fromQDate(date).serial() + (hh * 3600 + mm * 60 + ss) / 86400.0);
    return true;
}

} // namespace osp
