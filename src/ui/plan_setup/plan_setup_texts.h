/*
 * Holds every caption, tool tip, question and message the absence plan setup screen shows, as
 * named constants in one namespace. Each is an inline const QString, so the program holds one
 * object per name however many files include the header. QStringLiteral builds each text's data at
 * compile time. The QString objects are still built before main, in an order not fixed against
 * other files' globals, so no other global's initializer should read them. Texts holding %1 or %2
 * are templates, filled by QString::arg with the lowest marker first.
 */
#pragma once

#include <QString>

// The screen's own words: captions, tool tips, questions and messages.
namespace osp::ui::plan_text {

// Set as the window's title by the window's constructor.
inline const QString kWindowTitle = QStringLiteral("Absence Plan Definition");
inline const QString kSetupTitle = QStringLiteral("Absence Plan Setup");

// Tool tips for the four plan buttons: delete, rename, copy and new.
inline const QString kTipDelete = QStringLiteral(
    "Click here to delete the selected plan.  A plan cannot be deleted if employees have been assigned to it.");
inline const QString kTipRename = QStringLiteral("Click here to rename a plan.");
inline const QString kTipCopy = QStringLiteral("Click this button to make a copy of the currently loaded plan");
inline const QString kTipNew = QStringLiteral("Click this button to create a new absence plan");

// Asked before the loaded plan's edits would be lost, such as when another plan is chosen or the
// window closes.
inline const QString kAskSave = QStringLiteral("Do you want to save the changes made to this plan?");
inline const QString kUniqueName = QStringLiteral("Please enter a unique plan name.");
inline const QString kDuplicateNameTitle = QStringLiteral("Duplicate Plan Name");
// The message gives months a range of 0 to 11, so a year boundary is written as years rather than
// 12 months.
inline const QString kMonthsRange = QStringLiteral("Please enter a value between 0 and 11 for months.");
inline const QString kMonthsTitle = QStringLiteral("Months");
// With weeks-of-service pro-rata set, the entitlement grid's first row must be 1 year 0 months of
// service; this text and the next state that rule and its cause.
inline const QString kWosFirstRow = QStringLiteral(
    "To pro-rata by weeks of service the first row in the plan entitlement grid must be set for 1 years 0 months "
    "service.");
inline const QString kWosChecked = QStringLiteral("You have checked the pro-rata by weeks of service checkbox.");
inline const QString kPlanEntitlementTitle = QStringLiteral("Plan Entitlement");
inline const QString kNeedName = QStringLiteral("Please enter a name for the new plan.");
inline const QString kNewPlanNameTitle = QStringLiteral("New Plan Name");
// This text and the next say that each pro-rata cut-off method must be 'No cut off point' while
// weeks-of-service pro-rata is set.
inline const QString kStarterNoCutOff = QStringLiteral(
    "Starter pro-rata method must be set to 'No cut off point' if pro-rata by weeks of service is set.");
inline const QString kLeaverNoCutOff = QStringLiteral(
    "Leaver pro-rata method must be set to 'No cut off point' if pro-rata by weeks of service is set.");
// Two rows of the entitlement grid that hold the same service band count as a duplicate.
inline const QString kDuplicateBand = QStringLiteral("A duplicate row exists in the entitlement grid.");
inline const QString kDuplicateBandTitle = QStringLiteral("Duplicate Entitlement Row");

// Checks a plan must pass before it is saved: name, absence type, fixed year start, year type
// against service calculation, and reduced pay percentages.
inline const QString kChooseName = QStringLiteral("Please choose a name for the plan.");
inline const QString kChooseType = QStringLiteral("Please choose an absence type for the plan.");
inline const QString kStartDayRange = QStringLiteral("Fixed year start day is out of range.");
inline const QString kStartMonthRange = QStringLiteral("Fixed year start month is out of range.");
inline const QString kRollingEndOfYear = QStringLiteral(
    "Not valid to have Length of Service Calculation Type set to 'End of Fixed Year' when plan is rolling year.");
// Reduced pay 2 may only be set when reduced pay 1 is set, and neither may be below zero.
inline const QString kReduced2WithoutReduced1 =
    QStringLiteral("Cannot have reduced pay 2 percentage without reduced pay 1");
inline const QString kReduced1Negative = QStringLiteral("Reduced pay 1 percentage cannot be less than zero");
inline const QString kReduced2Negative = QStringLiteral("Reduced pay 2 percentage cannot be less than zero");
inline const QString kChooseServiceCalc = QStringLiteral("Please choose a length of service calculation type.");
inline const QString kChooseServiceDate = QStringLiteral("Please choose a Service Date Type.");
// Working days must lie between 1 and 7.
inline const QString kWorkingDaysRange = QStringLiteral("Please enter a number between 1 and 7 for working days.");

// The fixed year start day must be 1 to 31 and must also exist in the chosen month.
inline const QString kValidDay = QStringLiteral("Please enter a valid day. (1-31)");
inline const QString kValidDayForMonth = QStringLiteral("Please enter a valid day for the selected month.");
inline const QString kStartDayTitle = QStringLiteral("Start Day");

// A plan with employees assigned cannot be deleted; otherwise the question, warning and title
// below confirm the deletion.
inline const QString kDeleteInUse =
    QStringLiteral("This plan cannot be deleted as employee's have already been assigned to it.");
inline const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete the absence plan:");
inline const QString kDeleteWarning = QStringLiteral("WARNING! This operation cannot be undone");
inline const QString kDeleteTitle = QStringLiteral("Delete Absence Plan");

// Texts for the rename flow: nothing selected, the prompt, its title, a name already taken, and
// success.
inline const QString kRenameSelect = QStringLiteral("Please select a plan to rename.");
inline const QString kRenamePrompt = QStringLiteral("Please enter a new name for the plan.");
inline const QString kRenameTitle = QStringLiteral("Rename Plan");
inline const QString kRenameExists = QStringLiteral("A plan with the name you entered already exists.");
inline const QString kRenameDone = QStringLiteral("Plan name updated successfully.");

// Shown together before a recalculation that may take some time.
inline const QString kRecalcQuestion =
    QStringLiteral("You are about to recalculate entitlements for the selected plan. This may take some time.");
inline const QString kContinueQuestion = QStringLiteral("Do you wish to continue?");

// Caption of the check box that counts Sundays.
inline const QString kSundays = QStringLiteral("Include Sundays");
// This alert text counts absences over the 12 months up to and including the current one; the next
// counts them over the absence period that holds it.
inline const QString kAlertRolling = QStringLiteral(
    "Trigger an alert when the number of absences for this type (in the 12 month period prior to, but including, the "
    "current absence) is equal to or greater than:");
inline const QString kAlertFixed = QStringLiteral(
    "Trigger an alert when the number of absences for this type in the absence period (containing the current "
    "absence) is equal to or greater than:");
// Shown by the window only for a saved fixed year plan whose year follows the service start date.
inline const QString kByServiceDateNote = QStringLiteral("'Fixed year' will be based on service start date.");

// Captions of the recalculation options; the warning says that setting half days may lose half day
// settings on older data.
inline const QString kRecalcHalfDays = QStringLiteral(
    "Set Half Days - Reset daily breakdown half day and AM/PM settings to match those held in the absence record. ");
inline const QString kRecalcNonWorking = QStringLiteral(
    "Non Working Days - Reset non working days. Manually configured overrides will NOT be overwritten.");
inline const QString kRecalcWarning = QStringLiteral(
    "Ticking the 'Set Half Days' function could cause lose of half day settings on some legacy data. Only tick this "
    "option if you understand the affect it will have on your data.");
// Captions of the admin recalculation panel, which can clear the breakdown, reset half days, and
// take all records, a table's IDs, or a typed list of Master IDs.
inline const QString kAdminTitle = QStringLiteral("Admin - Recalculate Absence Data");
inline const QString kAdminClear = QStringLiteral("Clear Breakdown? (All manual overrides will be lost)");
inline const QString kAdminHalfDays =
    QStringLiteral("Set Half Days - Half day and AM/PM set to those held in the absence record. ");
inline const QString kAdminAll = QStringLiteral("Recalc All Absence records");
inline const QString kAdminBadIds = QStringLiteral("Get Master IDs from LOG_BAD_ABSENCE_MASTERIDS");
inline const QString kAdminIdList = QStringLiteral("List of Master IDs");
inline const QString kAdminWarning = QStringLiteral(
    "Warning - This function will make changes to your underlying absence data. Only proceed if you fully understand "
    "the affect the selected options will have on your data.");

// Not among the screen's historic texts: what it now says where it used to stay silent.
inline const QString kNotANumber = QStringLiteral("%1 must be a number, such as 12.5. The plan has not been saved.");
// %1 is the grid row and %2 the text found there.
inline const QString kBandNotANumber = QStringLiteral(
    "Row %1 of the entitlement grid holds \"%2\", which is not a number. The plan has not been saved.");
// Each of these three messages states that a failed save, rename or delete changed nothing.
inline const QString kSaveFailed = QStringLiteral("The plan could not be saved. Nothing has been changed.");
inline const QString kRenameFailed = QStringLiteral("The plan could not be renamed. Nothing has been changed.");
inline const QString kDeleteFailed = QStringLiteral("The plan could not be deleted. Nothing has been changed.");
// The window fills %1 with the number of failures in the last run and shows the failures' list
// below it.
inline const QString kRecalcFailures = QStringLiteral(
    "The absences of %1 employee(s) could not be recalculated and were left as they were:");
// %1 is the reason the recalculation did not start.
inline const QString kRecalcNotRun = QStringLiteral("The recalculation did not run: %1");
// %1 is the number of employees whose daily breakdown would be rebuilt.
inline const QString kAdminConfirmClear = QStringLiteral(
    "Clearing the breakdown rebuilds the daily breakdown of %1 employee(s) and loses every day set by hand on it.");
// The typed Master ID list must be whole numbers separated by commas, with no other characters.
inline const QString kAdminBadIdList = QStringLiteral(
    "The list of Master IDs must hold whole numbers separated by commas, such as 12,40,7.");

} // namespace osp::ui::plan_text
