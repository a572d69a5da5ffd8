#pragma once

#include "engine/bulk_run.h"
#include "util/oadate.h"

#include <memory>

namespace osp {

class clsPlanTemplate;
class ProgressSink;
class Session;

// Moves a fixed-year plan on to its next year: every employee on the plan gets
// the new plan year with what he brings forward from the current one (what is
// left, at most the plan's maximum; a deficit is carried as it is) and his
// absences of the type worked out again; then the plan's current year moves on.
// Employees are committed one by one; the plan moves on after the last of them,
// so a run that stopped half way can simply be run again.
BulkRunResult CommitYearEnd(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, ProgressSink* progress);

// Forfeits unused brought-forward entitlement: for every employee on the plan,
// the current year's brought-forward amount is cut to the full pay taken in it
// up to the cut-off date, and the employee's absences are worked out again
// under the smaller entitlement.
BulkRunResult EndBroughtForwardPeriod(Session& session, const std::shared_ptr<clsPlanTemplate>& plan, OADate cutOff,
                                      ProgressSink* progress);

} // namespace osp
