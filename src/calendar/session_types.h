#pragma once

#include <QtGlobal>

namespace osp {

// Where a timed block of a working day comes from.
enum class SessionType : qint32 {
    Session = 0,         // a session of a working pattern on one date
    DefaultDay = 1,      // the default day of a working pattern
    OverrideSession = 2, // a session of one employee on one date
};

// Which part of a day the hours are asked for.
enum class AMorPM : qint32 {
    Both = 0, // the whole day
    AM = 1,   // the morning: up to the day's AM/PM split
    PM = 2,   // the afternoon: from the split on
};

} // namespace osp
