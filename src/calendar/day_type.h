#pragma once

#include "host/cls_employee_external_data.h"
#include "util/oadate.h"

#include <QString>
#include <functional>

namespace osp {

class HostGateway;
class Session;

// Answers "which working pattern does this employee follow at this date?"
// (Plan_Name, "" for none). The default asks the session's host.
using PatternNameResolver = std::function<QString(OADate atDate, qint32 masterId)>;

// The host's answer through RequestEmpWorkingPattern.
QString HostWorkingPatternName(HostGateway& host, OADate atDate, qint32 masterId);

// True when dayDate is a working day for the employee. In order:
//  1. an override day of the employee on the date decides alone (Type 0: not working);
//  2. otherwise the employee's pattern (asked for at patternDate when
//     usePatternDate is set and patternDate > 0, else at dayDate) must have the
//     date as a working date, or it is not a working day;
//  3. a pattern that ignores both public and company holidays works the date;
//  4. a holiday of the date in the employee's PublicHolidayPlan (or, when that
//     is empty, in the default holiday plans) that the pattern does not ignore
//     makes it a non-working day;
//  5. otherwise it is a working day.
// Answers come from the session's working calendar; the pattern name is asked
// only when no override day decides. Never throws.
bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate, OADate patternDate);

// The same, asking `patternName` for the pattern name (for instance a resolver
// that remembers the host's answers for one operation). An empty resolver asks the host.
bool GetDayType(Session& session, const clsEmployeeExternalData& employee, OADate dayDate, bool usePatternDate, OADate patternDate,
                const PatternNameResolver& patternName);

} // namespace osp
