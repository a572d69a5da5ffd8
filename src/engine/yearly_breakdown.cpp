#include "engine/yearly_breakdown.h"

#include "engine/bulk_run.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "host/session.h"
#include "plans/cls_osp_plan.h"

namespace osp {

QString RebuildYearlyBreakdown(Session& session, const clsOSPPlan& assignment, qint32 year, OADate fromDate)
{
    PlanCache plans(session.server());
    // Through the bulk step: the employee is held, and a failed read or calculation writes nothing.
    return RunOnEmployee(session, assignment.Master_Id(), plans, [&](EmployeeWorkspace&, EmployeeCalculation& calc) {
        calc.rebuildYearlyBreakdown(std::make_shared<clsOSPPlan>(assignment), year, fromDate);
        return QString();
    });
}

} // namespace osp
