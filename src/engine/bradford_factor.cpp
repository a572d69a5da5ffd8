/*
 * Scores absence frequency and words it; for example, 4 days lost in 3 occurrences gives 4 × 3 × 3
 * = 36.
 */
#include "engine/bradford_factor.h"

#include <cmath>

namespace osp {

double BradfordFactor(double workingDaysLost, qint32 occurrences)
{
    return workingDaysLost * double(occurrences) * double(occurrences);
}

QString BradfordDetails(double workingDaysLost, qint32 occurrences, OADate since)
{
    // Only exactly 1.0 day reads singular; 0.5 reads "working days".
    return plainNumber(workingDaysLost)
        + (workingDaysLost == 1.0 ? QStringLiteral(" working day lost in ") : QStringLiteral(" working days lost in "))
        + QString::number(occurrences)
        + (occurrences == 1 ? QStringLiteral(" occurrence since ") : QStringLiteral(" occurrences since "))
        + formatShortDate(since);
}

} // namespace osp
