/*
 * Reads and shows the text of date boxes: typed text is normalised to slashes, read as
 * day/month/year when it matches the slashed pattern, otherwise handed to parseDateText, and both
 * routes reject years outside 100..9999.
 */
#include "ui/kit/date_text.h"

#include <QDate>
#include <QRegularExpression>

namespace osp::ui {
namespace {

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// Example: 29 becomes 2029, 30 becomes 1930.
int windowedYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

bool inRange(const QDate& date) { return date.isValid() && date.year() >= 100 && date.year() <= 9999; }

} // namespace

QString normaliseTypedDate(const QString& typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char('.'), QLatin1Char('/'));
    if ((text.size() == 6 || text.size() == 8) && allDigits(text))
        return text.left(2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.mid(4);
    return text;
}

bool readTypedDate(const QString& typed, OADate* out)
{
    const QString text = normaliseTypedDate(typed);
    if (text.isEmpty())
        return false;

    static const QRegularExpression slashed(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})$)"));
    const QRegularExpressionMatch match = slashed.match(text);
    if (match.hasMatch()) {
        const QString yearText = match.captured(3);
        const int year = yearText.size() == 2 ? windowedYear(yearText.toInt()) : yearText.toInt();
        // An impossible day such as 31/02 gives an invalid QDate, which inRange rejects.
        const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
        if (!inRange(date))
            return false;
        *out = OADate::fromQDate(date);
        return true;
    }

    // The named and ISO forms; a time of day (alone or after a date) is no date here.
    if (text.contains(QLatin1Char(':')))
        return false;
    OADate parsed;
    if (!parseDateText(text, &parsed) || !inRange(parsed.toQDate()))
        return false;
    *out = parsed.dateOnly();
    return true;
}

QString dateBoxText(OADate date) { return date.isZero() ? QString() : formatShortDate(date); }

bool isTodayKey(const QString& text, const QString& key)
{
    return text.isEmpty() && (key == QLatin1String("t") || key == QLatin1String("T"));
}

} // namespace osp::ui
