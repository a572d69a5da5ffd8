/*
 * Declares the window that edits absence plans through a PlanSetupPresenter, which it holds by
 * value. Every control is reached through a raw pointer that starts null and is set once by
 * build() and its build*Tab and build*Panel helpers. The widgets themselves belong to Qt's
 * parent-child tree, not to these pointers. Button handlers follow one pattern: call the
 * presenter, then call refresh() to write the controls again from the plan.
 */
#pragma once

#include "ui/plan_setup/plan_setup_presenter.h"

#include <QWidget>
#include <map>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace osp::ui {

class ProgressPanel;
class ProcessingGuard;
class PanelProgress;

// frmOSPPlanSetup, "Absence Plan Definition": a thin view over
// PlanSetupPresenter. Every edit goes to the presenter at once; after each one
// the controls are written again from the plan (a box being typed in keeps its
// text while it means the same number).
class PlanSetupWindow : public QWidget {
    Q_OBJECT
public:
    // Shown for module: the plans are read from its database from the start.
    explicit PlanSetupWindow(QWidget* parent = nullptr, OSPModule* module = nullptr);
    ~PlanSetupWindow() override;

    // A fresh plan list, the first plan shown, the window brought forward.
    void ShowMe();
    // Gives callers direct, mutable access to the presenter the window shows.
    PlanSetupPresenter& presenter() { return presenter_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Installed on the plan combo's line edit, the fixed-year start day box, lblUnits_ and
    // txtMIDList_.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSettingsTab();
    QWidget* buildEntitlementTab();
    QWidget* buildProRataTab();
    QWidget* buildRecalcPanel();
    QWidget* buildAdminPanel();
    void connectFields();
    void refresh();
    void refreshGrid();
    void applyFocusRequest();
    void choosePlan(int index);
    void wholeEdited(WholeField field, QLineEdit* box);
    void bandCellChanged(int row, int column);
    void printForm();
    void runPlanRecalculation();
    void runAdminRecalculation();
    void syncAdminPanel();

    PlanSetupPresenter presenter_;
    // Dereferenced by the Save handler through a ProcessingGuard::Scope, so it must point at a
    // guard before Save can be clicked.
    ProcessingGuard* guard_ = nullptr;
    std::unique_ptr<PanelProgress> progressSink_;
    bool refreshing_ = false;
    // Starts at -1.
    int shownPlan_ = -1;

    QPushButton* cmdDeletePlan_ = nullptr;
    QPushButton* cmdRenamePlan_ = nullptr;
    QPushButton* cmdCopyPlan_ = nullptr;
    QPushButton* cmdNewPlan_ = nullptr;
    QComboBox* cboPlans_ = nullptr;
    QTabWidget* tabs_ = nullptr;

    QLabel* lblAbsenceTypeCaption_ = nullptr;
    QComboBox* cboType_ = nullptr;
    QLabel* lblAbsenceType_ = nullptr;
    QLabel* lblPlanType_ = nullptr;
    QLabel* lblByServiceDate_ = nullptr;
    QLabel* lblCurrentYear_ = nullptr;
    QGroupBox* yearGroup_ = nullptr;
    // Index 0 is "Fixed Year" and index 1 is "Rolling Year"; both share yearGroup_, so at most one
    // is checked.
    QRadioButton* optYear_[2] = {nullptr, nullptr};
    QCheckBox* chkByServiceDate_ = nullptr;
    QComboBox* cboCalculationType_ = nullptr;
    QComboBox* cboServiceCalc_ = nullptr;
    QLabel* lblServiceCalc_ = nullptr;
    QComboBox* cboServiceDate_ = nullptr;
    QWidget* startRow_ = nullptr;
    QComboBox* cboMonth_ = nullptr;
    QWidget* graceRow_ = nullptr;
    QWidget* exclusionRow_ = nullptr;
    QWidget* waitingRow_ = nullptr;
    QWidget* maxForwardRow_ = nullptr;
    QLineEdit* txtMaxForward_ = nullptr;
    QCheckBox* chkOverrideMonth_ = nullptr;
    QCheckBox* chkSaturdays_ = nullptr;
    QCheckBox* chkSundays_ = nullptr;
    QLabel* lblAlertOccurrences_ = nullptr;
    QGroupBox* overlapGroup_ = nullptr;
    // Index 0 uses only the previous year's entitlement; index 1 lets entitlement change in the
    // new year.
    QRadioButton* optOverlap_[2] = {nullptr, nullptr};
    QWidget* longTermRow_ = nullptr;
    QCheckBox* chkProRataLongTerm_ = nullptr;
    // Holds one box per entry of kWholeFields, filled by buildSettingsTab; later tabs look boxes
    // up here, so that tab must be built first.
    std::map<WholeField, QLineEdit*> wholeBoxes_;

    QLabel* lblUnits_ = nullptr;
    QComboBox* cboUnits_ = nullptr;
    QWidget* reducedRow_ = nullptr;
    QLineEdit* txtReduced1_ = nullptr;
    QLineEdit* txtReduced2_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* cmdAddBand_ = nullptr;
    QPushButton* cmdDeleteBand_ = nullptr;

    QLineEdit* txtWorkingHours_ = nullptr;
    QCheckBox* chkPartWeek_ = nullptr;
    QCheckBox* chkWeeksOfService_ = nullptr;
    QWidget* weeksOfServiceBox_ = nullptr;
    // Index 0 sits in the leaver group, index 1 beside weeks of service, and index 2 beside
    // part-week workers.
    QComboBox* cboRounding_[3] = {nullptr, nullptr, nullptr};
    QComboBox* cboStarterCutOff_ = nullptr;
    QComboBox* cboLeaverCutOff_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;

    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdRecalc_ = nullptr;
    // Hidden when built and hidden again after every save.
    ProgressPanel* progress_ = nullptr;

    QFrame* recalcPanel_ = nullptr;
    QCheckBox* chkHalfDaysFromAbsence_ = nullptr;
    QCheckBox* chkOverwriteNonWorkingDays_ = nullptr;
    // Cleared each time the Recalculate button opens the recalculation panel.
    QListWidget* lstFailed_ = nullptr;
    QLabel* lblFailed_ = nullptr;

    QGroupBox* adminPanel_ = nullptr;
    QCheckBox* chkClearBreakDown_ = nullptr;
    QCheckBox* chkSetHalfDays2_ = nullptr;
    QCheckBox* chkRecalcAll_ = nullptr;
    QCheckBox* chkGetMIDsFromTable_ = nullptr;
    QLineEdit* txtMIDList_ = nullptr;
};

} // namespace osp::ui
