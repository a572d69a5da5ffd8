#pragma once

#include <QtGlobal>
#include <functional>

namespace osp {

class clsOSPPlan;
class clsPlanTemplate;

// What OSPModule::AssignPlan does once the new assignment is stored: re-process
// the employee's absences of the plan's type and rebuild the assignment's plan
// years. The absence engine registers itself here; until it does, nothing more
// happens after the assignment is stored.
using AfterAssignPlanHook =
    std::function<void(qint32 masterId, const clsPlanTemplate& plan, const clsOSPPlan& newAssignment)>;

// Replaces the hook (an empty function removes it).
void setAfterAssignPlanHook(AfterAssignPlanHook hook);
const AfterAssignPlanHook& afterAssignPlanHook();

} // namespace osp
