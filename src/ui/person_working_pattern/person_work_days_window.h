#pragma once

#include "calendar/day_tasks.h"
#include "ui/person_working_pattern/override_session_editor.h"
#include "ui/person_working_pattern/person_work_days_presenter.h"
#include "ui/working_patterns/repeat_pattern.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace osp {
class OSPModule;
}

namespace osp::ui {

class DayView;
class YearCalendar;

// Shows the date-range wizard modally; the range to repeat, none when it was cancelled.
using RepeatRangeChooser = std::function<std::optional<RepeatRange>(QWidget* parent, OADate today)>;

// "View/Modify Employee Work days": the calendar of one employee's working days
// with holidays and override days, the day view, the legend and the reports.
// A thin view: every rule lives in PersonWorkDaysPresenter.
class PersonWorkDaysWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDayViewPane = 0;
    static constexpr int kLegendPane = 1;

    explicit PersonWorkDaysWindow(OSPModule& module, QWidget* parent = nullptr);

    // Opening: fills the lists, loads the employee (the first one listed when
    // masterId is not), selects today and shows the day-view pane.
    void openScreen(qint32 masterId = 0);

    // The session settings window for override sessions (none: nothing happens).
    void setOverrideSessionEditor(std::shared_ptr<OverrideSessionEditor> editor);
    // The date-range wizard of "Duplicate Override Days".
    void setRepeatRangeChooser(RepeatRangeChooser chooser) { repeatChooser_ = std::move(chooser); }

    PersonWorkDaysPresenter& presenter() { return presenter_; }
    YearCalendar* calendar() const { return calendar_; }
    DayView* dayView() const { return dayView_; }
    QTabWidget* panes() const { return tabs_; }

    // The day styles of the screen, as the legend shows them.
    static void defineStyles(YearCalendar& calendar);

private:
    void employeeChosen(int index);
    void dayClicked(const QDate& date);
    void dayDoubleClicked(const QDate& date);
    void paneChanged(int index);
    void showDay(const QDate& date);
    void addSessionClicked();
    void sessionClicked(const DayTaskPtr& task);
    void openEditor(const QDate& date, int editMode, const QString& startTime);
    void saveClicked();
    void cancelClicked();
    void importClicked();
    void duplicateClicked();
    void printClicked();
    void runReports();
    void chooseLegend(const QString& style);
    void refresh();
    void showStyles();

    PersonWorkDaysPresenter presenter_;
    std::shared_ptr<OverrideSessionEditor> editor_;
    RepeatRangeChooser repeatChooser_;
    bool refreshing_ = false;

    QComboBox* employees_;
    QLineEdit* employeeId_;
    QLabel* info_;
    YearCalendar* calendar_;
    QTabWidget* tabs_;
    DayView* dayView_;
    QComboBox* holidayPlans_;
    QHash<QString, QToolButton*> legendBoxes_;
    QPushButton* duplicate_;
    QPushButton* print_;
    QPushButton* report_;
    QPushButton* import_;
    QPushButton* cancel_;
    QPushButton* save_;
    QFrame* reportPanel_;
    QCheckBox* reportOverrideDays_;
    QCheckBox* reportWorkingDays_;
    QCheckBox* reportSessions_;
};

// The date-range wizard used until the pattern screens' own is wired in.
std::optional<RepeatRange> chooseRepeatRange(QWidget* parent, OADate today);

} // namespace osp::ui
