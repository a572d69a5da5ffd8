// Runners of the plan, calendar, override-day and settings operations.
#include "calendar/working_pattern.h"
#include "facade/module_state.h"
#include "data/fetch_helpers.h"
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "plans/cls_plan_templates.h"
#include "reference_host/scenario/scenario_args.h"
#include "reference_host/scenario/scenario_op_runners.h"
#include "reference_host/scenario/scenario_setup.h"
#include "reference_host/scenario/scenario_values.h"

#include <QJsonArray>

namespace osp::refhost::scenario {

// PlanId is read first. If the step gives a Plan_Name, the id of the plan loaded by that name
// replaces it, and a name that loads no plan ends the step with an error. On success the result is
// null.
StepOutcome runUpdatePlanCalcs(StepContext& context, const QJsonObject& step)
{
    qint32 planId = intArg(step, QStringLiteral("PlanId"));
    if (step.contains(QStringLiteral("Plan_Name"))) {
        std::shared_ptr<clsPlanTemplate> plan = loadPlanByName(context.server, textArg(step, QStringLiteral("Plan_Name")));
        if (!plan)
            return {QJsonValue(), QStringLiteral("no plan named \"%1\"").arg(textArg(step, QStringLiteral("Plan_Name")))};
        planId = plan->Plan_Id();
    }
    context.module.UpdatePlanCalcs(planId);
    return {QJsonValue(QJsonValue::Null), QString()};
}

// Loads the named plan and assigns it to the employee from the assignment date. The outcome is
// reported by its member name in the CreateAbsencePlanReturn enumeration, not by its number.
StepOutcome runAssignPlan(StepContext& context, const QJsonObject& step)
{
    const QString name = textArg(step, QStringLiteral("Plan_Name"));
    std::shared_ptr<clsPlanTemplate> plan = loadPlanByName(context.server, name);
    if (!plan)
        return {QJsonValue(), QStringLiteral("no plan named \"%1\"").arg(name)};
    const CreateAbsencePlanReturn result = context.module.AssignPlan(intArg(step, QStringLiteral("lMasterId")), plan,
                                                                     dateArg(step, QStringLiteral("dtAssignmentDate")));
    return {enumeration(QStringLiteral("CreateAbsencePlanReturn"))->nameOf(result), QString()};
}

// Lists the plan names in the collection's order. When GetOSPPlans returns null, the result is an
// empty array, whereas the two listings below report null in that case.
StepOutcome runGetOSPPlans(StepContext& context, const QJsonObject&)
{
    QJsonArray names;
    if (std::shared_ptr<clsPlanTemplates> plans = context.module.GetOSPPlans())
        for (const auto& plan : *plans)
            names.append(plan->Plan_Name());
    return {names, QString()};
}

// A null collection from the module gives JSON null, so the output tells no collection apart from
// an empty one.
StepOutcome runGetWorkingPatterns(StepContext& context, const QJsonObject&)
{
    std::shared_ptr<clsWorkingPatterns> patterns = context.module.GetWorkingPatterns();
    if (!patterns)
        return {QJsonValue(QJsonValue::Null), QString()};
    QJsonArray names;
    for (const auto& pattern : *patterns)
        names.append(pattern->Plan_Name());
    return {names, QString()};
}

// Each element of the collection is a pointer to a name, which is why it is dereferenced when
// appended.
StepOutcome runGetPublicHolidayPlans(StepContext& context, const QJsonObject&)
{
    std::shared_ptr<Collection<QString>> plans = context.module.GetPublicHolidayPlans();
    if (!plans)
        return {QJsonValue(QJsonValue::Null), QString()};
    QJsonArray names;
    for (const auto& name : *plans)
        names.append(*name);
    return {names, QString()};
}

// The file path is resolved against the scenario's folder. Silent defaults to true when the step
// leaves it out, and the module's return value becomes the step's result unchanged.
StepOutcome runImportOverRideDays(StepContext& context, const QJsonObject& step)
{
    return {context.module.ImportOverRideDays(fileArg(step, QStringLiteral("ImportFile"), context.baseDir),
                                              intArg(step, QStringLiteral("MasterId")),
                                              boolArg(step, QStringLiteral("CreateLog")),
                                              boolArg(step, QStringLiteral("Silent"), true)),
            QString()};
}

// Works like the import runner but reads the RemoveFile argument, and the same default applies to
// Silent.
StepOutcome runRemoveOverRideDays(StepContext& context, const QJsonObject& step)
{
    return {context.module.RemoveOverRideDays(fileArg(step, QStringLiteral("RemoveFile"), context.baseDir),
                                              intArg(step, QStringLiteral("MasterId")),
                                              boolArg(step, QStringLiteral("CreateLog")),
                                              boolArg(step, QStringLiteral("Silent"), true)),
            QString()};
}

// Writes the setting through the server rather than the module, and reports only whether the save
// succeeded, as a JSON bool.
StepOutcome runSaveOSPSetting(StepContext& context, const QJsonObject& step)
{
    const Status saved = SaveOSPSetting(context.server, textArg(step, QStringLiteral("Param")), textArg(step, QStringLiteral("Value")));
    return {saved.ok(), QString()};
}

// Reads the setting through the server, and its value becomes the step's result as it stands.
StepOutcome runGetOSPSetting(StepContext& context, const QJsonObject& step)
{
    return {GetOSPSetting(context.server, textArg(step, QStringLiteral("Param"))), QString()};
}

} // namespace osp::refhost::scenario
