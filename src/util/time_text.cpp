/*
 * Turns what is typed into a time box into an "hh:mm" text. ReadTimeText swaps "." for ":", builds
 * a candidate with PadTimeDigits according to where the first colon sits, and checks it with
 * isValidCandidate. ValidateTimeText adds the notice to the user, and FilterTimeKey screens the
 * keystrokes before any of this.
 */
#include "util/time_text.h"

#include "util/prompt_service.h"

namespace osp {
namespace {

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "" (no candidate) and out-of-range hours or minutes are all invalid.
bool isValidCandidate(const QString& candidate)
{
    // Only the hour and minute digits are checked, not the third character; "24:00" passes, while
    // "24:01" and "12:60" fail.
    if (candidate.size() != 5)
        return false;
    const QString hours = candidate.left(2);
    const QString minutes = candidate.mid(3, 2);
    if (!allDigits(hours) || !allDigits(minutes))
        return false;
    if (hours == QLatin1String("24") && minutes != QLatin1String("00"))
        return false;
    return hours.toInt() <= 24 && minutes.toInt() < 60;
}

} // namespace

QString PadTimeDigits(const QString& digits)
{
    switch (digits.size()) {
    case 1:
        return QLatin1Char('0') + digits + QLatin1String(":00");
    case 2:
        return digits + QLatin1String(":00");
    case 3:
        // Three digits read as two hour digits and one tens-of-minutes digit: "123" becomes
        // "12:30".
        return digits.left(2) + QLatin1Char(':') + digits.mid(2, 1) + QLatin1Char('0');
    case 4:
        return digits.left(2) + QLatin1Char(':') + digits.right(2);
    default:
        return QString();
    }
}

bool ReadTimeText(const QString& typed, QString* hhmm)
{
    QString text = typed;
    text.replace(QLatin1Char('.'), QLatin1Char(':'));

    QString candidate;
    if (text.size() < 5 && allDigits(text)) {
        candidate = PadTimeDigits(text);
    } else {
        QString digits = text;
        digits.remove(QLatin1Char(':'));
        if (allDigits(digits) && digits.size() < 5) {
            // Zero when there is no colon. A colon second, as in "9:3" or "9:30", means one hour
            // digit, so a "0" goes in front: "930" becomes "09:30". A colon third, as in "12:3",
            // pads the digits as they are.
            const int colon = text.indexOf(QLatin1Char(':')) + 1; // 1-based position
            if (colon == 2) {
                if (text.size() != 5)
                    candidate = PadTimeDigits(QLatin1Char('0') + digits);
            } else if (colon == 3) {
                candidate = PadTimeDigits(digits);
            }
        }
    }

    if (text == QLatin1String("00:00")) {
        *hhmm = text;
        return true;
    }
    // On false, *hhmm is left as it was.
    if (!isValidCandidate(candidate))
        return false;
    *hhmm = candidate;
    return true;
}

QString ValidateTimeText(QString& text)
{
    text.replace(QLatin1Char('.'), QLatin1Char(':'));
    QString hhmm;
    if (ReadTimeText(text, &hhmm))
        return hhmm;

    promptService().MsgBox(QStringLiteral("Please enter a valid time value.") + QLatin1Char('\r')
                               + QStringLiteral("Example: '09:00'"),
                           vbInformation, QStringLiteral("Validate Time Value"));
    // A refused text and a typed midnight both give "00:00"; only ReadTimeText tells them apart.
    return QStringLiteral("00:00");
}

void FilterTimeKey(qint16& KeyAscii)
{
    if (KeyAscii == 8)
        return;
    // Codes 48 to 58 are the ASCII digits and ':'.
    if (KeyAscii < 48 || KeyAscii > 58)
        KeyAscii = 0;
}

} // namespace osp
