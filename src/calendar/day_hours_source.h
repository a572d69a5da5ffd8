#pragma once

#include "calendar/session_types.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_rows.h"
#include "calendar/shift_sessions.h"
#include "util/oadate.h"

#include <QMap>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace osp {

class ClsServerExe;

// The pattern's own rows kept for a run over many employees: read once for a
// range of dates, and again only for a range it does not cover (then for both
// together) or after the calendar was written (invalidateWorkingCalendar).
class PatternRowsCache {
public:
    // The pattern's rows covering from..to (days); when none are kept, the
    // range to read them for instead: from..to widened to what is kept
    // already, so that the next employees find it.
    struct Found {
        std::shared_ptr<const PatternDayRows> rows;
        long readFrom = 0;
        long readTo = 0;
    };
    Found find(qint32 patternId, long from, long to) const;
    void keep(qint32 patternId, long from, long to, std::shared_ptr<const PatternDayRows> rows);

private:
    struct Kept {
        long from = 0;
        long to = 0;
        quint64 generation = 0;
        std::shared_ptr<const PatternDayRows> rows;
    };
    std::map<qint32, Kept> kept_;
};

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
    // With `shared`, the pattern's own rows come from it when it has them (and
    // are kept there when they are read).
    DayHoursSource(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to,
                   PatternRowsCache* shared = nullptr);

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
    std::shared_ptr<const PatternDayRows> pattern_; // never none once constructed
    QMap<long, QString> personSplits_;
    std::vector<ShiftSessionRow> overrideSessions_;
};

} // namespace osp
