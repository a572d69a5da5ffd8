/*
 * Decides whether a date is a working day for an employee from the session's working calendar. The
 * pattern name is asked of the caller's resolver or the host only when no override day decides.
 * askPatternName turns any throw into an Error, so GetDayType returns false instead of throwing.
 */
#include "calendar/day_type.h"

#include "calendar/working_calendar.h"
#include "host/session.h"
#include "util/result.h"

namespace osp {

QString HostWorkingPatternName(HostGateway& host, OADate atDate, qint32 masterId)
{
    return host.GetEmployeeWorkingPattern(atDate, masterId);
}

namespace {

// The employee's working pattern on the day, from the resolver the caller gave or
// else the host. Both may be the host's own code, which may throw: this is the
// one place the calendar catches, and a throw reads as no answer.
Result<QString> askPatternName(Session& session, const PatternNameResolver& patternName, OADate askAt, qint32 masterId)
{
    try {
        // An empty std::function falls back to the host.
        return patternName ? patternName(askAt, masterId) : HostWorkingPatternName(session.host(), askAt, masterId);
    } catch (...) {
        return Error(QStringLiteral("the host could not say the working pattern of employee %1").arg(masterId));
    }
}

} // namespace

bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate,
                OADate patternDate)
{
    // Passes an empty resolver, so the host is asked.
    return GetDayType(session, employee, dayDate, usePatternDate, patternDate, PatternNameResolver());
}

bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate,
                OADate patternDate, const PatternNameResolver& patternName)
{
    const std::shared_ptr<WorkingCalendar> calendar = currentWorkingCalendar(session);
    // Without a working calendar the answer is not working.
    if (!calendar)
        return false;
    const qint32 masterId = employee.Master_Id();

    if (const auto overrideDay = calendar->overrideDay(masterId, dayDate))
        return overrideDay->works();

    // patternDate replaces dayDate only when usePatternDate is set and its serial is above 0. The
    // pattern day itself is still looked up at dayDate.
    const OADate askAt = usePatternDate && patternDate.serial() > 0 ? patternDate : dayDate;
    const Result<QString> name = askPatternName(session, patternName, askAt, masterId);
    // A failed or thrown lookup reads as not working.
    if (!name)
        return false;

    const auto patternDay = calendar->patternDay(name.value(), dayDate);
    if (!patternDay || !patternDay->works)
        return false;
    // Nonzero flags mean the pattern ignores that kind of holiday; when both are set, no holiday
    // lookup is made.
    const bool ignoresPublic = patternDay->pattern->IgnorePubHol != 0;
    const bool ignoresCompany = patternDay->pattern->IgnoreCompHol != 0;
    if (ignoresPublic && ignoresCompany)
        return true;

    const auto holiday = calendar->holidayType(employee.PublicHolidayPlan(), dayDate);
    // No holiday on the date leaves it a working day.
    if (!holiday)
        return true;
    // "B" is overridden only by ignoresPublic and "C" only by ignoresCompany; any other holiday
    // type leaves the day working.
    if (*holiday == QLatin1String("B") && !ignoresPublic)
        return false;
    if (*holiday == QLatin1String("C") && !ignoresCompany)
        return false;
    return true;
}

} // namespace osp
