#pragma once

#include "ui/absence_summary/absence_summary_presenter.h"

#include <QWidget>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeView;
class QTreeWidget;

namespace osp::ui {

class DateField;
class StayDownButton;
class SummaryGridModel;
class SummaryTableModel;
class YearCalendar;

// frmAdvSummary, "Absence Summary": the absences of the host's unit over a
// period as a coloured year calendar, a people list, a grouped grid of absence
// days and a grouped report, each with its outputs. A thin view: the rules live
// in AbsenceSummaryPresenter.
class AbsenceSummaryWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { CalendarTab = 0, PeopleTab = 1, GridTab = 2, ReportTab = 3 };

    explicit AbsenceSummaryWindow(OSPModule& module, QWidget* parent = nullptr);
    ~AbsenceSummaryWindow() override;

    AbsenceSummaryPresenter& presenter() { return presenter_; }
    SummaryGridModel* gridModel() const { return gridModel_; }
    SummaryTableModel* reportModel() const { return reportModel_; }
    QTreeView* grid() const { return grid_; }
    QTableView* reportGrid() const { return report_; }
    YearCalendar* calendar() const { return calendar_; }
    QTabWidget* tabs() const { return tabs_; }

    // "&Refresh": reads the host's rows again for the typed dates.
    void refresh();
    // What the grid and the report would write now (visible columns, rows as shown, totals).
    SummaryTable gridTable() const;
    SummaryTable reportTable() const;

private:
    void buildLeftPanel(QFrame* panel);
    QWidget* buildCalendarTab();
    QWidget* buildPeopleTab();
    QWidget* buildGridTab();
    QWidget* buildReportTab();
    void showLoaded();
    void applyFilterFromButtons();
    void refilter();
    void showCalendar();
    void showPeople();
    void showGrid();
    void showReport();
    void refreshCurrentTab();
    void syncOtherTypes();
    void syncOtherTypesVisible();
    void fillColumnChooser(QListWidget* list, QAbstractItemView* view, int columns,
                           const std::function<QString(int)>& name);
    void calendarDayActivated(const QDate& date);
    void gridDoubleClicked(const QModelIndex& index);
    void runOutput(bool report);

    AbsenceSummaryPresenter presenter_;
    bool loading_ = false;

    DateField* from_ = nullptr;
    DateField* to_ = nullptr;
    QObject* fromYear_ = nullptr; // completes "d/m" with the year
    QObject* toYear_ = nullptr;
    QPushButton* refresh_ = nullptr;
    StayDownButton* holiday_ = nullptr;
    StayDownButton* sick_ = nullptr;
    StayDownButton* other_ = nullptr;
    StayDownButton* holidaySwatch_ = nullptr;
    StayDownButton* sickSwatch_ = nullptr;
    StayDownButton* otherSwatch_ = nullptr;
    StayDownButton* showNoPayDays_ = nullptr;
    QListWidget* otherTypes_ = nullptr;
    QLabel* otherTypesLabel_ = nullptr;
    QComboBox* unitType_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    YearCalendar* calendar_ = nullptr;
    QTreeWidget* people_ = nullptr;

    QTreeView* grid_ = nullptr;
    SummaryGridModel* gridModel_ = nullptr;
    QLabel* gridEmpty_ = nullptr;
    QListWidget* gridColumns_ = nullptr;
    QStringList gridColumnNames_;
    QPushButton* gridChooser_ = nullptr;
    QFrame* gridOutput_ = nullptr;
    QComboBox* gridOutputChoice_ = nullptr;
    QLabel* gridOutputResult_ = nullptr;

    QTableView* report_ = nullptr;
    SummaryTableModel* reportModel_ = nullptr;
    QComboBox* reportGrouping_ = nullptr;
    QLabel* reportEmpty_ = nullptr;
    QListWidget* reportColumns_ = nullptr;
    QPushButton* reportChooser_ = nullptr;
    QFrame* reportOutput_ = nullptr;
    QComboBox* reportOutputChoice_ = nullptr;
    QLabel* reportOutputResult_ = nullptr;
};

} // namespace osp::ui
