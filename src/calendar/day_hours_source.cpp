/*
 * Answers one employee's day hours for a date range from rows read up front, with a per-pattern
 * cache that many sources can share. The constructor asks the cache for the pattern's rows, reads
 * through loadPatternRange, and keeps freshly read pattern rows in the cache under a widened
 * range. sessionsOf and dayDefaults build the per-day objects from memory for covered days, and
 * GetDayHours chooses among them. Cache entries and each source are stamped with
 * workingCalendarGeneration(), so a calendar write makes them stale.
 */
#include "calendar/day_hours_source.h"

#include "calendar/working_calendar.h"

#include <algorithm>

namespace osp {

PatternRowsCache::Found PatternRowsCache::find(qint32 patternId, long from, long to) const
{
    // When there is no entry, or the entry is from an older generation, the caller is told to read
    // exactly from..to.
    const auto it = kept_.find(patternId);
    // Rows read before the calendar was written are not kept rows.
    if (it == kept_.end() || it->second.generation != workingCalendarGeneration())
        return {nullptr, from, to};
    const Kept& kept = it->second;
    // Kept rows are reused only when they fully contain the asked range, and the range returned is
    // the kept one.
    if (kept.from <= from && to <= kept.to)
        return {kept.rows, kept.from, kept.to};
    // Partial or no overlap widens to the union of both ranges. For example, kept 100..130 and
    // asked 120..150 gives a read of 100..150, so the entry written next covers both.
    return {nullptr, std::min(from, kept.from), std::max(to, kept.to)};
}

void PatternRowsCache::keep(qint32 patternId, long from, long to, std::shared_ptr<const PatternDayRows> rows)
{
    // Replaces any earlier entry for the pattern and stamps it with the current generation.
    kept_[patternId] = {from, to, workingCalendarGeneration(), std::move(rows)};
}

// from_ and to_ are put in order with min/max, so reversed dates give the same source. generation_
// is taken before anything is read.
DayHoursSource::DayHoursSource(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to,
                               PatternRowsCache* shared)
    : server_(&server), patternId_(patternId), masterId_(masterId), from_(std::min(from.day(), to.day())),
      to_(std::max(from.day(), to.day())), generation_(workingCalendarGeneration())
{
    const PatternRowsCache::Found found =
        shared ? shared->find(patternId, from_, to_) : PatternRowsCache::Found{nullptr, from_, to_};
    // The flag is true only when no kept rows were found. readFrom..readTo is the widened range
    // from find, or from_..to_ when there is no cache.
    std::optional<PatternRangeRows> rows =
        loadPatternRange(server, patternId, masterId, OADate{double(from_)}, OADate{double(to_)}, !found.rows,
                         OADate{double(found.readFrom)}, OADate{double(found.readTo)});
    // On failure nothing is kept and planName_ stays unset. pattern_ becomes an empty row set so
    // that sessionsOf and dayDefaults, which dereference it, still work.
    if (!rows) {
        loaded_ = false;
        pattern_ = std::make_shared<PatternDayRows>();
        return;
    }
    // Only freshly read rows are kept, under the widened range, so later employees in that range
    // find them.
    if (!found.rows && shared)
        shared->keep(patternId, found.readFrom, found.readTo, rows->pattern);
    pattern_ = found.rows ? found.rows : std::move(rows->pattern);
    // An empty pattern name leaves planName_ unset.
    if (!pattern_->patternName.isEmpty())
        planName_ = pattern_->patternName;
    personSplits_ = std::move(rows->personSplits);
    overrideSessions_ = std::move(rows->overrideSessions);
}

bool DayHoursSource::isCurrent() const
{
    return generation_ == workingCalendarGeneration();
}

// lower_bound needs rows sorted by day. The pointers point into this source's own vectors and live
// as long as it does. A day with no rows gives an empty list.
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
    // A day outside the range is read on its own through InitialiseSessions.
    if (!covers(day)) {
        sessions->InitialiseSessions(day, patternId_, type, masterId_);
        return sessions;
    }
    const long d = day.day();
    std::optional<QString> daySplit;
    std::vector<const ShiftSessionRow*> rows;
    // Any other session type matches neither branch and passes no split and no rows.
    if (type == SessionType::OverrideSession) {
        if (personSplits_.contains(d))
            daySplit = personSplits_.value(d);
        rows = rowsOf(overrideSessions_, d);
    } else if (type == SessionType::Session) {
        if (pattern_->patternSplits.contains(d))
            daySplit = pattern_->patternSplits.value(d);
        rows = rowsOf(pattern_->patternSessions, d);
    }
    // The pattern's defaults are passed only when their Ndx is nonzero; otherwise a null pointer
    // is passed.
    sessions->initialiseFromRows(day, patternId_, type, masterId_, planName_, daySplit,
                                 pattern_->defaults.Ndx != 0 ? &pattern_->defaults : nullptr, rows);
    return sessions;
}

std::unique_ptr<clsShiftDayDefaults> DayHoursSource::dayDefaults() const
{
    auto defaults = std::make_unique<clsShiftDayDefaults>();
    defaults->setServer(server_);
    defaults->initialiseFromRow(patternId_, planName_, pattern_->defaults);
    return defaults;
}

QString DayHoursSource::GetDayHours(OADate day, const QString& startTime, const QString& endTime, AMorPM half) const
{
    const std::unique_ptr<clsShiftSessions> overrides = sessionsOf(day, SessionType::OverrideSession);
    // Override sessions decide alone when the day has any, even if the pattern also has sessions
    // that day.
    if (overrides->Count() > 0)
        return overrides->GetHours(startTime, endTime, half);
    const std::unique_ptr<clsShiftSessions> sessions = sessionsOf(day, SessionType::Session);
    if (sessions->Count() > 0)
        return sessions->GetHours(startTime, endTime, half);
    // Day defaults are consulted only for a pattern id above 0. Outside the range they are read
    // per day through InitialiseDayDefaults, and they count only when Ndx is above 0.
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
