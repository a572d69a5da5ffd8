#pragma once

#include "host/cls_employee_external_data.h"
#include "util/oadate.h"

#include <memory>

namespace osp {

class clsPlanTemplate;
class HostGateway;
class Session;

// The last day of the previous month when the date's day of the month is before
// nth, else the last day of the date's month (the "Nth of the month" leaver rules).
OADate accrualDateByNthOfMonth(OADate date, int nth);

// The date the entry screen's accrued panel counts to: the leave date, or today
// for an employee who has not left, moved by the plan's leaver rounding (rules
// 1 to 3 as the accrued report does, 101 to 131 to the Nth of the month). A
// rolling-year plan, rule 0 and an unknown rule leave it unchanged; 0 without
// employee data.
OADate GetAccrualDate(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, const EmployeeDataPtr& employee);

// Today as the host tells it (the machine's date without a module).
OADate hostToday(HostGateway& host);

} // namespace osp
