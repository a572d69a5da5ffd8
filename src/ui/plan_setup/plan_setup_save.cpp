/*
 * Saving the current plan, plus the screen actions that depend on it: ask-to-save, cancel, new and
 * copy. SavePlan works through a fixed chain and stops at the first failure with a message. The
 * chain is: a name in the box, the decimal boxes reading as numbers, a unique formatted name for a
 * new plan, the weeks-of-service rules, the grid turned into bands, no duplicate bands,
 * ValidatePlan, then a normalised calculation point. Only after the write succeeds does it
 * recalculate the plan's assignments, refill the lists, reload the plan by name and report the
 * run.
 */
#include "ui/plan_setup/plan_setup_presenter.h"

#include "host/session.h"
#include "facade/module_state.h"
#include "data/cls_server_exe.h"
#include "engine/recalculate_plan_assignments.h"
#include "ui/plan_setup/plan_name_format.h"
#include "ui/plan_setup/plan_setup_prompts.h"

namespace osp::ui {
namespace {
using namespace plan_text;
using plan_prompt::inform;
using plan_prompt::warn;

// Gives the wording that kNotANumber puts into its message for each decimal box.
QString decimalFieldName(DecimalField field)
{
    switch (field) {
    case DecimalField::Max_Brought_Forward:
        return QStringLiteral("The maximum brought forward amount");
    case DecimalField::ReducedPay1_Percentage:
        return QStringLiteral("The reduced pay 1 percentage");
    case DecimalField::ReducedPay2_Percentage:
        return QStringLiteral("The reduced pay 2 percentage");
    }
    return QString();
}

} // namespace

bool PlanSetupPresenter::CheckDuplicateBands()
{
    const EntitlementBandsPtr bands = plan_->Entitlement_Bands();
    // Items are numbered from 1, and each pair is compared once. Only years and months are
    // compared, field by field: bands (1y 0m) and (1y 0m) are duplicates even with different pay,
    // but (0y 12m) and (1y 0m) are not.
    for (int i = 1; i <= bands->Count(); ++i) {
        for (int j = i + 1; j <= bands->Count(); ++j) {
            if (bands->Item(i)->Length_Of_Service_Years() == bands->Item(j)->Length_Of_Service_Years() &&
                bands->Item(i)->Length_Of_Service_Months() == bands->Item(j)->Length_Of_Service_Months()) {
                inform(kDuplicateBand, kDuplicateBandTitle);
                return true;
            }
        }
    }
    return false;
}

bool PlanSetupPresenter::ValidatePlan()
{
    const clsPlanTemplate& p = *plan_;
    const bool fixed = p.Year_Type_Flag() == FixedYear;
    QString failure;
    // The checks run in this order and only the first failure is shown. The default name "New
    // Plan" counts as no name.
    if (p.Plan_Name() == QLatin1String("New Plan") || p.Plan_Name().isEmpty())
        failure = kChooseName;
    else if (p.Plan_Type().isEmpty())
        failure = kChooseType;
    else if (fixed && (p.Fixed_Year_Start_Day() < 1 || p.Fixed_Year_Start_Day() > 31))
        failure = kStartDayRange;
    else if (fixed && (p.Fixed_Year_Start_Month() < 1 || p.Fixed_Year_Start_Month() > 12))
        failure = kStartMonthRange;
    else if (!fixed && p.Service_Calc_Type() == EndofFixedOSPyear)
        failure = kRollingEndOfYear;
    else if (p.ReducedPay1_Percentage() == 0.0 && p.ReducedPay2_Percentage() != 0.0)
        failure = kReduced2WithoutReduced1;
    else if (p.ReducedPay1_Percentage() < 0.0)
        failure = kReduced1Negative;
    else if (p.ReducedPay2_Percentage() < 0.0)
        failure = kReduced2Negative;
    else if (ServiceCalcTypeCaption(p.Service_Calc_Type()).isEmpty())
        failure = kChooseServiceCalc;
    else if (ServiceDateUsedCaption(p.ServiceDateType()).isEmpty())
        failure = kChooseServiceDate;
    else if (p.Working_Days() < 1 || p.Working_Days() > 7)
        failure = kWorkingDaysRange;
    if (failure.isEmpty())
        return true;
    warn(failure);
    return false;
}

bool PlanSetupPresenter::bandsFromGrid()
{
    // The bands are built into a new collection and replace the plan's bands only when every row
    // reads. After a failure the plan keeps its previous bands.
    auto bands = std::make_shared<clsEntitlementBands>();
    for (size_t r = 0; r < grid_.size(); ++r) {
        const BandRowText& row = grid_[r];
        double amounts[3] = {0, 0, 0};
        // Columns 2 to 4 are full pay, reduced 1 and reduced 2. A text that is not a number, or a
        // negative one, stops the save with the 1-based row number and the cell's text.
        for (int c = 2; c < 5; ++c) {
            const std::optional<double> value = readDecimalText(row[size_t(c)]);
            if (!value || *value < 0) {
                inform(kBandNotANumber.arg(r + 1).arg(row[size_t(c)]), kPlanEntitlementTitle);
                focus_ = PlanFocus::EntitlementTab;
                return false;
            }
            amounts[c - 2] = *value;
        }
        // Years and months pass through KeepDigitsOnly before conversion, so those cells never
        // fail the read.
        bands->Add(0, plan_->Plan_Id(), wholeNumber32(KeepDigitsOnly(row[0], 0).text),
                   wholeNumber32(KeepDigitsOnly(row[1], 0).text), amounts[0], amounts[1], amounts[2]);
    }
    plan_->setEntitlement_Bands(bands);
    return true;
}

bool PlanSetupPresenter::SavePlan(bool rebuildHalfDays, bool resetNonWorkingDays)
{
    if (nameText_.trimmed().isEmpty()) {
        inform(kNeedName, kNewPlanNameTitle);
        return false;
    }
    // Nothing is saved while a box that takes a number holds something else.
    for (auto field : {DecimalField::Max_Brought_Forward, DecimalField::ReducedPay1_Percentage,
                       DecimalField::ReducedPay2_Percentage}) {
        // decimalText gives the text as typed, which edits keep even when it is not a number, so
        // the check happens here.
        if (!readDecimalText(decimalText(field))) {
            warn(kNotANumber.arg(decimalFieldName(field)));
            return false;
        }
    }
    // A saved plan keeps its stored name: absences refer to it by name, and only Rename changes both.
    if (!isSaved()) {
        // Only a new plan gets a formatted name and a uniqueness check against the stored names.
        // readOk false means the read failed, which is reported apart from a name that is taken.
        const QString name = FormatPlanName(nameText_);
        bool readOk = false;
        const bool taken = nameInUse(name, 0, &readOk);
        if (!readOk) {
            warn(kSaveFailed);
            return false;
        }
        if (taken) {
            inform(kUniqueName, kDuplicateNameTitle);
            focus_ = PlanFocus::Name;
            return false;
        }
        plan_->setPlan_Name(name);
    }
    // Weeks-of-service pro rata allows no starter or leaver cut-off rounding, and the first band
    // row must be one year.
    if (plan_->Pro_Rata_Weeks_Of_Service() != 0) {
        if (plan_->Pro_Rata_Rounding_Type() != OSPRoundingNone) {
            inform(kStarterNoCutOff, kNewPlanNameTitle);
            return false;
        }
        if (plan_->Pro_Rata_Rounding_Type_Leaver() != OSPLeaverRoundingNone) {
            inform(kLeaverNoCutOff, kNewPlanNameTitle);
            return false;
        }
        if (!firstRowIsOneYear()) {
            inform(kWosChecked + QStringLiteral("\r\r") + kWosFirstRow, kPlanEntitlementTitle);
            focus_ = PlanFocus::EntitlementTab;
            return false;
        }
    }
    if (!bandsFromGrid())
        return false;
    if (CheckDuplicateBands())
        return false;
    if (!ValidatePlan())
        return false;
    // A rolling year always uses "Start of fixed period". A fixed year keeps either of the two
    // known points, and any other value becomes "End of fixed period".
    const QString point = plan_->Calculation_Type();
    if (plan_->Year_Type_Flag() == RollingYear)
        plan_->setCalculation_Type(QStringLiteral("Start of fixed period"));
    else if (point != QLatin1String("Start of fixed period") && point != QLatin1String("End of fixed period"))
        plan_->setCalculation_Type(QStringLiteral("End of fixed period"));

    // Read before the write so it can be shown in front of the failure text when the write is
    // refused.
    const QString refusal = plan_->SaveRefusal();
    plan_->setServer(&session().server());
    if (const Status saved = plan_->SavePlanWithReason(); !saved) {
        // Nothing was written, so nothing is recalculated. A refusal is told before
        // the failure; the database's reason, when it refused, after it.
        warn(refusal.isEmpty() ? kSaveFailed + QStringLiteral("\r\r") + saved.error().text
                               : refusal + QStringLiteral(". ") + kSaveFailed);
        return false;
    }
    const QString savedName = plan_->Plan_Name();
    const qint32 savedId = plan_->Plan_Id();
    // From here the plan is stored, so true is returned even when the recalculation fails.
    // reportRun tells the user about the failures.
    setEditing(false);
    lastRun_ = RecalculatePlanAssignments(session(), savedId, rebuildHalfDays, resetNonWorkingDays, progress_);
    FillPlanLists();
    // Reloading by name shows the stored state, including the id a new plan received.
    choosePlan(savedName);
    reportRun(lastRun_);
    return true;
}

void PlanSetupPresenter::reportRun(const BulkRunResult& run)
{
    // A message means the run did not take place. Failures are listed after their count, one per
    // line.
    if (!run.message.isEmpty()) {
        warn(kRecalcNotRun.arg(run.message));
        return;
    }
    if (!run.failures.isEmpty())
        warn(kRecalcFailures.arg(run.failures.size()) + QStringLiteral("\r\r") +
             run.failures.join(QStringLiteral("\r")));
}

bool PlanSetupPresenter::AskToSavePlan()
{
    // When the save button is off there is nothing unsaved, so the caller can go on.
    if (!editButtons().save)
        return true;
    const int answer = promptService().MsgBox(kAskSave, vbYesNoCancel + vbQuestion, kSetupTitle);
    if (answer == vbYes)
        return save();
    if (answer == vbNo) {
        cancel();
        return true;
    }
    // Cancel in the dialog stops the caller and puts the focus on Save.
    focus_ = PlanFocus::Save;
    return false;
}

void PlanSetupPresenter::cancel()
{
    recalcPanelOpen_ = false;
    // A plan that is unsaved or not in the list has nothing to go back to. Otherwise the stored
    // plan is reloaded, dropping the edits, with a fallback when it cannot be read.
    if (!planNames_.contains(nameText_) || !isSaved()) {
        showFirstPlanOrNew();
        return;
    }
    if (!choosePlan(plan_->Plan_Name()))
        showFirstPlanOrNew();
}

void PlanSetupPresenter::newPlan()
{
    // Stops when the user cancels or when the save that was asked for fails.
    if (!AskToSavePlan())
        return;
    recalcPanelOpen_ = false;
    replacePlan(std::make_shared<clsPlanTemplate>());
    plan_->setServer(&session().server());
    plan_->LoadPlanFromDB(0);
    nameText_.clear();
    unitsLocked_ = false;
    showLoadedPlan();
    plan_->setFixed_Year_Overlap_Behaviour(OldYear);
    // Dirty is cleared after the default overlap is set, so that preset does not count as a user
    // change.
    plan_->setDirty(false);
    setEditing(true);
    focus_ = PlanFocus::Name;
}

bool PlanSetupPresenter::copyPlan()
{
    if (!AskToSavePlan() || !isSaved())
        return false;
    const QString oldName = plan_->Plan_Name();
    plan_->MakeCopy();
    nameText_ = QStringLiteral("Copy of ") + oldName;
    // Bumping the count makes the view write every box again for the copy.
    ++shownPlans_;
    unitsLocked_ = false;
    applyRules();
    setEditing(true);
    focus_ = PlanFocus::Name;
    return true;
}

} // namespace osp::ui
