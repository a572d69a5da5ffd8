#include "calendar/day_hours_source.h"

#include "calendar/working_calendar.h"

#include <algorithm>

namespace osp {

DayHoursSource::DayHoursSource(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to)
    : server_(&server), patternId_(patternId), masterId_(masterId), from_(std::min(from.day(), to.day())),
      to_(std::max(from.day(), to.day())), generation_(workingCalendarGeneration())
{
    std::optional<PatternRangeRows> rows = loadPatternRange(server, patternId, masterId, OADate{double(from_)}, OADate{double(to_)});
    if (!rows) {
        loaded_ = false;
        return;
    }
    if (!rows->patternName.isEmpty())
        planName_ = rows->patternName;
    patternSplits_ = std::move(rows->patternSplits);
    personSplits_ = std::move(rows->personSplits);
    patternSessions_ = std::move(rows->patternSessions);
    overrideSessions_ = std::move(rows->overrideSessions);
    defaults_ = std::move(rows->defaults);
}

bool DayHoursSource::isCurrent() const
{
    return generation_ == workingCalendarGeneration();
}

std::vector<const ShiftSessionRow*> DayHoursSource::rowsOf(const std::vector<ShiftSessionRow>& rows, long day) const
{
    std::vector<const ShiftSessionRow*> out;
    // Rows are ordered by day first.
    auto it = std::lower_bound(rows.begin(), rows.end(), day,
                               [](const ShiftSessionRow& r, long d) { return r.day < d; });
    for (; it != rows.end() && it->day == day; ++it)
        out.push_back(&*it);
    return out;
}

std::unique_ptr<clsShiftSessions> DayHoursSource::sessionsOf(OADate day, SessionType type) const
{
    auto sessions = std::make_unique<clsShiftSessions>(server_);
    if (!covers(day)) {
        sessions->InitialiseSessions(day, patternId_, type, masterId_);
        return sessions;
    }
    const long d = day.day();
    std::optional<QString> daySplit;
    std::vector<const ShiftSessionRow*> rows;
    if (type == SessionType::OverrideSession) {
        if (personSplits_.contains(d))
            daySplit = personSplits_.value(d);
        rows = rowsOf(overrideSessions_, d);
    } else if (type == SessionType::Session) {
        if (patternSplits_.contains(d))
            daySplit = patternSplits_.value(d);
        rows = rowsOf(patternSessions_, d);
    }
    sessions->initialiseFromRows(day, patternId_, type, masterId_, planName_, daySplit,
                                 defaults_.Ndx != 0 ? &defaults_ : nullptr, rows);
    return sessions;
}

std::unique_ptr<clsShiftDayDefaults> DayHoursSource::dayDefaults() const
{
    auto defaults = std::make_unique<clsShiftDayDefaults>();
    defaults->setServer(server_);
    defaults->initialiseFromRow(patternId_, planName_, defaults_);
    return defaults;
}

QString DayHoursSource::GetDayHours(OADate day, const QString& startTime, const QString& endTime, AMorPM half) const
{
    const std::unique_ptr<clsShiftSessions> overrides = sessionsOf(day, SessionType::OverrideSession);
    if (overrides->Count() > 0)
        return overrides->GetHours(startTime, endTime, half);
    const std::unique_ptr<clsShiftSessions> sessions = sessionsOf(day, SessionType::Session);
    if (sessions->Count() > 0)
        return sessions->GetHours(startTime, endTime, half);
    if (patternId_ > 0) {
        std::unique_ptr<clsShiftDayDefaults> defaults;
        if (covers(day)) {
            defaults = dayDefaults();
        } else {
            defaults = std::make_unique<clsShiftDayDefaults>();
            defaults->setServer(server_);
            defaults->InitialiseDayDefaults(patternId_);
        }
        if (defaults->Ndx() > 0)
            return defaults->GetHours(startTime, endTime, half);
    }
    return QString();
}

} // namespace osp
