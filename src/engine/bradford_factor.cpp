#include "engine/bradford_factor.h"

#include <cmath>

namespace osp {

double BradfordFactor(double workingDaysLost, qint32 occurrences)
{
    return workingDaysLost * double(occurrences) * double(occurrences);
}

QString BradfordDetails(double workingDaysLost, qint32 occurrences, OADate since)
{
    return plainNumber(workingDaysLost)
        + (workingDaysLost == 1.0 ? QStringLiteral(" working day lost in ") : QStringLiteral(" working days lost in "))
        + QString::number(occurrences)
        + (occurrences == 1 ? QStringLiteral(" occurrence since ") : QStringLiteral(" occurrences since "))
        + formatShortDate(since);
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace osp
