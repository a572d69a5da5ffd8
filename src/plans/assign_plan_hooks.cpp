/*
 * Stores the single hook in a function-local static, created on first use and replaced whole by
 * each set call.
 */
#include "plans/assign_plan_hooks.h"

namespace osp {
namespace {

AfterAssignPlanHook& hookSlot()
{
    static AfterAssignPlanHook hook;
    return hook;
}

} // namespace

void setAfterAssignPlanHook(AfterAssignPlanHook hook) { hookSlot() = std::move(hook); }

const AfterAssignPlanHook& afterAssignPlanHook() { return hookSlot(); }

} // namespace osp
