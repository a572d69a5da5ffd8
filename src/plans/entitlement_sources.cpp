#include "plans/entitlement_sources.h"

#include "calendar/day_type.h"
#include "engine/taken_in_period.h"
#include "host/active_session.h"
#include "plans/job_change_dates.h"

namespace osp {

EmployeeAtFunction HostEmployeeData(qint32 masterId)
{
    return [masterId](OADate pointDate) -> EmployeeDataPtr {
        return ActiveHost().GetEmployeeData(pointDate, masterId);
    };
}

DayTypeFunction CalendarDayType()
{
    return [](const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate, OADate patternDate) {
        Session* session = ActiveSession();
        return session && GetDayType(*session, employee, dayDate, usePatternDate, patternDate);
    };
}

TakenInPeriodFunction StoredTakenInPeriod()
{
    return [](qint32 masterId, const clsPlanTemplate& plan, OADate fromDate, OADate toDate, bool absoluteRange,
              bool allDays) { return GetTakenInPeriod(masterId, plan, fromDate, toDate, absoluteRange, allDays); };
}

JobChangeDatesFunction HostJobChangeDates()
{
    return [](qint32 masterId, OADate startDate, OADate endDate) {
        return ReadJobChangeDates(masterId, startDate, endDate);
    };
}

EntitlementSources withDefaults(EntitlementSources sources, qint32 masterId)
{
    if (!sources.employeeAt)
        sources.employeeAt = HostEmployeeData(masterId);
    if (!sources.dayType)
        sources.dayType = CalendarDayType();
    if (!sources.takenInPeriod)
        sources.takenInPeriod = StoredTakenInPeriod();
    if (!sources.jobChangeDates)
        sources.jobChangeDates = HostJobChangeDates();
    return sources;
}

} // namespace osp
