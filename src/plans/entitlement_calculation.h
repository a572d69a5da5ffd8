#pragma once

#include "plans/entitlement_sources.h"
#include "util/oadate.h"

#include <QList>
#include <optional>

namespace osp {

class clsPlanTemplate;

// A plan year's entitlements (after pro rata and rounding) and the band values
// they came from, as the yearly row holds them (Singles).
struct EntitlementFigures {
    float Full_Entitlement = 0.0f;
    float Reduced1_Entitlement = 0.0f;
    float Reduced2_Entitlement = 0.0f;
    float Full_Entitlement_No_Pro_Rata = 0.0f;
    float Reduced1_Entitlement_No_Pro_Rata = 0.0f;
    float Reduced2_Entitlement_No_Pro_Rata = 0.0f;
};

// The entitlement of one plan year [startDate, endDate] under the plan, from the
// employee's data (employeeAt), the year's job-change dates (jobChangeDates, as
// ComputeJobChangeDates gives them; adjusted and extended here as the calculation
// goes) and, for starter cut-offs, the working-day calendar (dayType). No
// database statement is made. None when no employee data exists at the year end
// and the year is not split by job changes: then nothing is to change.
//
// A plan whose Working_Days or Working_Hours is 0 is not pro-rated by it (the
// ratio has no value), rather than dividing by zero.
std::optional<EntitlementFigures> CalculateEntitlements(const clsPlanTemplate& plan, OADate startDate,
                                                        OADate endDate, QList<OADate>& jobChangeDates,
                                                        const EmployeeAtFunction& employeeAt,
                                                        const DayTypeFunction& dayType);

} // namespace osp
