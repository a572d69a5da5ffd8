#pragma once

#include "calendar/shift_sessions.h"
#include "util/oadate.h"

#include <QSet>

namespace osp {
class ClsServerExe;
}

// Each reads and writes through the server it is given: the database of the
// module the screen is shown for.
namespace osp::ui::override_sessions {

// The employee's override sessions of one date, with their breaks, read through
// the calendar's session classes (patternId gives the day window and split).
// None when they could not be read.
ShiftSessionsPtr load(ClsServerExe& server, qint32 masterId, qint32 patternId, OADate date);

// Saves one override session (its parent names the employee) and marks the date
// as carrying override sessions (override day Type 2: added when the date has no
// override day, an override to work day turns into 2), in one transaction. The
// working calendar is then read afresh. False, with nothing written, when the
// session is refused or a write fails.
bool save(ClsServerExe& server, clsShiftSession& session);

// Deletes one override session with its breaks; when it was the date's last, an
// override day of Type 2 goes too. One transaction.
bool remove(ClsServerExe& server, clsShiftSession& session, qint32 masterId);

// The dates (whole days) on which the employee has override sessions; none when
// they could not be read.
std::optional<QSet<long>> datesWithSessions(ClsServerExe& server, qint32 masterId);

} // namespace osp::ui::override_sessions
