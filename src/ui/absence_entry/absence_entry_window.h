#pragma once

#include "facade/absence_entry_options.h"
#include "ui/absence_entry/absence_entry_presenter.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace osp {
class OSPModule;
}

namespace osp::ui {

class DateField;
class LookupCombo;
class ProcessingGuard;
class ProgressPanel;
class RecordNavigator;
class TimeLine;
class TabPageActions;

// frmAbsenceEntry: one employee's absences inside the host's frame. The left
// panel filters by type, the tabs show the absence records, the absence
// calendar and the plan assignments, and the navigator bar with the time line
// at the foot pages through the record set of the tab shown. A thin view: what
// a page shows comes from AbsenceEntryPresenter.
//
// The calendar and plan tabs are separate widgets placed with setCalendarTab /
// setPlanTab. A tab that pages through its own record set hands it over with
// setTabRecordset when it is shown (tabShown); the navigator and time line are
// then bound to it and its record movement comes back through tabRecordMoved.
class AbsenceEntryWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { AbsenceRecordsTab = 0, AbsenceCalendarTab = 1, PlanAssignmentsTab = 2 };

    explicit AbsenceEntryWindow(OSPModule& module, QWidget* parent = nullptr);
    ~AbsenceEntryWindow() override;

    AbsenceEntryPresenter& presenter() { return presenter_; }
    RecordNavigator* navigator() const { return navigator_; }
    TimeLine* timeLine() const { return timeLine_; }

    // ---- opening ---------------------------------------------------------------
    qint32 lMasterId() const { return presenter_.lMasterId(); }
    void setLMasterId(qint32 masterId) { presenter_.setLMasterId(masterId); }
    // Shows the employee: loads the current tab, captions the window, brings it forward.
    void ShowMe(qint32 MasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings = nullptr);
    void FinishAndShowForm();
    // What ShowMe does short of showing: the employee's first page and the caption.
    void loadEmployee(qint32 masterId);

    // ---- the host frame's page operations ------------------------------------------
    // The page operations act on the absence records (and, for deleting, the
    // calendar tab's absence); on the plan tab they go to its own actions.
    // Of the others only GridView and Refresh do anything.
    void AddPage();
    void ClosePage();
    void CopyPage();
    void DeletePage();
    void EditCaption() {}
    void EnableControls() {}
    void GridView();
    void OpenPage();
    void OptionalControls() {}
    void Refresh();
    void SaveCaptions() {}
    void SaveCustomisation() {}
    void Zoom() {}

    // ---- the other tabs -----------------------------------------------------------------
    void setCalendarTab(QWidget* page);
    void setPlanTab(QWidget* page);
    // The plan tab's own page operations; the bar's add, delete, save and the
    // like go there while the plan tab is shown.
    void setPlanPageActions(TabPageActions* actions) { planActions_ = actions; }
    // Browsing (the bar moves between pages) or editing (moving off the page is
    // not allowed, the filter and other tabs are locked until save or refresh).
    void EnableNavigation() { enableNavigation(); }
    void DisableNavigation();
    // The record set (and the field labelling its time line bars) the navigator
    // pages through while the tab is shown; none gives the tab back its default
    // (the absence record set on the calendar tab, nothing on the plan tab).
    void setTabRecordset(int tab, RecordsetPtr recordset, const QString& timeLineField = QString());
    // The calendar tab's year, for the grid view of that tab.
    void setCalendarYearSource(std::function<int()> year) { calendarYear_ = std::move(year); }
    // While set, record movement does not redisplay (a calendar day moving the absence record set).
    void setDaySelectionInProgress(bool inProgress) { daySelectionInProgress_ = inProgress; }

    // The navigator's save and cancel: the page is saved (or its edits dropped).
    void savePage();
    void cancelPage();
    // cmdRecalc(1): asks, then saves the absence.
    void recalculateAbsence();
    // mnuShowTimeFields: shows or hides the time boxes by the menu's caption and stores the choice.
    void toggleTimeFields();
    bool isEditing() const { return editing_; }

