#pragma once

#include "plans/plan_enums.h"
#include "util/oadate.h"

#include <functional>

namespace osp {

class Session;
class clsEmployeeExternalData;
class clsPlanTemplate;

// Whether the employee works on the day (with usePatternDate, by the working
// pattern in force at patternDate). The calendar supplies the real one.
using DayTypeFunction = std::function<bool(const clsEmployeeExternalData& employee, OADate dayDate,
                                           bool usePatternDate, OADate patternDate)>;

// Rounds value to 6 decimals (ties to even) and leaves it so, then applies the
// rule to it. An unknown rule returns the 6-decimal value.
double ApplyCalcRounding(double& value, qint32 rule);

// Whole months from serviceDate to toDate (to the day after toDate with dayAfter);
// 0 when the service date is later.
qint32 GetServiceMonths(OADate serviceDate, OADate toDate, bool dayAfter);

// 365/7 or 366/7.
double GetWeeksInYear(qint16 year);

// The date length of service is counted from for entitlement: the employee's
// service or status date, moved by the plan's override month, grace period and
// starter cut-off. dayType answers the working-day questions of the cut-offs
// that need them; without one those cut-offs see no working day.
OADate GetEntitlementServiceDate(const clsEmployeeExternalData& employee, const clsPlanTemplate& plan,
                                 const DayTypeFunction& dayType);
// The same with the calendar's own working-day answer.
OADate GetEntitlementServiceDate(Session& session, const clsEmployeeExternalData& employee, const clsPlanTemplate& plan);

} // namespace osp
