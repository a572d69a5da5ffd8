#pragma once

#include "calendar/session_types.h"
#include "util/oadate.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace osp {

class ClsServerExe;

// Rows of the session tables as read, for the session classes and the hours
// source. Times are "HH:MM"; h.mm numbers are rounded to two decimals.
struct ShiftBreakRow {
    qint32 Ndx = 0;
    qint32 ownerId = 0; // Session_Id or Default_Id
    QString start;
    QString end;
    qint32 breakTypeId = 0;
    QString breakTypeName;
    bool reduceHours = false;
};

struct ShiftOverrides {
    double overrideHours = 0.0;
    bool overrideHoursChecked = false;
    double overrideAMBreakHours = 0.0;
    double overridePMBreakHours = 0.0;
    bool overrideBreakHoursChecked = false;
};

struct ShiftSessionRow {
    qint32 Ndx = 0;
    qint32 planId = 0;
    qint32 masterId = 0;
    long day = 0; // whole days of Session_Date
    QString start;
    QString end;
    ShiftOverrides overrides;
    std::vector<ShiftBreakRow> breaks;
};

struct ShiftDefaultsRow {
    qint32 Ndx = 0;
    qint32 planId = 0;
    QString amPmSplit;
    QString defaultStart;
    QString defaultEnd;
    QString dayStart;
    QString dayEnd;
    ShiftOverrides overrides;
    std::vector<ShiftBreakRow> breaks;
};

// Every reader returns none when a statement failed.

// Plan_Name of the pattern with that id ("" when there is none).
std::optional<QString> loadPatternName(ClsServerExe& server, qint32 patternId);

// The first AM_PM_Split (lowest Ndx) of each date from..to: of the pattern's days
// (Session) or of the employee's override days (OverrideSession).
std::optional<QMap<long, QString>> loadDaySplits(ClsServerExe& server, SessionType type, const QString& patternName, qint32 masterId,
                                                 OADate from, OADate to);

// The sessions from..to, each with its breaks (breaks whose type row is missing
// are left out), ordered by start time, then Ndx: the pattern's (Session, by
// Plan_Id) or the employee's (OverrideSession, by Master_Id).
std::optional<std::vector<ShiftSessionRow>> loadSessionRows(ClsServerExe& server, SessionType type, qint32 patternId, qint32 masterId,
                                                            OADate from, OADate to);

// The breaks of one session, in start time order.
std::optional<std::vector<ShiftBreakRow>> loadSessionBreakRows(ClsServerExe& server, qint32 sessionId);

// The pattern's day defaults (lowest Ndx when there are several); no row gives
// a row with Ndx 0. Breaks are read only when asked for.
std::optional<ShiftDefaultsRow> loadDayDefaultsRow(ClsServerExe& server, qint32 patternId, bool withBreaks);

// What a pattern's day hours over a range of dates are worked out from.
// A working pattern's own rows over a range of dates: the same for every
// employee on the pattern.
struct PatternDayRows {
    QString patternName;                          // "" when the pattern has no row
    QMap<long, QString> patternSplits;            // loadDaySplits(Session)
    std::vector<ShiftSessionRow> patternSessions; // loadSessionRows(Session)
    ShiftDefaultsRow defaults;                    // loadDayDefaultsRow(with breaks)
};
struct PatternRangeRows {
    // The pattern's rows over patternFrom..patternTo; none when they were not asked for.
    std::shared_ptr<const PatternDayRows> pattern;
    QMap<long, QString> personSplits;             // loadDaySplits(OverrideSession)
    std::vector<ShiftSessionRow> overrideSessions;
};
// The employee's rows over from..to and, unless `withPattern` is false, the
// pattern's over patternFrom..patternTo, all read together: on a server, one
// round trip instead of one per table.
std::optional<PatternRangeRows> loadPatternRange(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to,
                                                 bool withPattern, OADate patternFrom, OADate patternTo);

// Orders breaks by start time, then Ndx.
void sortBreakRows(std::vector<ShiftBreakRow>& breaks);

} // namespace osp
