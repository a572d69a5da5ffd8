#pragma once

#include "util/number_text.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

// Absence frequency score: working days lost times occurrences squared.
double BradfordFactor(double workingDaysLost, qint32 occurrences);

// "7.5 working days lost in 3 occurrences since 14 Mar 2023" (singular words
// for exactly one day and exactly one occurrence).
QString BradfordDetails(double workingDaysLost, qint32 occurrences, OADate since);


} // namespace osp
