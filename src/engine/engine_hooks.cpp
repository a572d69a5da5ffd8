#include "engine/engine_hooks.h"

#include "engine/absence_processing.h"
#include "plans/assign_plan_hooks.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"

namespace osp {

void registerEngineHooks()
{
    setAfterAssignPlanHook([](qint32 masterId, const clsPlanTemplate& plan, const clsOSPPlan& newAssignment) {
        // The employee's absences are worked through again and the new
        // assignment gets every plan year it needs.
        RecalculateEmployee(masterId, nullptr, false, newAssignment.Ndx());
        Q_UNUSED(plan);
    });
}

} // namespace osp
