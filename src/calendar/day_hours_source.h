#pragma once

#include "calendar/session_types.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_rows.h"
#include "calendar/shift_sessions.h"
#include "util/oadate.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace osp {

class ClsServerExe;

// The hours of one employee's working days under one working pattern, read for
// a range of dates at once (a few statements) and answered per day from memory.
// The per-day objects it hands out are the same as InitialiseSessions /
// InitialiseDayDefaults would build for that day.
//
// Days outside the range are answered too, by reading that day on its own.
// A source made before sessions, day defaults or days were written (see
// invalidateWorkingCalendar) no longer isCurrent(); make a new one.
class DayHoursSource {
public:
    DayHoursSource(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to);

    qint32 patternId() const { return patternId_; }
    qint32 masterId() const { return masterId_; }
    // False when a statement failed while reading (then nothing was read).
    bool isLoaded() const { return loaded_; }
    bool covers(OADate day) const { return day.day() >= from_ && day.day() <= to_; }
    bool isCurrent() const;

    // Hours of the day as "hh:mm": from the employee's override sessions of the
    // day when there are any, else the pattern's sessions of the day, else the
    // pattern's day defaults (pattern id above 0); "" when none of them exist.
    QString GetDayHours(OADate day, const QString& startTime, const QString& endTime, AMorPM half) const;

    // The sessions of the day (Session: the pattern's; OverrideSession: the employee's).
    std::unique_ptr<clsShiftSessions> sessionsOf(OADate day, SessionType type) const;
    // The pattern's day defaults (Ndx 0 when it has none).
    std::unique_ptr<clsShiftDayDefaults> dayDefaults() const;

private:
    std::vector<const ShiftSessionRow*> rowsOf(const std::vector<ShiftSessionRow>& rows, long day) const;

    ClsServerExe* server_;
    qint32 patternId_;
    qint32 masterId_;
    long from_;
    long to_;
    bool loaded_ = true;
    quint64 generation_ = 0;
    std::optional<QString> planName_;
    QMap<long, QString> patternSplits_;
    QMap<long, QString> personSplits_;
    ShiftDefaultsRow defaults_;
    std::vector<ShiftSessionRow> patternSessions_;
    std::vector<ShiftSessionRow> overrideSessions_;
};

} // namespace osp
