#pragma once

#include "calendar/session_types.h"

#include <QString>
#include <vector>

namespace osp {

// The totalling rules of a day's timed blocks, apart from where the blocks come
// from. Times are "HH:MM" texts of one day, "24:00" being the end of the day.
struct HoursBreak {
    QString start;
    QString end;
    bool reduceHours = false;
};

struct HoursBlock {
    QString start;
    QString end;
    bool overrideHoursChecked = false;
    double overrideHours = 0.0; // h.mm
    bool overrideBreakHoursChecked = false;
    double overrideAMBreakHours = 0.0; // h.mm
    double overridePMBreakHours = 0.0; // h.mm
    std::vector<HoursBreak> breaks;
};

// Hours of a day's sessions inside the window given by startTime / endTime and
// the half of the day, as "hh:mm". A session lying wholly outside the window
// counts nothing; a session ending earlier than it starts runs over midnight.
QString SessionsHours(const std::vector<HoursBlock>& sessions, const QString& amPmSplit, const QString& startTime,
                      const QString& endTime, AMorPM half);

// Hours of a pattern's default day inside the same window, as "hh:mm".
QString DefaultDayHours(const HoursBlock& defaults, const QString& amPmSplit, const QString& startTime,
                        const QString& endTime, AMorPM half);

// Seconds after midnight of a clock time "H:MM" or "HH:MM[:SS]" (hours 0 to 23);
// false for anything else.
bool ClockSeconds(const QString& text, int* seconds);

} // namespace osp
