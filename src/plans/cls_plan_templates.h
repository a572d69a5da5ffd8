#pragma once

#include "plans/cls_plan_template.h"
#include "util/collection.h"

#include <memory>

namespace osp {

class ClsServerExe;

// An ordered list of plan templates, as OSPModule::GetOSPPlans returns it.
class clsPlanTemplates {
public:
    // 1 = first; none outside 1..Count.
    PlanTemplatePtr Item(int position) const { return plans_.Item(position); }
    int Count() const { return plans_.Count(); }
    bool Remove(int position) { return plans_.Remove(position); }
    auto begin() const { return plans_.begin(); }
    auto end() const { return plans_.end(); }

    // Only the component adds plans (without keys).
    void AddPlanTemplate(const PlanTemplatePtr& plan)
    {
        if (plan)
            plans_.add(plan);
    }

private:
    Collection<clsPlanTemplate> plans_;
};

using PlanTemplatesPtr = std::shared_ptr<clsPlanTemplates>;

// Every stored plan template with its bands, by Plan_Name. Empty when there are
// none or the tables cannot be read.
// Each plan keeps the server it was read from.
PlanTemplatesPtr LoadAllPlanTemplates(ClsServerExe& server);

} // namespace osp
