#pragma once

#include "calendar/session_types.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

class clsEmployeeExternalData;
class Session;

// The hours of absence on one day as "hh:mm" text: hours set by hand on the
// absence's stored row for the day, else the employee's override sessions, the
// pattern's sessions or the pattern's day defaults, within the given times and
// half; "" when none of them exist. The last answer is kept: asking the same
// question again costs nothing.
QString GetAbsenceDayHours(Session& session, qint32 absenceId, const clsEmployeeExternalData& employee, OADate day,
                           const QString& patternName, const QString& startTime, const QString& endTime, AMorPM half);

} // namespace osp
