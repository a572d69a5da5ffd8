#pragma once

#include "util/currency.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

class Session;

// What a user set by hand on one day of an absence. A value counts only where
// its override is ticked; an unticked override hands the value back to the
// calculation.
struct DayOverrideEntry {
    bool overrideHours = false;
    double hours = 0.0;
    bool overrideCost = false;
    Currency cost;
    bool overrideWorkingDay = false;
    bool workingDay = false;
    bool overrideWaitingDay = false;
    bool waitingDay = false;
    bool overrideExcludedDay = false;
    bool excludedDay = false;
};

// Writes the hand-set values of one day of an absence and works the employee
// out again from that absence on, all in one transaction: the day keeps what
// was set by hand, every other value follows from the calculation. "" on
// success, otherwise what failed; then nothing was written.
QString SaveDayOverride(Session& session, qint32 masterId, qint32 absenceId, OADate day, const DayOverrideEntry& entry);

} // namespace osp
