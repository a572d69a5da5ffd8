#pragma once

#include "data/recordset.h"
#include "host/cls_employee_external_data.h"
#include "util/oadate.h"

#include <QString>
#include <memory>

namespace osp {

class clsPlanTemplate;
class Session;

// The date up to which a leaver's entitlement accrues under the plan's leaver
// rounding rule (from the leave date, or today for an employee who has not
// left); 0 without employee data.
OADate GetAccruedDate(Session& session, const std::shared_ptr<clsPlanTemplate>& PlanTemplate, const EmployeeDataPtr& EmpData);

// For every assignment of the type at the report date that has a plan year
// there: the entitlement accrued pro rata by days from the year's start, what
// was taken up to the report date and what remains. In memory, never saved.
// A list of ids ("12, 40") limits the employees; a list that is not whole
// numbers gives no rows. A throw (money out of range, the host's answers)
// passes on; OSPModule answers it with EmptyAccruedRst().
RecordsetPtr GetAccruedRst(Session& session, OADate ReportDate, const QString& PlanType, const QString& ListOfMasterIds);
// The report's columns without rows.
RecordsetPtr EmptyAccruedRst();

} // namespace osp
