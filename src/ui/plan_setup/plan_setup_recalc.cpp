/*
 * The recalculation panel and the admin panel of the plan setup screen. The plan panel opens only
 * for a saved plan that is not being edited, and its run goes through SavePlan, which writes the
 * plan and then recalculates the employees assigned to it, leaving the outcome in lastRun_. The
 * admin run counts the employees it will touch so it can ask before clearing breakdowns, then
 * calls RecalculateAbsenceData and reports what it did.
 */
#include "ui/plan_setup/plan_setup_presenter.h"
#include "host/session.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "engine/recalculate_absence_data.h"
#include "ui/plan_setup/plan_setup_prompts.h"

namespace osp::ui {
namespace {
using namespace plan_text;
using plan_prompt::inform;
using plan_prompt::warn;
} // namespace

bool PlanSetupPresenter::openRecalcPanel()
{
    // Recalculating means saving first, so a plan without a stored id, or one with pending edits,
    // cannot open the panel.
    if (!isSaved() || editing_)
        return false;
    recalcPanelOpen_ = true;
    return true;
}

bool PlanSetupPresenter::runPlanRecalculation(bool setHalfDays, bool resetNonWorkingDays)
{
    if (!recalcPanelOpen_)
        return false;
    const QString question = kRecalcQuestion + QStringLiteral("\r\r") + kContinueQuestion;
    if (promptService().MsgBox(question, vbYesNo + vbExclamation, kSetupTitle) != vbYes)
        return false;
    // Cleared so that lastRun() holds nothing stale when SavePlan stops before it assigns a new
    // run.
    lastRun_ = BulkRunResult{};
    // SavePlan passes both options to RecalculatePlanAssignments and stores the run in lastRun_,
    // so the panel state below reads that run.
    if (!SavePlan(setHalfDays, resetNonWorkingDays))
        return false;
    // With failures the panel stays open on the list of employees left as they were.
    recalcPanelOpen_ = !lastRun_.ok();
    return lastRun_.ok();
}

bool PlanSetupPresenter::runAdminRecalculation(const AdminRecalcOptions& o)
{
    ClsServerExe* db = &session().server();
    if (!db)
        return false;
    long employees = 0;
    // When both recalcAll and useBadIdList are set, recalcAll wins. The count is used only in the
    // confirmation message.
    if (o.recalcAll || o.useBadIdList) {
        const QString table = o.recalcAll ? QStringLiteral("DB_OSP_ABSENCE") : QStringLiteral("LOG_BAD_ABSENCE_MASTERIDS");
        RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT COUNT(DISTINCT Master_Id) AS N FROM ") + table);
        if (!rs) {
            warn(kRecalcNotRun.arg(db->lastError()));
            return false;
        }
        employees = rs->value(QStringLiteral("N")).toLong();
    } else {
        const std::optional<QList<qint32>> ids = ParseEmployeeIdList(o.idList);
        if (!ids) {
            inform(kAdminBadIdList, kAdminTitle);
            return false;
        }
        employees = long(ids->size());
    }
    // Only clearing the breakdown asks for confirmation, and No is the default button.
    if (o.clearBreakdown) {
        const QString question = kAdminConfirmClear.arg(employees) + QStringLiteral("\r\r") + kContinueQuestion;
        if (promptService().MsgBox(question, vbYesNo + vbExclamation + vbDefaultButton2, kAdminTitle) != vbYes)
            return false;
    }
    lastRun_ = RecalculateAbsenceData(session(), o.clearBreakdown, o.setHalfDays, o.recalcAll, o.idList, o.useBadIdList, false,
                                      progress_);
    // The admin panel closes even when employees failed, unlike the plan panel, which stays open
    // on failures.
    adminPanelOpen_ = false;
    reportRun(lastRun_);
    return lastRun_.ok();
}

} // namespace osp::ui
