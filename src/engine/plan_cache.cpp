#include "engine/plan_cache.h"

#include "data/cls_server_exe.h"

namespace osp {

PlanTemplatePtr PlanCache::byId(qint32 planId)
{
    const auto it = byId_.constFind(planId);
    if (it != byId_.constEnd())
        return it.value();
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server_);
    const ReadFailureWatch reads(&server_);
    PlanTemplatePtr found = planId > 0 && plan->LoadPlanFromDB(planId) ? plan : nullptr;
    // A template that could not be read is not "no template" for the employees after this one.
    if (reads.failed())
        return nullptr;
    byId_.insert(planId, found);
    if (found)
        byName_.insert(found->Plan_Name(), found);
    return found;
}

PlanTemplatePtr PlanCache::byName(const QString& planName)
{
    const auto it = byName_.constFind(planName);
    if (it != byName_.constEnd())
        return it.value();
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server_);
    const ReadFailureWatch reads(&server_);
    if (planName.isEmpty() || !plan->LoadPlanFromDBName(planName)) {
        if (!reads.failed())
            byName_.insert(planName, nullptr);
        return nullptr;
    }
    if (reads.failed())
        return nullptr;
    // The same object whether it was found by name or by id.
    const auto known = byId_.constFind(plan->Plan_Id());
    if (known != byId_.constEnd() && known.value()) {
        byName_.insert(planName, known.value());
        return known.value();
    }
    byId_.insert(plan->Plan_Id(), plan);
    byName_.insert(planName, plan);
    return plan;
}

void PlanCache::clear()
{
    byId_.clear();
    byName_.clear();
    patternRows_ = PatternRowsCache();
}

} // namespace osp
