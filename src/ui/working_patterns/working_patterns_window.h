#pragma once

#include "ui/session_settings/session_settings_presenter.h"
#include "ui/working_patterns/working_patterns_presenter.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace osp::ui {

class DayView;
class FrmRepeatPattern;
class SessionSettingsWindow;
class YearCalendar;

// "Working Pattern Definition": the year calendar of a working pattern with its
// day styles, the day view of a chosen date and the pattern's options. A thin
// view over WorkingPatternsPresenter.
class WorkingPatternsWindow : public QWidget {
    Q_OBJECT
public:
    // Shown for module: reads and writes its database, its grids go to its host.
    explicit WorkingPatternsWindow(QWidget* parent = nullptr, OSPModule* module = nullptr);

    WorkingPatternsPresenter& presenter() { return presenter_; }
    YearCalendar* calendar() const { return calendar_; }
    DayView* dayView() const { return dayView_; }
    QTabWidget* tabs() const { return tabs_; }

    // The modal questions the screen asks, replaceable so that tests and picture
    // runs can answer them: the name box (title, prompt; nothing when
    // cancelled), the date-range wizard and the session settings dialog.
    std::function<std::optional<QString>(const QString& title, const QString& prompt)> askName;
    std::function<void(FrmRepeatPattern&)> runRepeatWizard;
    std::function<void(SessionSettingsWindow&)> runSessionSettings;

    // Reads everything again (the screen asked for once more).
    void reopen();
    // Shows a date in the day view pane (as choosing it there does).
    void showDate(const QDate& date);
    // Chooses a pattern in the list (as the user does).
    void choosePattern(const QString& name);

private:
    void syncAll();
    void syncStyles();
    void syncButtons();
    void dateChosen(const QDate& date);
    void dateDoubleClicked(const QDate& date);
    void openSessions(const QString& sessionTime, bool edit);
    void addSession();
    void newPattern(bool copy);
    void repeatDays();
    void configureDefaults();
    void save();
    void cancel();
    void deletePattern();
    void runReports();
    void tabChanged(int index);

    WorkingPatternsPresenter presenter_;
    bool syncing_ = false;
    QComboBox* patterns_;
    QToolButton* new_;
    QToolButton* copy_;
    QToolButton* delete_;
    QLabel* info_;
    YearCalendar* calendar_;
    QPushButton* print_;
    QPushButton* report_;
    QCheckBox* showHidden_;
    QTabWidget* tabs_;
    DayView* dayView_;
    QComboBox* holidayPlans_;
    QCheckBox* ignorePublic_;
    QCheckBox* ignoreCompany_;
    QCheckBox* setDefault_;
    QCheckBox* hidden_;
    QPushButton* duplicate_;
    QPushButton* configure_;
    QLabel* noDefaults_;
    QPushButton* cancel_;
    QPushButton* save_;
    QFrame* reportPanel_;
    QCheckBox* reportDays_;
    QCheckBox* reportHolidays_;
    QCheckBox* reportSessions_;
    QCheckBox* reportDefaults_;
};

} // namespace osp::ui
