#pragma once

#include "engine/bulk_run.h"
#include "engine/employee_shard.h"

#include <QtGlobal>

namespace osp {

class ProgressSink;
class Session;

// Recalculates every employee assigned to the plan, one assignment after the
// other, each employee in his own transaction: a failure leaves that employee
// as he was and the run goes on. Progress goes to the sink (to the host's
// Progress event without one). `resetNonWorkingDays` is accepted for the
// screen's option and, as for every caller, not read. A shard recalculates only
// the assignments of its part of the employees.
BulkRunResult RecalculatePlanAssignments(Session& session, qint32 planId, bool RebuildHalfDays, bool resetNonWorkingDays,
                                         ProgressSink* progress, const EmployeeShard& shard = {});

} // namespace osp
