/*
 * UI tests that drive PlanSetupWindow against a database through the EngineTest fixture, with each
 * TEST_P instantiated by the macro at the end. Controls are found by object name and filled by
 * simulated key presses, so the window's edit handlers run as they would for a user.
 * ScopedPromptScript captures any message boxes, and the tests check them alongside what the
 * window shows and what reaches the database. The cases cover the named controls, a full save and
 * reload with two bands, Holiday-type hiding and input filtering, the recalculation and admin
 * panels, and a recalculation in which one employee's update is refused.
 */
#include "ui/plan_setup/plan_setup_window.h"

#include "engine/engine_fixture.h"
#include "plans/plan_db_helpers.h"
#include "ui/kit/progress_panel.h"
#include "ui/plan_setup/refuse_updates.h"
#include "ui/plan_setup/plan_setup_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using namespace osp::test;
namespace T = plan_text;

// Adds widget-lookup and input helpers to the database fixture, so each test reads as a sequence
// of user actions.
class PlanSetupWindowTest : public EngineTest {
protected:
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Typing into a box as a user does (textEdited follows).
    static void type(QLineEdit* box, const QString& text)
    {
        // Clearing the current text first means keyClicks replaces the box contents rather than
        // appending to them.
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }
    static void leave(QWidget* box)
    {
        // A FocusOut event is sent straight to the widget, so focus-out handling such as
        // committing the plan name runs without showing or activating the window.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static void setCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->item(row, column)->setText(text);
    }
};

TEST_P(PlanSetupWindowTest, CarriesTheNamedControlsWithTheirTexts)
{
    PlanSetupWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmOSPPlanSetup"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Absence Plan Definition"));
    struct Named {
        const char* name;
        QString text;
        QString tip;
    };
    // An empty text means the caption is not checked (see the test below). The tooltip is always
    // compared, so an empty tip asserts that the button has none.
    const Named buttons[] = {
        {"cmdDeletePlan", QString(), T::kTipDelete},
        {"cmdRenamePlan", QString(), QStringLiteral("Click here to rename a plan.")},
        {"cmdCopyPlan", QString(), QStringLiteral("Click this button to make a copy of the currently loaded plan")},
        {"cmdNewPlan", QString(), QStringLiteral("Click this button to create a new absence plan")},
        {"cmdPrint", QStringLiteral("&Print Form"), QString()},
        {"cmdCancel", QStringLiteral("&Cancel"), QString()},
        {"cmdSave", QStringLiteral("&Save"), QString()},
        {"cmdClose", QStringLiteral("&Cancel"), QString()},
        {"cmdSend", QStringLiteral("&Recalculate"), QString()},
        {"cmdCancel2", QStringLiteral("&Cancel"), QString()},
        {"cmdRecalcAdv", QStringLiteral("&Recalculate"), QString()},
    };
    for (const Named& b : buttons) {
        QPushButton* button = child<QPushButton>(window, b.name);
        ASSERT_TRUE(button);
        if (!b.text.isEmpty()) {
            EXPECT_EQ(button->text(), b.text) << b.name;
        }
        EXPECT_EQ(button->toolTip(), b.tip) << b.name;
    }
    const std::pair<const char*, QString> checks[] = {
        {"chkFixed_Year_By_Service_Date", QStringLiteral("Fixed year by service date")},
        {"chkOverride_Service_Month", QStringLiteral("Round service up to full year")},
        {"chkPayable_Saturdays", QStringLiteral("Mon. to Sat. qualify for sick pay")},
        {"chkInclude_Sundays", QStringLiteral("Include Sundays")},
        {"chkProRataLongTermSick", QStringLiteral("Pro-rata long term sick?")},
        {"chkPro_Rata_Part_Week_Worker", QStringLiteral("Pro-rata part week workers?")},
        {"chkPro_Rata_Weeks_Of_Service", QStringLiteral("Pro-rata by weeks of service?")},
        {"chkClearBreakDown", QStringLiteral("Clear Breakdown? (All manual overrides will be lost)")},
        {"chkRecalcAll", QStringLiteral("Recalc All Absence records")},
        {"chkGetMIDsFromTable", QStringLiteral("Get Master IDs from LOG_BAD_ABSENCE_MASTERIDS")},
    };
    for (const auto& [name, text] : checks)
        EXPECT_EQ(child<QCheckBox>(window, name)->text(), text) << name;
    EXPECT_EQ(child<QRadioButton>(window, "optYear_Type_Flag(1)")->text(), QStringLiteral("Rolling Year"));
    EXPECT_EQ(child<QLabel>(window, "Label1")->text(), QStringLiteral("  Plan Name"));
    EXPECT_EQ(child<QGroupBox>(window, "elaAdmin")->title(), QStringLiteral("Admin - Recalculate Absence Data"));
    QComboBox* months = child<QComboBox>(window, "cboMonth");
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(10), QStringLiteral("November"));
    EXPECT_EQ(child<QComboBox>(window, "cboPro_Rata_Rounding_Type")->count(), 35);
    EXPECT_EQ(child<QComboBox>(window, "cboRounding(2)")->itemText(0), QStringLiteral("Round Up to Half Day"));
    // At startup these panels start hidden, and the tab area stays hidden until a plan exists and
    // has a name.
    for (const char* hidden : {"elaRecalcOptions", "elaAdmin", "cboCalculationType"})
        EXPECT_TRUE(child<QWidget>(window, hidden)->isHidden()) << hidden;
    EXPECT_TRUE(child<QTabWidget>(window, "tabPlan")->isHidden()) << "no plan, no name: no tabs";
}

