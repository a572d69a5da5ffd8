#pragma once

#include "data/recordset.h"
#include "engine/absence_processing.h"
#include "engine/accrued_panel.h"
#include "engine/plan_assignment_save.h"
#include "engine/plan_year_amounts.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace osp {

class Session;

// The engine operations the screens call themselves, each behind the facade's
// catch: what the engine throws (money out of range, a refused answer from the
// host) comes back as the failure the screen has always shown, and nothing of
// it was written. Same arguments as the engine's; the texts are the screens'.
namespace guarded {

// "" when deleted, otherwise what failed.
QString DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx);
// "" when saved, otherwise what failed.
QString ProcessAbsenceRecord(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args);

// Advice after a save: an alert that throws is dropped.
void CheckOccurrenceAlert(Session& session, const RecordsetPtr& rstAbsence);
void CheckRemainingFullPayAlert(Session& session, const RecordsetPtr& rstAbsence);

// As the engine's: a throw is a failure of the checks, shown as one.
bool ValidateAbsenceEntry(Session& session, const RecordsetPtr& rstFrmOSPAbsence, QString* refusal = nullptr);

// A throw is a failure: its text, or "The plan could not be saved.".
PlanAssignmentOutcome ValidatePlanAssignment(Session& session, const PlanAssignmentEntry& entry);
PlanAssignmentOutcome SavePlanAssignmentPage(Session& session, const PlanAssignmentEntry& entry, bool assignmentChanged,
                                             const std::optional<PlanYearAmounts>& year);
PlanAssignmentOutcome DeletePlanAssignment(Session& session, qint32 masterId, qint32 ndx);

// The accrued panels: a throw leaves the panel empty, as missing data does.
std::optional<AccruedPanel> ShowRollingYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                   const AccrualAssignment& assignment, OADate planEndDate,
                                                   const EmployeeDataPtr& employee);
std::optional<AccruedPanel> ShowFixedYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                 const AccrualAssignment& assignment,
                                                 const std::vector<AccrualPlanYear>& years, int currentYear,
                                                 const EmployeeDataPtr& employee);

} // namespace guarded
} // namespace osp
