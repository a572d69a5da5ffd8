/*
 * Carries out the plan tab's page commands for the absence entry window. Each command works on the
 * tab's presenter, asks the user through the prompt service, runs one guarded engine call and then
 * reloads the tab. save() is the shared path: it checks the recordset position, the typed start
 * date, the plan and the start date. It then skips unchanged pages unless forced, validates, warns
 * about historical records and saves under a busy cursor. recalculate(), closePage() and
 * openPage() all end in save(true), so an unchanged assignment is written again.
 */
#include "ui/absence_entry/plan_page_actions.h"

#include "facade/screen_calls.h"
#include "facade/osp_module.h"
#include "ui/absence_entry/absence_entry_presenter.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/plan_assignments_tab.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/record_navigator.h"
#include "util/prompt_service.h"

namespace osp::ui {
namespace {

QString F(const char* text) { return QString::fromLatin1(text); }

const char* const kPlanTitle = "Absence Plan";

// Only a page with a positive index that is not new counts as saved. Delete refuses anything else
// with the locked message, while close and open quietly do nothing.
bool onSavedPlan(const PlanAssignmentsPresenter& plans)
{
    return plans.currentNdx() > 0 && !plans.page().isNew;
}

} // namespace

PlanPageActions::PlanPageActions(AbsenceEntryWindow& window, PlanAssignmentsTab& tab)
    : QObject(&tab), window_(window), tab_(tab)
{
    setObjectName(F("planPageActions"));
}

// The index is remembered before any reload so that the reload lands on that assignment. The
// caller passes 0 after a delete or when a new page is given up.
void PlanPageActions::reloadOn(qint32 ndx)
{
    tab_.presenter().rememberPlan(ndx);
    // When the plan tab is showing, the window reloads it and rebinds the bar. Otherwise the tab
    // is reloaded directly and navigation is turned back on here.
    if (window_.currentTab() == AbsenceEntryWindow::PlanAssignmentsTab) {
        window_.reloadCurrentTab(); // reloads the tab and binds the bar to its plans again
    } else {
        tab_.reload();
        window_.EnableNavigation();
    }
}

void PlanPageActions::addPage()
{
    tab_.addPage();
    window_.DisableNavigation();
    window_.navigator()->setCaption(F("New Page"));
    // The bar keeps the user on the new page until it is saved or cancelled.
    window_.navigator()->setAllowMoveOffPage(false);
    // A page not yet written is saved or given up; deleting it says it is locked.
    window_.navigator()->setPageOperations(false, false, false, false, true);
}

void PlanPageActions::cancelPage()
{
    PlanAssignmentsPresenter& plans = tab_.presenter();
    // A new page has no saved index, so the reload uses 0. Otherwise the same assignment is read
    // back, dropping the user's edits.
    reloadOn(plans.page().isNew ? 0 : plans.currentNdx());
}

bool PlanPageActions::save(bool force)
{
    PlanAssignmentsPresenter& plans = tab_.presenter();
    // There is nothing to write when there is no recordset or it sits before its first or after
    // its last row.
    if (!plans.plans() || plans.plans()->BOF() || plans.plans()->EOF_())
        return false;
    // A date still being typed counts as left.
    if (!tab_.startDateField()->commitText())
        return false;
    const PlanAssignmentEntry entry = plans.entry();
    if (entry.Plan_Id <= 0) {
        promptService().MsgBox(F("Please select a plan from the 'Plan Name' drop down."), vbInformation, F(kPlanTitle));
        return false;
    }
    if (entry.Start_Date.isZero()) {
        promptService().MsgBox(F("Please enter a valid plan start date."), vbInformation, F(kPlanTitle));
        return false;
    }
    // An unchanged page that is not forced counts as saved. It is only reloaded on its own index.
    if (!plans.editing() && !force) {
        reloadOn(entry.Ndx);
        return true;
    }
    if (const PlanAssignmentOutcome invalid = guarded::ValidatePlanAssignment(window_.presenter().module().engineSession(), entry); invalid.refused) {
        if (!invalid.message.isEmpty()) // otherwise the host has said why
            promptService().MsgBox(invalid.message, vbInformation, invalid.title);
        return false;
    }
    // The question is asked only when the page has an end date now and also had one before.
    // Answering No stops the save.
    if (entry.End_Date && plans.hadEndDate()
        && promptService().MsgBox(F("The record you are updating is historical.\r\rBrought forward figures on following "
                                    "plans of this type will not be affected.\r\rDo you wish to continue?"),
                                  vbYesNo | vbQuestion, F("Save Historical Plan?"))
            == vbNo)
        return false;
    PlanAssignmentOutcome outcome;
    {
        BusyCursor hourglass;
        // The assignment itself is written only when it changed or the save is forced. The changed
        // plan year is passed along either way.
        outcome = guarded::SavePlanAssignmentPage(window_.presenter().module().engineSession(), entry, plans.assignmentChanged() || force, plans.changedYear());
    }
    if (!outcome.saved) {
        // The page stays as the user left it, still being edited.
        if (!outcome.message.isEmpty())
            promptService().MsgBox(outcome.message, vbInformation, outcome.title);
        return false;
    }
    if (!outcome.notice.isEmpty())
        promptService().MsgBox(outcome.notice, vbInformation, outcome.noticeTitle);
    // The reload uses the index the save answers, so a page that was new is shown at its saved
    // position.
    reloadOn(outcome.Ndx);
    return true;
}

void PlanPageActions::savePage() { save(false); }

void PlanPageActions::recalculate()
{
    // A page with no positive index, such as a new one, has nothing to recalculate.
    if (tab_.presenter().currentNdx() <= 0)
        return;
    if (promptService().MsgBox(F("This operation may take some time if the selected plan affects a large number of "
                                 "absences.\r\rDo you wish to continue?"),
                               vbYesNo | vbQuestion, F("Recalculate Plan?"))
        == vbYes)
        save(true);
}

void PlanPageActions::deletePage()
{
    PlanAssignmentsPresenter& plans = tab_.presenter();
    if (promptService().MsgBox(F("Delete plan Record.\r\n\r\nAre you sure you want to delete this plan record?"),
                               vbYesNo | vbExclamation, F("WARNING!"))
        != vbYes)
        return;
    if (!onSavedPlan(plans)) {
        promptService().MsgBox(F("The current page is locked and cannot be deleted."), vbExclamation, F("Absence"));
        return;
    }
    PlanAssignmentOutcome outcome;
    {
        BusyCursor hourglass;
        outcome = guarded::DeletePlanAssignment(window_.presenter().module().engineSession(), plans.masterId(), plans.currentNdx());
    }
    if (!outcome.saved) {
        if (!outcome.message.isEmpty())
            promptService().MsgBox(outcome.message, vbInformation, outcome.title);
        return;
    }
    reloadOn(0);
}

void PlanPageActions::closePage()
{
    PlanAssignmentsPresenter& plans = tab_.presenter();
    if (!onSavedPlan(plans))
        return;
    OADate date;
    if (askCloseDate_) {
        date = askCloseDate_();
    } else {
        DatePicker picker(&window_);
        date = picker.GetDate(OADate(), F("Close Date"), F("Please enter a close date for the plan."), F("Close Plan"));
    }
    // A date of 0 means the picker or the test asker was cancelled.
    if (date.isZero()) {
        promptService().MsgBox(F("Close operation cancelled."), vbInformation, F("Close Cancelled"));
        return;
    }
    // The end date is set and shown before saving, so a failed save leaves the closed page on
    // screen, still being edited.
    plans.setEnd(date, F("Plan Closed"));
    tab_.showPage();
    window_.DisableNavigation();
    save(true);
}

void PlanPageActions::openPage()
{
    PlanAssignmentsPresenter& plans = tab_.presenter();
    if (!onSavedPlan(plans))
        return;
    // Saved first and then worked out once, so that the absences see the plan open.
    plans.setEnd(OADate(), QString());
    tab_.showPage();
    window_.DisableNavigation();
    save(true);
}

} // namespace osp::ui
