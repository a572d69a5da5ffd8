// Year end, yearly adjustments, open-ended absences, the accrued report and
// bulk recalculation.
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "reference_host/scenario/scenario_args.h"
#include "reference_host/scenario/scenario_op_runners.h"
#include "reference_host/scenario/scenario_output.h"
#include "reference_host/scenario/scenario_setup.h"

#include <QJsonArray>

namespace osp::refhost::scenario {
namespace {

// Argument specs for the table below: a name, its type and whether the step must give it.
ArgSpec req(const char* name, ArgType type) { return {QString::fromLatin1(name), type, true}; }
ArgSpec opt(const char* name, ArgType type) { return {QString::fromLatin1(name), type, false}; }

// The employee count, the failure texts and the message of a bulk run, as one JSON object.
QJsonObject bulkJson(const BulkRunResult& result)
{
    return {{QStringLiteral("employees"), result.employees},
            {QStringLiteral("failures"), QJsonArray::fromStringList(result.failures)},
            {QStringLiteral("message"), result.message}};
}

// A missing record set gives a null value; rows are rendered without a table definition, unlike
// the daily breakdown and audit runners.
StepOutcome rows(const RecordsetPtr& rs)
{
    if (!rs)
        return {QJsonValue(QJsonValue::Null), QString()};
    return {rowsJson(*rs), QString()};
}

// Used when loadPlanByName finds no plan, so the step fails before the module is called.
StepOutcome noPlan(const QString& name) { return {QJsonValue(), QStringLiteral("no plan named \"%1\"").arg(name)}; }

StepOutcome runAdjustYearlyBreakdown(StepContext& context, const QJsonObject& step)
{
    // Absent adjustments are passed as 0.0, and the effective date is wrapped in a Value for the
    // module.
    return {context.module.AdjustYearlyBreakdown(
                intArg(step, QStringLiteral("Master_Id")), Value(dateArg(step, QStringLiteral("Effective_Date"))),
                textArg(step, QStringLiteral("Plan_Type")), doubleArg(step, QStringLiteral("ForceThisManualAdjust")),
                doubleArg(step, QStringLiteral("AddThisToManualAdjust")),
                doubleArg(step, QStringLiteral("ForceThisBroughtForward")),
                doubleArg(step, QStringLiteral("AddThisToBroughtForward"))),
            QString()};
}

StepOutcome runRollOpenEndedAbsence(StepContext& context, const QJsonObject&)
{
    return rows(context.module.RollOpenEndedAbsence());
}

StepOutcome runGetAccruedRst(StepContext& context, const QJsonObject& step)
{
    // PlanType defaults to Holiday and ListOfMasterIds to empty text.
    return rows(context.module.GetAccruedRst(dateArg(step, QStringLiteral("ReportDate")),
                                             textArg(step, QStringLiteral("PlanType"), QStringLiteral("Holiday")),
                                             textArg(step, QStringLiteral("ListOfMasterIds"))));
}

StepOutcome runGetAccruedDate(StepContext& context, const QJsonObject& step)
{
    const QString name = textArg(step, QStringLiteral("Plan_Name"));
    std::shared_ptr<clsPlanTemplate> plan = loadPlanByName(context.server, name);
    if (!plan)
        return noPlan(name);
    // The employee data is taken at PointInTime; if there is none, the value is null and the step
    // does not fail.
    EmployeeDataPtr employee =
        context.module.GetEmployeeData(dateArg(step, QStringLiteral("PointInTime")), intArg(step, QStringLiteral("Master_Id")));
    if (!employee)
        return {QJsonValue(QJsonValue::Null), QString()};
    const OADate date = context.module.GetAccruedDate(plan, employee);
    // A zero accrued date is reported as null, and any other as an ISO date.
    return {date.isZero() ? QJsonValue(QJsonValue::Null) : QJsonValue(formatIsoDate(date)), QString()};
}

StepOutcome runCommitYearEnd(StepContext& context, const QJsonObject& step)
{
    const QString name = textArg(step, QStringLiteral("Plan_Name"));
    std::shared_ptr<clsPlanTemplate> plan = loadPlanByName(context.server, name);
    if (!plan)
        return noPlan(name);
    return {bulkJson(context.module.CommitYearEnd(plan)), QString()};
}

StepOutcome runEndBroughtForwardPeriod(StepContext& context, const QJsonObject& step)
{
    const QString name = textArg(step, QStringLiteral("Plan_Name"));
    std::shared_ptr<clsPlanTemplate> plan = loadPlanByName(context.server, name);
    if (!plan)
        return noPlan(name);
    // An absent cutOff is passed as a default OADate.
    return {bulkJson(context.module.EndBroughtForwardPeriod(plan, dateArg(step, QStringLiteral("cutOff")))), QString()};
}

StepOutcome runRecalculateAbsenceData(StepContext& context, const QJsonObject& step)
{
    // Every flag defaults to false and employeeIds to empty, and a default EmployeeShard is
    // passed.
    return {bulkJson(context.module.RecalculateAbsenceData(
                boolArg(step, QStringLiteral("deleteBreakdown")), boolArg(step, QStringLiteral("RebuildHalfDays")),
                boolArg(step, QStringLiteral("allEmployees")), textArg(step, QStringLiteral("employeeIds")),
                boolArg(step, QStringLiteral("useBadIdList")), boolArg(step, QStringLiteral("askFirst")), EmployeeShard())),
            QString()};
}

} // namespace

QList<OpSpec> laterOperations()
{
    using A = ArgType;
    // Each entry is a name, arguments, exactly-one-of names, an unavailable reason and a runner;
    // the empty braces leave no group and no reason, so every one of these can run.
    // RollOpenEndedAbsence lists no arguments, so any argument given to it is rejected.
    return {
        {QStringLiteral("AdjustYearlyBreakdown"),
         {req("Master_Id", A::Int), req("Effective_Date", A::Date), req("Plan_Type", A::Text),
          opt("ForceThisManualAdjust", A::Double), opt("AddThisToManualAdjust", A::Double),
          opt("ForceThisBroughtForward", A::Double), opt("AddThisToBroughtForward", A::Double)},
         {}, {}, &runAdjustYearlyBreakdown},
        {QStringLiteral("RollOpenEndedAbsence"), {}, {}, {}, &runRollOpenEndedAbsence},
        {QStringLiteral("GetAccruedRst"),
         {req("ReportDate", A::Date), opt("PlanType", A::Text), opt("ListOfMasterIds", A::Text)}, {}, {}, &runGetAccruedRst},
        {QStringLiteral("GetAccruedDate"), {req("Plan_Name", A::Text), req("Master_Id", A::Int), req("PointInTime", A::Date)},
         {}, {}, &runGetAccruedDate},
        {QStringLiteral("CommitYearEnd"), {req("Plan_Name", A::Text)}, {}, {}, &runCommitYearEnd},
        {QStringLiteral("EndBroughtForwardPeriod"), {req("Plan_Name", A::Text), req("cutOff", A::Date)}, {}, {},
         &runEndBroughtForwardPeriod},
        {QStringLiteral("RecalculateAbsenceData"),
         {opt("deleteBreakdown", A::Bool), opt("RebuildHalfDays", A::Bool), opt("allEmployees", A::Bool),
          opt("employeeIds", A::Text), opt("useBadIdList", A::Bool), opt("askFirst", A::Bool)},
         {}, {}, &runRecalculateAbsenceData},
    };
}

} // namespace osp::refhost::scenario
