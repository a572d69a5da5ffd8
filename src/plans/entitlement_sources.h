#pragma once

#include "host/cls_employee_external_data.h"
#include "plans/entitlement_rules.h"
#include "util/oadate.h"

#include <QList>
#include <functional>
#include <memory>

namespace osp {

class HostGateway;
class Session;
class clsPlanTemplate;
class clsTakenDuringPeriod;

// What an entitlement calculation asks of the rest of the system. Each may be
// left empty to use the component's own answer; the engine fills them with
// answers from memory when it works through many employees.
using EmployeeAtFunction = std::function<EmployeeDataPtr(OADate pointDate)>;
using TakenInPeriodFunction = std::function<std::shared_ptr<clsTakenDuringPeriod>(
    qint32 MasterId, const clsPlanTemplate& plan, OADate fromDate, OADate toDate, bool absoluteRange, bool allDays)>;
using JobChangeDatesFunction = std::function<QList<OADate>(qint32 masterId, OADate startDate, OADate endDate)>;

struct EntitlementSources {
    EmployeeAtFunction employeeAt;       // default: the session's host
    DayTypeFunction dayType;             // default: the calendar's GetDayType
    TakenInPeriodFunction takenInPeriod; // default: GetTakenInPeriod over the stored daily rows
    JobChangeDatesFunction jobChangeDates; // default: the host's job-history statement
};

// The component's own answers, from the session (which must outlive them).
EmployeeAtFunction HostEmployeeData(HostGateway& host, qint32 masterId);
DayTypeFunction CalendarDayType(Session& session);
TakenInPeriodFunction StoredTakenInPeriod(Session& session);
JobChangeDatesFunction HostJobChangeDates(Session& session);

// The sources with every empty member replaced by the session's own answer.
EntitlementSources withDefaults(Session& session, EntitlementSources sources, qint32 masterId);

} // namespace osp
