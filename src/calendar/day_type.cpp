#include "calendar/day_type.h"

#include "calendar/working_calendar.h"
#include "host/session.h"

namespace osp {

QString HostWorkingPatternName(HostGateway& host, OADate atDate, qint32 masterId)
{
    return host.GetEmployeeWorkingPattern(atDate, masterId);
}

bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate,
                OADate patternDate)
{
    return GetDayType(session, employee, dayDate, usePatternDate, patternDate, PatternNameResolver());
}

bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate,
                OADate patternDate, const PatternNameResolver& patternName)
{
    try {
        const std::shared_ptr<WorkingCalendar> calendar = currentWorkingCalendar(session);
        if (!calendar)
            return false;
        const qint32 masterId = employee.Master_Id();

        if (const auto overrideDay = calendar->overrideDay(masterId, dayDate))
            return overrideDay->works();

        const OADate askAt = usePatternDate && patternDate.serial() > 0 ? patternDate : dayDate;
        const QString name = patternName ? patternName(askAt, masterId)
                                        : HostWorkingPatternName(session.host(), askAt, masterId);

        if (!calendar->isPatternDay(name, dayDate))
            return false;
        const auto pattern = calendar->pattern(name);
        if (!pattern)
            return false;
        const bool ignoresPublic = pattern->IgnorePubHol != 0;
        const bool ignoresCompany = pattern->IgnoreCompHol != 0;
        if (ignoresPublic && ignoresCompany)
            return true;

        const auto holiday = calendar->holidayType(employee.PublicHolidayPlan(), dayDate);
        if (!holiday)
            return true;
        if (*holiday == QLatin1String("B") && !ignoresPublic)
            return false;
        if (*holiday == QLatin1String("C") && !ignoresCompany)
            return false;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace osp
