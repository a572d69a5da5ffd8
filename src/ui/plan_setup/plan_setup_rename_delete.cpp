/*
 * Deletes or renames the saved plan template, each as one transaction. Deleting is refused while
 * any DB_OSP_PLANS row refers to the plan's id. The check is made before the question and again
 * inside the transaction, then the bands and the template are deleted. Renaming gets a name
 * through the NameAsker, formats it, checks it is unused and updates the template and every
 * absence stored under the old name. After a success both refill the plan lists and then show a
 * plan.
 */
#include "ui/plan_setup/plan_setup_presenter.h"
#include "host/session.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "ui/plan_setup/plan_name_format.h"
#include "ui/plan_setup/plan_setup_prompts.h"

namespace osp::ui {
namespace {
using namespace plan_text;
using plan_prompt::inform;
using plan_prompt::warn;
} // namespace

bool PlanSetupPresenter::deletePlan()
{
    // A plan with no stored id has nothing to delete.
    if (!isSaved())
        return false;
    ClsServerExe* db = &session().server();
    if (!db) {
        warn(kDeleteFailed);
        return false;
    }
    const qint32 id = plan_->Plan_Id();
    const QList<Value> key = {Value(int(id))};
    const QString assignedSql = QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Plan_Id = ?");
    RecordsetPtr assigned = db->FetchSQL(assignedSql, key);
    if (!assigned) {
        warn(kDeleteFailed);
        return false;
    }
    // Any single assignment row is enough to block the delete.
    if (assigned->RecordCount() > 0) {
        inform(kDeleteInUse, kSetupTitle);
        return false;
    }
    const QString question = kDeleteQuestion + QStringLiteral("\n\n") + plan_->Plan_Name() + QStringLiteral("\n\n") +
                             kDeleteWarning;
    if (promptService().MsgBox(question, vbYesNo + vbExclamation, kDeleteTitle) != vbYes)
        return false;

    // Checked again inside the transaction: no assignment can take the plan in between.
    TransactionGuard transaction(*db);
    // When the transaction did not open, the recordset is left null and takes the same failure
    // path as a failed read.
    assigned = transaction.isOpen() ? db->FetchSQL(assignedSql, key) : RecordsetPtr();
    if (!assigned) {
        warn(kDeleteFailed);
        return false;
    }
    if (assigned->RecordCount() > 0) {
        inform(kDeleteInUse, kSetupTitle);
        return false;
    }
    // Bands go before their template. The && chain stops at the first statement that is not
    // "Success", so commit is reached only when both deletes succeeded.
    const bool deleted =
        db->ExecuteSQL(QStringLiteral("DELETE FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE Plan_Id = ?"), key) ==
            QLatin1String("Success") &&
        db->ExecuteSQL(QStringLiteral("DELETE FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Id = ?"), key) ==
            QLatin1String("Success") &&
        transaction.commit();
    if (!deleted) {
        warn(kDeleteFailed);
        return false;
    }
    FillPlanLists();
    // The deleted plan is gone from the refilled list, so the screen moves to the first listed
    // plan, or to a new one when none is left.
    showFirstPlanOrNew();
    return true;
}

bool PlanSetupPresenter::RenamePlan()
{
    // Needs a listed plan, a non-blank name box and a stored id.
    if (planNames_.isEmpty() || nameText_.trimmed().isEmpty() || !isSaved()) {
        inform(kRenameSelect, kRenameTitle);
        return false;
    }
    const QString oldName = plan_->Plan_Name();
    // With no asker set, the rename is treated as cancelled.
    const std::optional<QString> answer = asker_ ? asker_(kRenameTitle, kRenamePrompt, oldName) : std::nullopt;
    if (!answer)
        return false;
    const QString newName = FormatPlanName(*answer);
    // A name that formats to empty ends the rename quietly, without a message.
    if (newName.isEmpty())
        return false;
    ClsServerExe* db = &session().server();
    if (!db) {
        warn(kRenameFailed);
        return false;
    }
    const qint32 id = plan_->Plan_Id();
    // The check and both renames together: absences never point at a name no template has.
    TransactionGuard transaction(*db);
    bool readOk = false;
    // readOk stays false when the transaction did not open, so a read failure and a closed
    // transaction both give kRenameFailed rather than being taken as a free name.
    const bool taken = transaction.isOpen() && nameInUse(newName, id, &readOk);
    if (!transaction.isOpen() || !readOk) {
        warn(kRenameFailed);
        return false;
    }
    if (taken) {
        inform(kRenameExists, kRenameTitle);
        return false;
    }
    // rowsAffected() == 1 makes sure exactly one template row took the new name before the
    // absences are updated. Absences are matched on the old name, so every absence under that name
    // follows.
    const bool renamed =
        db->ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_TEMPLATES SET Plan_Name = ? WHERE Plan_Id = ?"),
                       {Value(newName), Value(int(id))}) == QLatin1String("Success") &&
        db->rowsAffected() == 1 &&
        db->ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET Plan_Name = ? WHERE Plan_Name = ?"),
                       {Value(newName), Value(oldName)}) == QLatin1String("Success") &&
        transaction.commit();
    if (!renamed) {
        warn(kRenameFailed);
        return false;
    }
    FillPlanLists();
    // Reloads the plan under its new name so the name box and the list agree.
    choosePlan(newName);
    inform(kRenameDone, kRenameTitle);
    return true;
}

} // namespace osp::ui
