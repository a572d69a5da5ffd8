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

Result<std::vector<RecordsetPtr>> PlanCache::fetchWithEmployeeTemplates(qint32 masterId, std::vector<ClsServerExe::Read> reads)
{
    const QList<Value> employee{Value(int(masterId))};
    const QString assigned = QStringLiteral("Plan_Id IN (SELECT Plan_Id FROM DB_OSP_PLANS WHERE Master_Id = ?)");
    reads.push_back({QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES WHERE ") + assigned, employee});
    // In the order a single template's load reads its bands, plan by plan.
    reads.push_back({QStringLiteral("SELECT * FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE ") + assigned
                         + QStringLiteral(" ORDER BY Plan_Id, Length_Of_Service_Years, Length_Of_Service_Months, Ndx"),
                     employee});
    Result<std::vector<RecordsetPtr>> read = server_.fetchTogether(reads);
    if (!read)
        return read.error();
    std::vector<RecordsetPtr> rows = std::move(read).value();
    const RecordsetPtr bands = rows.back();
    rows.pop_back();
    const RecordsetPtr templates = rows.back();
    rows.pop_back();
    // Only by id: a name may belong to several templates, and byName finds the one its own read picks.
    for (PlanTemplatePtr& plan : clsPlanTemplate::templatesFromRows(&server_, *templates, *bands))
        if (!byId_.contains(plan->Plan_Id()))
            byId_.insert(plan->Plan_Id(), std::move(plan));
    return rows;
}

void PlanCache::clear()
{
    byId_.clear();
    byName_.clear();
    patternRows_ = PatternRowsCache();
}

} // namespace osp
