#pragma once

#include "reference_host/scenario/scenario_ops.h"

namespace osp::refhost::scenario {

// One runner per operation a step may name; each reads its validated arguments
// and calls the module.
StepOutcome runCreateNewAbsenceRecord(StepContext& context, const QJsonObject& step);
StepOutcome runUpdateAbsenceRecord(StepContext& context, const QJsonObject& step);
StepOutcome runValidateAbsence(StepContext& context, const QJsonObject& step);
StepOutcome runAddAbsence(StepContext& context, const QJsonObject& step);
StepOutcome runRemoveAbsenceRecord(StepContext& context, const QJsonObject& step);
StepOutcome runUpdateAbsenceRecords(StepContext& context, const QJsonObject& step);
StepOutcome runGetAbsenceDays(StepContext& context, const QJsonObject& step);
StepOutcome runGetDailyBreakdown(StepContext& context, const QJsonObject& step);
StepOutcome runGetAuditRows(StepContext& context, const QJsonObject& step);
StepOutcome runClearAuditLog(StepContext& context, const QJsonObject& step);

StepOutcome runUpdatePlanCalcs(StepContext& context, const QJsonObject& step);
StepOutcome runAssignPlan(StepContext& context, const QJsonObject& step);
StepOutcome runGetOSPPlans(StepContext& context, const QJsonObject& step);
StepOutcome runGetWorkingPatterns(StepContext& context, const QJsonObject& step);
StepOutcome runGetPublicHolidayPlans(StepContext& context, const QJsonObject& step);
StepOutcome runImportOverRideDays(StepContext& context, const QJsonObject& step);
StepOutcome runRemoveOverRideDays(StepContext& context, const QJsonObject& step);
StepOutcome runSaveOSPSetting(StepContext& context, const QJsonObject& step);
StepOutcome runGetOSPSetting(StepContext& context, const QJsonObject& step);

// Year end, adjustments, open-ended absences, the accrued report and bulk
// recalculation, with their runners (or the reason they cannot run).
QList<OpSpec> laterOperations();

} // namespace osp::refhost::scenario
