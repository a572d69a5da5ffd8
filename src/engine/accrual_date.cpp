/*
 * Finds the date an accrued panel counts to. It starts from the leave date, or the host's today
 * for an employee who has not left, and moves it by the plan's leaver rounding rule. The weekday
 * rules are passed to GetAccruedDate and the Nth-of-the-month rules are worked out here.
 */
#include "engine/accrual_date.h"

#include "engine/accrued_entitlement.h"
#include "host/point_in_time.h"
#include "host/session.h"
#include "plans/cls_plan_template.h"

namespace osp {

OADate accrualDateByNthOfMonth(OADate date, int nth)
{
    const OADate d = date.dateOnly();
    // With nth 15, the 10th of a month gives the previous month's last day, while the 15th or the
    // 20th gives this month's last day.
    if (d.dayOfMonth() < nth)
        return DateSerial(d.year(), d.month(), 1).addDays(-1);
    return DateSerial(d.year(), d.month() + 1, 1).addDays(-1);
}

OADate hostToday(HostGateway& host)
{
    if (const PointInTimePtr point = host.GetPointInTime())
        return point->PointDate().dateOnly();
    return OADate::today();
}

OADate GetAccrualDate(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, const EmployeeDataPtr& employee)
{
    if (!employee)
        return OADate();
    const OADate leave = employee->LeaveDate().dateOnly();
    const OADate base = leave.day() > 0 ? leave : hostToday(session.host());
    if (!plan || plan->Year_Type_Flag() == RollingYear)
        return base;
    const qint32 rule = plan->Pro_Rata_Rounding_Type_Leaver();
    if (rule >= OSPLeaverRoundingLastWorkingDay && rule <= OSPLeaverRoundingLastWorkingDayBeforeLastFriday)
        return GetAccruedDate(session, plan, employee);
    // Rule 115 means nth 15.
    if (rule >= 101 && rule <= 131)
        return accrualDateByNthOfMonth(base, rule - 100);
    return base;
}

} // namespace osp
