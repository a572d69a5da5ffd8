/*
 * Builds the default answers an entitlement calculation asks for. Each is a lambda holding a
 * reference to the host or session and calling it on demand, and withDefaults fills only the empty
 * members, keeping any that were given.
 */
#include "plans/entitlement_sources.h"

#include "calendar/day_type.h"
#include "plans/taken_in_period.h"
#include "host/session.h"
#include "plans/job_change_dates.h"

namespace osp {

EmployeeAtFunction HostEmployeeData(HostGateway& host, qint32 masterId)
{
    // masterId is copied, while the host is held by reference.
    return [&host, masterId](OADate pointDate) -> EmployeeDataPtr { return host.GetEmployeeData(pointDate, masterId); };
}

DayTypeFunction CalendarDayType(Session& session)
{
    return [&session](const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate,
                      OADate patternDate) {
        return GetDayType(session, employee, dayDate, usePatternDate, patternDate);
    };
}

TakenInPeriodFunction StoredTakenInPeriod(Session& session)
{
    // The server is taken from the session at each call, not when the answer is built.
    return [&session](qint32 masterId, const clsPlanTemplate& plan, OADate fromDate, OADate toDate, bool absoluteRange,
              bool allDays) { return GetTakenInPeriod(session.server(), masterId, plan, fromDate, toDate, absoluteRange, allDays); };
}

JobChangeDatesFunction HostJobChangeDates(Session& session)
{
    return [&session](qint32 masterId, OADate startDate, OADate endDate) {
        return ReadJobChangeDates(session, masterId, startDate, endDate);
    };
}

EntitlementSources withDefaults(Session& session, EntitlementSources sources, qint32 masterId)
{
    if (!sources.employeeAt)
        sources.employeeAt = HostEmployeeData(session.host(), masterId);
    if (!sources.dayType)
        sources.dayType = CalendarDayType(session);
    if (!sources.takenInPeriod)
        sources.takenInPeriod = StoredTakenInPeriod(session);
    if (!sources.jobChangeDates)
        sources.jobChangeDates = HostJobChangeDates(session);
    return sources;
}

} // namespace osp
