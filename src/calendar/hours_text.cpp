/*
 * Converts between hours numbers, h.mm numbers and "hh:mm" texts. Typed texts go through
 * NormaliseTimeText before being split at the colon. h.mm numbers are first printed with two
 * decimals so that their decimals read as minutes.
 */
#include "calendar/hours_text.h"

#include <QRegularExpression>
#include <cmath>

namespace osp {
namespace {

QString twoDigitsAtLeast(qint64 part)
{
    QString text = QString::number(part);
    // Only one-digit texts are padded, so 100 stays "100".
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

} // namespace

QString HoursToText(double hours)
{
    // NaN and infinities give "00:00".
    if (!std::isfinite(hours))
        return QStringLiteral("00:00");
    qint64 whole = qint64(std::floor(hours));
    // Round half to even, as the conversion to a whole number does.
    qint64 minutes = qint64(std::nearbyint(60.0 * (hours - double(whole))));
    if (minutes >= 60) { // 7.99999 hours is 8:00, not 7:60
        whole += 1;
        minutes -= 60;
    }
    return twoDigitsAtLeast(whole) + QLatin1Char(':') + twoDigitsAtLeast(minutes);
}

QString NormaliseTimeText(QString& text)
{
    // A colon at index 1 means a one-digit hour is already written, such as "7:30", and the text
    // is returned untouched.
    if (text.indexOf(QLatin1Char(':')) == 1)
        return text;
    switch (text.size()) {
    case 1:
        text = QLatin1Char('0') + text + QLatin1String(":00");
        break;
    case 2:
    case 3:
        text += QLatin1String(":00");
        break;
    case 4:
        text += QLatin1Char('0');
        break;
    default:
        break;
    }
    return text;
}

qint32 TimeTextToMinutes(QString& text)
{
    // A numeric text with a decimal point is reprinted with exactly two decimals, e.g. "7.5" ->
    // "7.50" -> "7:50" -> 7*60+50 = 470. A non-numeric text only has its points turned into
    // colons.
    if (text.contains(QLatin1Char('.'))) {
        bool numeric = false;
        const double number = text.trimmed().toDouble(&numeric);
        if (numeric && std::isfinite(number))
            text = QString::number(number, 'f', 2);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(':'));
    NormaliseTimeText(text);
    const int colon = text.indexOf(QLatin1Char(':'));
    // Without a colon the whole text is hours; parts that are not numbers count as 0.
    const QString hoursPart = colon < 0 ? text : text.left(colon);
    const QString minutesPart = colon < 0 ? QString() : text.mid(colon + 1);
    return qint32(hoursPart.trimmed().toInt() * 60 + minutesPart.trimmed().toInt());
}

qint32 HoursNumberToMinutes(double hmm)
{
    if (!std::isfinite(hmm))
        return 0;
    // Printed with two decimals, e.g. 7.3 -> "7.30" -> "7:30" -> 450 minutes.
    QString text = QString::number(hmm, 'f', 2);
    return TimeTextToMinutes(text);
}

double RoundHoursNumber(double hmm)
{
    if (!std::isfinite(hmm))
        return 0.0;
    return QString::number(hmm, 'f', 2).toDouble();
}

QString FormatTimeText(const Value& stored)
{
    if (stored.isEmptyOrNull())
        return QString();
    // A Date value is formatted by formatHoursMinutes, without the text checks below.
    if (stored.type() == ValueType::Date)
        return formatHoursMinutes(stored.toDate());
    const QString text = stored.toString().trimmed();
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::\\d{1,2})?$"));
    const QRegularExpressionMatch m = time.match(text);
    // Texts that are not one- or two-digit hours and minutes, with optional seconds, are returned
    // trimmed but otherwise unchanged.
    if (!m.hasMatch())
        return text;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    // Out-of-range parts such as "24:00" or "9:75" are kept as written. Seconds are dropped, e.g.
    // "9:5:30" -> "09:05".
    if (hours > 23 || minutes > 59)
        return text;
    return twoDigitsAtLeast(hours) + QLatin1Char(':') + twoDigitsAtLeast(minutes);
}

} // namespace osp
