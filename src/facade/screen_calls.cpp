/*
 * Wraps each engine operation a screen calls in runGuarded, which takes the operation and a
 * handler. The handler receives what was thrown as optional text and supplies the result, so a
 * throw becomes an ordinary failure. Text results go through textOf, plan outcomes through
 * planFailure, and the alert and panel calls get handlers that drop the throw.
 */
#include "facade/screen_calls.h"

#include "engine/absence_alerts.h"
#include "engine/absence_validation.h"
#include "engine/delete_absence.h"
#include "facade/guarded.h"

namespace osp::guarded {
namespace {

// A Status that tests true means success and gives an empty text; otherwise the error's text, so
// callers read "" as done.
QString textOf(const Status& status) { return status ? QString() : status.error().text; }

// A throw that carried no text gives a failure with an empty text.
PlanAssignmentOutcome planFailure(const std::optional<QString>& what)
{
    return PlanAssignmentOutcome::failure(what.value_or(QString()));
}

} // namespace

QString DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx)
{
    // thrownText turns a throw into the returned failure text, so the screen sees it like a failed
    // delete instead of an exception.
    return runGuarded([&] { return textOf(osp::DeleteAbsenceRecord(session, masterId, absenceNdx)); }, thrownText);
}

QString ProcessAbsenceRecord(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args)
{
    return runGuarded([&] { return textOf(osp::ProcessAbsenceRecord(session, rst, args)); }, thrownText);
}

void CheckOccurrenceAlert(Session& session, const RecordsetPtr& rstAbsence)
{
    // The handler does nothing, so a throwing alert is dropped and the save that came before it
    // stands.
    runGuarded([&] { osp::CheckOccurrenceAlert(session, rstAbsence); }, [](const std::optional<QString>&) {});
}

void CheckRemainingFullPayAlert(Session& session, const RecordsetPtr& rstAbsence)
{
    runGuarded([&] { osp::CheckRemainingFullPayAlert(session, rstAbsence); }, [](const std::optional<QString>&) {});
}

bool ValidateAbsenceEntry(Session& session, const RecordsetPtr& rstFrmOSPAbsence, QString* refusal)
{
    // On a throw, the text from validationThrow is shown through ShowValidationFailure, which may
    // also fill the refusal, and the entry counts as invalid. The refusal may be null, as its
    // default allows.
    return runGuarded([&] { return osp::ValidateAbsenceEntry(session, rstFrmOSPAbsence, refusal); },
                      [refusal](const std::optional<QString>& what) {
                          ShowValidationFailure(validationThrow(what), refusal);
                          return false;
                      });
}

PlanAssignmentOutcome ValidatePlanAssignment(Session& session, const PlanAssignmentEntry& entry)
{
    return runGuarded([&] { return osp::ValidatePlanAssignment(session, entry); }, planFailure);
}

PlanAssignmentOutcome SavePlanAssignmentPage(Session& session, const PlanAssignmentEntry& entry, bool assignmentChanged,
                                             const std::optional<PlanYearAmounts>& year)
{
    return runGuarded([&] { return osp::SavePlanAssignmentPage(session, entry, assignmentChanged, year); }, planFailure);
}

PlanAssignmentOutcome DeletePlanAssignment(Session& session, qint32 masterId, qint32 ndx)
{
    return runGuarded([&] { return osp::DeletePlanAssignment(session, masterId, ndx); }, planFailure);
}

std::optional<AccruedPanel> ShowRollingYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                   const AccrualAssignment& assignment, OADate planEndDate,
                                                   const EmployeeDataPtr& employee)
{
    // A throw gives an empty optional, the same answer the engine gives for missing data, so the
    // screen shows an empty panel either way.
    return runGuarded([&] { return osp::ShowRollingYearAccrual(session, masterId, plan, assignment, planEndDate, employee); },
                      [](const std::optional<QString>&) { return std::optional<AccruedPanel>(); });
}

std::optional<AccruedPanel> ShowFixedYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                 const AccrualAssignment& assignment,
                                                 const std::vector<AccrualPlanYear>& years, int currentYear,
                                                 const EmployeeDataPtr& employee)
{
    return runGuarded([&] { return osp::ShowFixedYearAccrual(session, masterId, plan, assignment, years, currentYear, employee); },
                      [](const std::optional<QString>&) { return std::optional<AccruedPanel>(); });
}

} // namespace osp::guarded