// A plan made through the window, with two service bands, comes back field for field.
TEST_P(PlanSetupWindowTest, APlanSavedWithTwoBandsComesBackAsEntered)
{
    {
        // This block scope destroys the first window before the second is built, so the checks
        // after it read what was saved rather than live widget state.
        PlanSetupWindow window;
        // Records every prompt the window raises. The assertion after Save requires that none was
        // shown.
        ScopedPromptScript prompts;
        child<QPushButton>(window, "cmdNewPlan")->click();
        QComboBox* plans = child<QComboBox>(window, "cboPlans");
        type(plans->lineEdit(), QStringLiteral("office sick pay"));
        // Leaving the name box commits the new plan's name, which is what reveals the tabs checked
        // next.
        leave(plans->lineEdit());
        EXPECT_FALSE(child<QTabWidget>(window, "tabPlan")->isHidden());
        child<QComboBox>(window, "cboType")->setCurrentText(QStringLiteral("Sick"));
        // Month index 3 comes back as "4" in txtFixed_Year_Start_Month, one more than the index.
        child<QComboBox>(window, "cboMonth")->setCurrentIndex(3);
        type(child<QLineEdit>(window, "txtFixed_Year_Start_Day"), QStringLiteral("6"));
        type(child<QLineEdit>(window, "txtGrace_Period"), QStringLiteral("7"));
        type(child<QLineEdit>(window, "txtWaiting_Days"), QStringLiteral("3"));
        type(child<QLineEdit>(window, "txtReturn_To_Work_Exclusion_Period"), QStringLiteral("10"));
        type(child<QLineEdit>(window, "txtAlert_Occurrences"), QStringLiteral("4"));
        type(child<QLineEdit>(window, "txtAlert_Remaining_Full_Days"), QStringLiteral("5"));
        type(child<QLineEdit>(window, "txtLong_Term_Sick_Threshold"), QStringLiteral("20"));
        child<QCheckBox>(window, "chkProRataLongTermSick")->setChecked(true);
        child<QCheckBox>(window, "chkPayable_Saturdays")->setChecked(true);
        child<QCheckBox>(window, "chkInclude_Sundays")->setChecked(true);
        child<QRadioButton>(window, "optFixed_Year_Overlap_Behaviour(1)")->setChecked(true);
        child<QComboBox>(window, "cboServiceDateType")->setCurrentIndex(0);
        child<QComboBox>(window, "cboEntitlement_Units")->setCurrentIndex(1);
        type(child<QLineEdit>(window, "txtReducedPay1_Percentage"), QStringLiteral("50"));
        type(child<QLineEdit>(window, "txtReducedPay2_Percentage"), QStringLiteral("25.5"));
        type(child<QLineEdit>(window, "txtWorking_Days"), QStringLiteral("4"));
        QLineEdit* hours = child<QLineEdit>(window, "txtWorking_Hours");
        type(hours, QStringLiteral("30.5"));
        // keyClicks sends no Return and no focus change, so editingFinished is emitted by hand to
        // make the window take the hours value.
        Q_EMIT hours->editingFinished();
        child<QCheckBox>(window, "chkPro_Rata_Part_Week_Worker")->setChecked(true);
        child<QComboBox>(window, "cboRounding(2)")->setCurrentIndex(2);
        child<QComboBox>(window, "cboPro_Rata_Rounding_Type")->setCurrentIndex(4);
        child<QComboBox>(window, "cboPro_Rata_Rounding_Type_Leaver")->setCurrentIndex(2);
        child<QComboBox>(window, "cboRounding(0)")->setCurrentIndex(3);
        child<QPlainTextEdit>(window, "txtNotes")->setPlainText(QStringLiteral("Agreed with the union's rep."));
        QTableWidget* grid = child<QTableWidget>(window, "grdEntitlementBands");
        // Column 2 reads "Full Pay Hours" after cboEntitlement_Units is set to index 1. Column 4
        // carries the 25.5 typed into the second reduced-pay box.
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Full Pay Hours"));
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Reduced Pay 25.5%"));
        // Columns 0 and 1 of row 0 are left untouched; after reloading they read "0" and "0".
        setCell(grid, 0, 2, QStringLiteral("10"));
        setCell(grid, 0, 3, QStringLiteral("5"));
        setCell(grid, 0, 4, QStringLiteral("2.5"));
        child<QPushButton>(window, "cmdAddBand")->click();
        setCell(grid, 1, 0, QStringLiteral("2y"));
        setCell(grid, 1, 1, QStringLiteral("6"));
        setCell(grid, 1, 2, QStringLiteral("20"));
        setCell(grid, 1, 3, QStringLiteral("10"));
        setCell(grid, 1, 4, QStringLiteral("5"));
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2")) << "years take digits only";
        QPushButton* save = child<QPushButton>(window, "cmdSave");
        // Save is enabled because the plan has unsaved changes; after a save with no prompts it
        // must be disabled again.
        ASSERT_TRUE(save->isEnabled());
        save->click();
        QStringList shown;
        for (const auto& s : prompts->shown())
            shown << s.text;
        // On failure, prints every prompt text joined by '|' and the first prompt's title.
        ASSERT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString() << prompts->shown().first().title.toStdString();
        EXPECT_FALSE(save->isEnabled());
    }

    PlanSetupWindow window;
    QComboBox* plans = child<QComboBox>(window, "cboPlans");
    // A fresh window lists the single saved plan and loads it.
    ASSERT_EQ(plans->count(), 1);
    EXPECT_EQ(plans->currentText(), QStringLiteral("Office Sick Pay"));
    auto text = [&window](const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    auto ticked = [&window](const char* name) { return window.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(); };
    auto index = [&window](const char* name) { return window.findChild<QComboBox*>(QString::fromLatin1(name))->currentIndex(); };
    EXPECT_EQ(child<QComboBox>(window, "cboType")->currentText(), QStringLiteral("Sick"));
    EXPECT_FALSE(child<QComboBox>(window, "cboType")->isEnabled()) << "a saved plan keeps its type";
    EXPECT_TRUE(child<QRadioButton>(window, "optYear_Type_Flag(0)")->isChecked());
    EXPECT_EQ(text("txtFixed_Year_Start_Day"), QStringLiteral("6"));
    EXPECT_EQ(text("txtFixed_Year_Start_Month"), QStringLiteral("4"));
    EXPECT_EQ(index("cboMonth"), 3);
    const std::pair<const char*, const char*> boxes[] = {
        {"txtGrace_Period", "7"},          {"txtWaiting_Days", "3"},
        {"txtReturn_To_Work_Exclusion_Period", "10"}, {"txtAlert_Occurrences", "4"},
        {"txtAlert_Remaining_Full_Days", "5"}, {"txtLong_Term_Sick_Threshold", "20"},
        {"txtReducedPay1_Percentage", "50"}, {"txtReducedPay2_Percentage", "25.5"},
        {"txtWorking_Days", "4"},          {"txtWorking_Hours", "30.5"},
    };
    for (const auto& [name, value] : boxes)
        EXPECT_EQ(text(name), QString::fromLatin1(value)) << name;
    for (const char* name : {"chkProRataLongTermSick", "chkPayable_Saturdays", "chkInclude_Sundays",
                             "chkPro_Rata_Part_Week_Worker"})
        EXPECT_TRUE(ticked(name)) << name;
    EXPECT_TRUE(child<QRadioButton>(window, "optFixed_Year_Overlap_Behaviour(1)")->isChecked());
    EXPECT_EQ(index("cboServiceDateType"), 0);
    EXPECT_EQ(index("cboEntitlement_Units"), 1);
    EXPECT_FALSE(child<QComboBox>(window, "cboEntitlement_Units")->isEnabled());
    EXPECT_EQ(index("cboRounding(2)"), 2);
    EXPECT_EQ(index("cboPro_Rata_Rounding_Type"), 4);
    EXPECT_EQ(index("cboPro_Rata_Rounding_Type_Leaver"), 2);
    EXPECT_EQ(index("cboRounding(0)"), 3);
    EXPECT_EQ(child<QPlainTextEdit>(window, "txtNotes")->toPlainText(), QStringLiteral("Agreed with the union's rep."));
    QTableWidget* grid = child<QTableWidget>(window, "grdEntitlementBands");
    ASSERT_EQ(grid->rowCount(), 2);
    const char* rows[2][5] = {{"0", "0", "10", "5", "2.5"}, {"2", "6", "20", "10", "5"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid->item(r, c)->text(), QString::fromLatin1(rows[r][c])) << r << "," << c;

    // Reading the plan back through clsPlanTemplate checks the stored values, not just the
    // widgets. Rounding index 4 is stored as OSPRounding1st and leaver index 2 as
    // OSPLeaverRoundingLastFriday, matching the "1st" and "Last Friday" captions at those indices.
    clsPlanTemplate stored;

    stored.setServer(&server());
    ASSERT_TRUE(stored.LoadPlanFromDBName(QStringLiteral("Office Sick Pay")));
    EXPECT_EQ(stored.Pro_Rata_Rounding_Type(), OSPRounding1st);
    EXPECT_EQ(stored.Pro_Rata_Rounding_Type_Leaver(), OSPLeaverRoundingLastFriday);
    EXPECT_DOUBLE_EQ(stored.Working_Hours(), 30.5);
}

TEST_P(PlanSetupWindowTest, HolidayHidesTheReducedPayAndTypingIsFiltered)
{
    PlanSetupWindow window;
    ScopedPromptScript prompts;
    child<QPushButton>(window, "cmdNewPlan")->click();
    QComboBox* plans = child<QComboBox>(window, "cboPlans");
    // The plan-name box drops the apostrophe as it is typed, before any formatting takes place.
    type(plans->lineEdit(), QStringLiteral("Staff's Leave"));
    EXPECT_EQ(plans->lineEdit()->text(), QStringLiteral("Staffs Leave"));
    leave(plans->lineEdit());
    type(child<QLineEdit>(window, "txtReducedPay1_Percentage"), QStringLiteral("50"));
    child<QComboBox>(window, "cboType")->setCurrentText(QStringLiteral("Holiday"));
    // Switching the type to Holiday resets the first reduced-pay percentage to 0 and hides it,
    // along with grid column 3 and the waiting-days box.
    EXPECT_EQ(child<QLineEdit>(window, "txtReducedPay1_Percentage")->text(), QStringLiteral("0"));
    EXPECT_FALSE(child<QLineEdit>(window, "txtReducedPay1_Percentage")->isVisibleTo(&window));
    EXPECT_TRUE(child<QTableWidget>(window, "grdEntitlementBands")->isColumnHidden(3));
    EXPECT_FALSE(child<QLineEdit>(window, "txtWaiting_Days")->isVisibleTo(&window));
    QLineEdit* alert = child<QLineEdit>(window, "txtAlert_Occurrences");
    type(alert, QStringLiteral("12.5"));
    // The decimal point is dropped and the filtered value goes straight into the presenter's plan
    // as the whole number 125.
    EXPECT_EQ(alert->text(), QStringLiteral("125")) << "whole-number boxes keep digits only";
    EXPECT_EQ(window.presenter().plan().Alert_Occurrences(), 125);

    // A rolling year hides the start of the fixed year and the overlap choice.
    child<QRadioButton>(window, "optYear_Type_Flag(1)")->setChecked(true);
    EXPECT_FALSE(child<QLineEdit>(window, "txtFixed_Year_Start_Day")->isVisibleTo(&window));
    // With a rolling year, the starter cut-off list is disabled and the alert label switches to
    // its rolling-year text.
    EXPECT_FALSE(child<QComboBox>(window, "cboPro_Rata_Rounding_Type")->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "lblAlert_Occurrences")->text(), T::kAlertRolling);
    EXPECT_TRUE(prompts->shown().isEmpty());

    // Cancel drops the new plan; the screen shows the empty plan again.
    child<QPushButton>(window, "cmdCancel")->click();
    EXPECT_EQ(plans->lineEdit()->text(), QString());
    EXPECT_TRUE(child<QTabWidget>(window, "tabPlan")->isHidden());
    // The plan was never saved, so cancelling leaves the plan templates table empty.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);
}

TEST_P(PlanSetupWindowTest, ThePanelsOpenFromTheirButtonsAndTheKeys)
{
    // A saved plan is needed before the Recalculate button has something to act on.
    savePlan(QStringLiteral("Sick Pay"), QStringLiteral("Sick"), {{0, 0, 1, 0, 0}});
    PlanSetupWindow window;
    // Opening the recalculation panel locks the tabs, and Close hides the panel again.
    child<QPushButton>(window, "cmdRecalc")->click();
    EXPECT_FALSE(child<QFrame>(window, "elaRecalcOptions")->isHidden());
    EXPECT_FALSE(child<QTabWidget>(window, "tabPlan")->isEnabled()) << "the tabs are locked while it is open";
    child<QPushButton>(window, "cmdClose")->click();
    EXPECT_TRUE(child<QFrame>(window, "elaRecalcOptions")->isHidden());

    // The window must be shown and active for the Shift+Alt+W shortcut to reach it.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_W, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(child<QGroupBox>(window, "elaAdmin")->isHidden());
    QLineEdit* ids = child<QLineEdit>(window, "txtMIDList");
    // The ID list is disabled while "recalc all" is ticked. Unticking it enables the list, and
    // ticking "from table" disables it again.
    EXPECT_FALSE(ids->isEnabled());
    child<QCheckBox>(window, "chkRecalcAll")->setChecked(false);
    EXPECT_TRUE(ids->isEnabled());
    QTest::keyClicks(ids, QStringLiteral("12a, 4;0"));
    // Letters, spaces and semicolons are dropped, so "12a, 4;0" becomes "12,40".
    EXPECT_EQ(ids->text(), QStringLiteral("12,40")) << "typing takes digits and commas";
    child<QCheckBox>(window, "chkGetMIDsFromTable")->setChecked(true);
    EXPECT_FALSE(ids->isEnabled());
    child<QPushButton>(window, "cmdCancel2")->click();
    EXPECT_TRUE(child<QGroupBox>(window, "elaAdmin")->isHidden());
}

TEST_P(PlanSetupWindowTest, TheRecalculationPanelShowsTheEmployeesItCouldNotRecalculate)
{
    constexpr qint32 kOther = 102;
    // Two employees on the same plan each get a sick absence running from 2 to 3 March 2020.
    auto plan = savePlan(QStringLiteral("Sick Pay"), QStringLiteral("Sick"), {{0, 0, 1, 0, 0}});
    addOfficeEmployee(kOther, D(2012, 5, 1), 12);
    qint32 ids[2] = {0, 0};
    const qint32 employees[2] = {kEmployee, kOther};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(module_->AssignPlan(employees[i], plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
        // No existing rows are wanted here; the recordset is used only for its columns and for
        // AddNew.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(employees[i])));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
        rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 3)));
        rs->Update();
        // An empty string from CreateNewAbsenceRecord signals success. The new row's Ndx is read
        // back afterwards to locate the absence later.
        ASSERT_EQ(module_->CreateNewAbsenceRecord(rs), QString());
        ids[i] = rs->value(QStringLiteral("Ndx")).toLong();
    }
    // Raising every band's full-pay entitlement to 5 gives the recalculation something to change.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_ENTITLEMENT_BANDS SET Full_Pay_Entitlement = 5")),
              QStringLiteral("Success"));
    // Makes the database reject updates to the other employee's absence rows, with the method
    // chosen per backend, so that recalculation fails for that employee only.
    ASSERT_TRUE(refuseUpdates(isPostgres(), QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("Master_Id"), kOther));
    auto fullPay = [this](qint32 id) {
        return absence(id)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble();
    };

    PlanSetupWindow window;
    ScopedPromptScript prompts;
    child<QPushButton>(window, "cmdRecalc")->click();
    child<QCheckBox>(window, "chkHalfDaysFromAbsence")->setChecked(true);
    // Queued so that the confirmation raised by Recalculate is answered Yes.
    prompts->queueAnswer(vbYes);
    child<QPushButton>(window, "cmdSend")->click();
    // The first absence is rewritten to 2 full-pay days, while the refused employee's absence
    // stays at 1.
    EXPECT_DOUBLE_EQ(fullPay(ids[0]), 2);
    EXPECT_DOUBLE_EQ(fullPay(ids[1]), 1);
    EXPECT_FALSE(child<QFrame>(window, "elaRecalcOptions")->isHidden());
    QListWidget* failed = child<QListWidget>(window, "lstFailedEmployees");
    ASSERT_EQ(failed->count(), 1);
    // The single failure entry begins with the refused employee's ID, 102, followed by ": ".
    EXPECT_TRUE(failed->item(0)->text().startsWith(QStringLiteral("102: ")));
    // The progress bar is hidden once the run has finished.
    EXPECT_TRUE(window.findChild<ProgressPanel*>(QStringLiteral("prgRecalc"))->isHidden()) << "the bar goes when done";
}

// Instantiates the parameterised TEST_P cases above; without this line they would not run.
OSP_INSTANTIATE_DB_TESTS(PlanSetupWindowTest);

} // namespace
} // namespace osp::ui
