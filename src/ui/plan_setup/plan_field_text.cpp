/*
 * Text helpers for the plan setup boxes. They filter typed text down to digits while keeping the
 * cursor in place, turn digit text into clamped integers, read and write decimals with a point
 * whatever the machine's language, map cut-off list positions to stored values, and build the
 * caption lists.
 */
#include "ui/plan_setup/plan_field_text.h"

#include "plans/plan_enums.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace osp::ui {

FilteredText KeepDigitsOnly(const QString& text, int cursor, bool allowPoint)
{
    FilteredText out;
    // Each character dropped before the cursor moves the cursor one place left. For "1a2" with the
    // cursor at 3, the text becomes "12" and the cursor 2.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool keep = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (allowPoint && c == QLatin1Char('.'));
        if (keep)
            out.text += c;
        else if (i < cursor)
            --out.cursor;
    }
    out.cursor += cursor;
    // This clamps a cursor passed in outside the text.
    if (out.cursor < 0)
        out.cursor = 0;
    if (out.cursor > out.text.size())
        out.cursor = int(out.text.size());
    return out;
}

qint32 wholeNumber32(const QString& digits)
{
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // Digit text too long even for qlonglong fails to convert, so it gives the 32-bit maximum
    // rather than 0, just as a value over that maximum does.
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

qint16 wholeNumber16(const QString& digits)
{
    const qint32 value = wholeNumber32(digits);
    // For example, "40000" gives 32767.
    return value > std::numeric_limits<qint16>::max() ? std::numeric_limits<qint16>::max() : qint16(value);
}

std::optional<double> readDecimalText(const QString& text)
{
    const QString t = text.trimmed();
    // Blank or all-space text reads as 0, not as a failure.
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale makes "." the only decimal separator; results that are infinite or not a number
    // are refused.
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString decimalText(double value)
{
    // Up to 15 significant digits, and 'g' drops trailing zeros: 12.5 gives "12.5" and 50 gives
    // "50".
    return QString::number(value, 'g', 15);
}

int cutOffValueOfIndex(int index)
{
    // Indexes 0 to 3 are stored as they are; index 4 becomes 101 and index 34 becomes 131.
    // cutOffIndexOfValue undoes this.
    return index < 4 ? index : index + 97;
}

int cutOffIndexOfValue(int value)
{
    return value < 4 ? value : value - 97;
}

QStringList starterCutOffCaptions()
{
    QStringList captions;
    // 35 entries are the four named ones plus the days 1 to 31.
    for (int i = 0; i < 35; ++i)
        captions << RoundingTypeCaption(cutOffValueOfIndex(i));
    return captions;
}

QStringList leaverCutOffCaptions()
{
    QStringList captions;
    for (int i = 0; i < 35; ++i)
        captions << LeaverRoundingTypeCaption(cutOffValueOfIndex(i));
    return captions;
}

QStringList monthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
            QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

int lastStartDayOfMonth(int month)
{
    // February is always 28, with no leap day; any month outside 1 to 12 falls to 31.
    switch (month) {
    case 2:
        return 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

QStringList roundingCaptions(const QString& unitsText)
{
    // The last character of the units is dropped ("Days" gives "Day", "Hours" gives "Hour"), but
    // empty units use "Days" whole, which gives "... Half Days".
    const QString u = unitsText.isEmpty() ? QStringLiteral("Days") : unitsText.left(unitsText.size() - 1);
    return {QStringLiteral("Round Up to Half ") + u, QStringLiteral("Round to Nearest Half ") + u,
            QStringLiteral("Round Down to Full ") + u, QStringLiteral("Round Up to Full ") + u,
            QStringLiteral("Round to 2 Decimal Places")};
}

} // namespace osp::ui
