#include "plans/cls_plan_templates.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"

#include <QHash>

namespace osp {

PlanTemplatesPtr LoadAllPlanTemplates(ClsServerExe& db)
{
    auto plans = std::make_shared<clsPlanTemplates>();
    ClsServerExe* server = &db;
    // Two statements for the whole list rather than two per plan.
    // A list that cannot be read is an empty list, as the host has always been answered.
    Result<RecordsetPtr> readPlans = server->fetch(QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES ORDER BY Plan_Name, Plan_Id"));
    if (!readPlans)
        return plans;
    Result<RecordsetPtr> readBands = server->fetch(QStringLiteral(
        "SELECT * FROM REF_OSP_PLAN_ENTITLEMENT_BANDS "
        "ORDER BY Plan_Id, Length_Of_Service_Years, Length_Of_Service_Months, Ndx"));
    if (!readBands)
        return plans;
    const RecordsetPtr rows = std::move(readPlans).value();
    const RecordsetPtr bandRows = std::move(readBands).value();

    QHash<qint32, EntitlementBandsPtr> bandsOf;
    for (bandRows->MoveFirst(); !bandRows->EOF_(); bandRows->MoveNext()) {
        const qint32 planId = bandRows->value(QStringLiteral("Plan_Id")).toLong();
        EntitlementBandsPtr& bands = bandsOf[planId];
        if (!bands)
            bands = std::make_shared<clsEntitlementBands>();
        bands->Add(bandRows->value(QStringLiteral("Ndx")).toLong(), planId,
                   bandRows->value(QStringLiteral("Length_Of_Service_Years")).toLong(),
                   bandRows->value(QStringLiteral("Length_Of_Service_Months")).toLong(),
                   bandRows->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(),
                   bandRows->value(QStringLiteral("ReducedPay1_Entitlement")).toDouble(),
                   bandRows->value(QStringLiteral("ReducedPay2_Entitlement")).toDouble());
    }

    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        clsPlanTemplateValues values;
        // A row that a single load would refuse is left out of the list.
        if (!clsPlanTemplate::readTemplateRow(*rows, &values))
            continue;
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setServer(server);
        EntitlementBandsPtr bands = bandsOf.value(values.Plan_Id);
        plan->applyLoaded(values, bands ? bands : std::make_shared<clsEntitlementBands>());
        plans->AddPlanTemplate(plan);
    }
    return plans;
}

} // namespace osp
