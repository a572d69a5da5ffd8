#pragma once

#include "host/cls_employee_external_data.h"
#include "util/currency.h"
#include "util/oadate.h"

#include <QString>
#include <optional>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost {

// The host's answers about one employee, read from its own tables as they stand
// at a date: the job, rate and career in force then win over the values on the
// employee's record.

// Fills the employee fields of data as at data.PointInTime. False when the host
// has no record of the employee or its tables cannot be read.
bool fillEmployeeData(ClsServerExe& server, clsEmployeeExternalData& data);
// The rate of the latest rate row on or before the date, else the employee's
// own rate; none when the employee is unknown.
std::optional<Currency> hourlyRateAt(ClsServerExe& server, qint32 masterId, OADate date);
// The working pattern of the career covering the date, else the employee's; "" when none.
QString workingPatternAt(ClsServerExe& server, qint32 masterId, OADate date);
// The public holiday plan of the career covering the date, else the employee's; "" when none.
QString publicHolidayPlanAt(ClsServerExe& server, qint32 masterId, OADate date);

// The job-history statement the component runs for a plan year: the jobs that
// start within the year, by start date (none: the working week did not change). The
// employee id is written as a number and the dates as ISO literals made from
// dates, never from text.
QString jobDatesSql(qint32 masterId, OADate startDate, OADate endDate);

} // namespace osp::refhost
