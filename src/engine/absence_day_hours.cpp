/*
 * Answers the absence hours of one day, first from a stored daily row whose hours were set by
 * hand, else from a DayHoursSource built on the working pattern. The last question and its answer
 * are remembered in a LastAnswer held by the session.
 */
#include "engine/absence_day_hours.h"

#include "calendar/day_hours_source.h"
#include "calendar/hours_text.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "host/cls_employee_external_data.h"
#include "host/session.h"

namespace osp {
namespace {

// Kept in the session: a new log-on starts afresh.
struct LastAnswer {
    qint32 absenceId = -1;
    qint32 masterId = 0;
    // The day number is compared, so any time of day on the same date still matches.
    long day = 0;
    QString pattern, start, end;
    AMorPM half = AMorPM::Both;
    QString hours;
    bool valid = false;
};

} // namespace

QString GetAbsenceDayHours(Session& session, qint32 absenceId, const clsEmployeeExternalData& employee, OADate day,
                           const QString& patternName, const QString& startTime, const QString& endTime, AMorPM half)
{
    LastAnswer& last = session.cache<LastAnswer>();
    // Only a positive absence id can be answered from the cache: any other id is worked out every
    // time, though its answer is still stored.
    if (last.valid && absenceId > 0 && last.absenceId == absenceId && last.masterId == employee.Master_Id()
        && last.day == day.day() && last.pattern == patternName && last.start == startTime && last.end == endTime
        && last.half == half)
        return last.hours;

    QString hours;
    bool found = false;
    if (absenceId > 0) {
        // No hand-set hours read (none set, or the read failed): the pattern gives them.
        const Result<RecordsetPtr> rs =
            session.server().fetch(QStringLiteral("SELECT Hours FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND Start_Date = ? "
                                                  "AND Master_Id = ? AND COALESCE(Hours_Overriden, 0) <> 0"),
                                   {Value(int(absenceId)), Value(day.dateOnly()), Value(int(employee.Master_Id()))});
        if (rs && !rs.value()->EOF_()) {
            // Only the first matching row's hours are used.
            rs.value()->MoveFirst();
            hours = rs.value()->value(QStringLiteral("Hours")).toString();
            found = true;
        }
    }
    if (!found) {
        const DayHoursSource source(session.server(), GetWorkingPatternId(session, patternName), employee.Master_Id(), day, day);
        hours = source.GetDayHours(day, startTime, endTime, half);
    }
    // Every call replaces the remembered answer, so only the latest question is kept.
    last = {absenceId, employee.Master_Id(), day.day(), patternName, startTime, endTime, half, hours, true};
    return hours;
}

} // namespace osp