    int currentTab() const;
    // Brings a tab to the front (as clicking its caption does).
    void showTab(int tab);
    void reloadCurrentTab();
    void showCurrentPage();
    // The host's choose-employee: a chosen employee is shown in this window.
    void chooseEmployee();

Q_SIGNALS:
    // A tab became the one shown (and was reloaded).
    void tabShown(int tab);
    // The navigator or time line moved the record set of a tab other than the first.
    void tabRecordMoved(int tab);
    // The type filter changed; the other tabs read presenter().typeFilter().
    void filterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectEditing();
    // A user change to the page: editing starts (never while a page is being shown).
    void edited();
    void onAbsenceDateChanged(bool startDate, OADate date);
    void onHalfDayClicked();
    void onWorkedOptionClicked(bool workedPm);
    void onTimeLeft(QLineEdit* box);
    void onTypeChosen();
    void onOverrideClicked(QCheckBox* box);
    void showTypeSpecificFields(const QString& type);
    void showPlanCaptions();
    AbsenceEntryPresenter::SaveInput saveInput() const;
    void rebindAbsences();
    QWidget* buildFilterPanel();
    QWidget* buildRecordsTab();
    QWidget* buildEntitlementPanel();
    QWidget* buildBreakdownPanel();
    void connectFoot();
    void applyPermissions();
    void applyTimeFieldsSetting();
    void setTimeFieldsVisible(bool visible);
    void showOptionsMenu();
    void onFilterClicked(int index);
    void onOtherTypeTicked();
    void loadTypeLists();
    void onTabChanged(int index);
    void onRecordMoved();
    void showAbsencePage();
    void showDayList(const AbsencePage& page);
    void showWorkedHalfOptions(const WorkedHalfOptions& worked);
    void showWorkedHalfForTypedDates();
    int dayColumnWidth(int column, bool hasRows) const;
    void enableNavigation();
    void bindNavigator(RecordsetPtr recordset, const QString& timeLineField);
    RecordsetPtr tabRecordset(int tab) const;
    void setPositionCaption();

    AbsenceEntryPresenter presenter_;
    OSPModule& module_;
    ProcessingGuard* busy_ = nullptr;
    bool filterChanging_ = false;
    bool daySelectionInProgress_ = false;
    bool showingPage_ = false;
    bool editing_ = false;
    int shownTab_ = 0;
    std::array<RecordsetPtr, 3> tabRecordsets_;
    std::array<QString, 3> tabTimeLineFields_;
    std::function<int()> calendarYear_;
    TabPageActions* planActions_ = nullptr;

    // filter
    QButtonGroup* filterButtons_ = nullptr;
    QListWidget* otherTypes_ = nullptr;
    // frame
    QTabWidget* tabs_ = nullptr;
    QWidget* calendarPage_ = nullptr;
    QWidget* planPage_ = nullptr;
    TimeLine* timeLine_ = nullptr;
    RecordNavigator* navigator_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* showTimeFields_ = nullptr;
    // absence records
    DateField* startDate_ = nullptr;
    DateField* endDate_ = nullptr;
    QLabel* startDay_ = nullptr;
    QLabel* endDay_ = nullptr;
    std::array<QCheckBox*, 2> halfDay_{};
    QRadioButton* workedAm_ = nullptr; // optPM
    QRadioButton* workedPm_ = nullptr; // optAM
    QCheckBox* completed_ = nullptr;
    QCheckBox* legacy_ = nullptr;
    QToolButton* recalc_ = nullptr;
    QComboBox* type_ = nullptr;
    QLabel* reasonLabel_ = nullptr;
    LookupCombo* reasonFor_ = nullptr;
    QLabel* certificationLabel_ = nullptr;
    LookupCombo* certification_ = nullptr;
    QLabel* expiryLabel_ = nullptr;
    DateField* expiry_ = nullptr;
    QLabel* startTimeLabel_ = nullptr;
    QLabel* endTimeLabel_ = nullptr;
    QLineEdit* startTime_ = nullptr;
    QLineEdit* endTime_ = nullptr;
    QLineEdit* scheme_ = nullptr;
    QLineEdit* shiftPlan_ = nullptr;
    QTabWidget* details_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    // entitlement panel
    QLabel* unitsHeading_ = nullptr;
    std::array<QLabel*, 3> payRowHeadings_{};
    QLineEdit* hideReduced_ = nullptr;
    QList<QWidget*> reducedRowWidgets_;
    QList<QWidget*> costWidgets_;
    QLabel* currency_ = nullptr;
    QCheckBox* exclude_ = nullptr;
    QCheckBox* unpaid_ = nullptr;
    QCheckBox* fullPay_ = nullptr;
    QCheckBox* longTermSick_ = nullptr;
    QCheckBox* continuous_ = nullptr;
    QLabel* continuationLabel_ = nullptr;
    QLabel* longTermLabel_ = nullptr;
    QLabel* losEntitlement_ = nullptr;
    QLabel* losAbsence_ = nullptr;
    QLineEdit* serviceDate_ = nullptr;
    QLineEdit* sickStartDate_ = nullptr;
    // daily breakdown
    QTreeWidget* breakdown_ = nullptr;
    QToolButton* breakdownGrid_ = nullptr;
};

} // namespace osp::ui
