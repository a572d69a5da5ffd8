#pragma once

#include "ui/absence_entry/absence_calendar_presenter.h"

#include <QDate>
#include <QWidget>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace osp::ui {

class YearCalendar;

// The absence calendar tab of the absence entry screen: the year calendar
// SSYear1 coloured from the daily breakdowns of the listed absences, the two
// legends and the read-only details of the clicked day. A thin view over
// AbsenceCalendarPresenter; the window gives it the employee, the keys of its
// listed absences and the current absence, and answers its signals.
class AbsenceCalendarTab : public QWidget {
    Q_OBJECT
public:
    explicit AbsenceCalendarTab(QWidget* parent = nullptr);

    AbsenceCalendarPresenter& presenter() { return presenter_; }
    YearCalendar* calendar() const { return calendar_; }

    void setMasterId(qint32 masterId) { presenter_.setMasterId(masterId); }
    // The Ndx values of the screen's filtered absence record set, in start-date
    // order; unsaved rows (0 or less) are left out.
    void setAbsenceIds(const std::vector<qint32>& ids) { presenter_.setAbsenceIds(ids); }
    // Shows the months of the current absence's plan year and selects its start
    // (no selection when the start is 0).
    void setupCalendarYear(OADate absenceStart, const QString& planName);
    // Colours the calendar anew (from startDate on when above 0) and shows the
    // remembered day's details again.
    void reload(OADate startDate = OADate());

    CalendarLegend legend() const { return presenter_.legend(); }
    // Switches the legend; reloads unless the module is busy.
    void setLegend(CalendarLegend legend);
    // The day whose details were last shown (invalid when none).
    QDate rememberedDay() const { return rememberedDay_; }
    void forgetRememberedDay();
    // Shows the details of a day as a click on it does.
    void showDayDetails(const QDate& date);
    // Without the right to view absence costs the day's cost and its label are hidden.
    void setCostVisible(bool visible);

Q_SIGNALS:
    // A day of one absence was double-clicked: the window shows that absence on tab 0.
    void absenceActivated(long absenceId);
    // A day of one absence was clicked: the window makes that absence current.
    void absenceSelected(long absenceId);
    // The user chose the other legend (the window empties its bookmark).
    void legendChanged(osp::ui::CalendarLegend legend);
    // "Edit Day Settings" on the details panel (editing belongs to the window).
    void editDayRequested(const QDate& date);

private:
    void defineStyles();
    void applyLegendPictures();
    void dayDoubleClicked(const QDate& date);
    QWidget* buildLegend(CalendarLegend legend);
    QWidget* buildDetails();

    AbsenceCalendarPresenter presenter_;
    YearCalendar* calendar_ = nullptr;
    QRadioButton* payTypeOption_ = nullptr;
    QRadioButton* absenceTypeOption_ = nullptr;
    QWidget* payTypeLegend_ = nullptr;
    QWidget* absenceTypeLegend_ = nullptr;
    QGroupBox* details_ = nullptr;
    QFrame* multiSelect_ = nullptr;
    QWidget* detailFields_ = nullptr;
    QLineEdit* absenceType_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QLineEdit* cost_ = nullptr;
    QLabel* costLabel_ = nullptr;
    QLabel* halfDayLabel_ = nullptr;
    QCheckBox* halfDay_ = nullptr;
    QCheckBox* workingDay_ = nullptr;
    QCheckBox* waitingDay_ = nullptr;
    QCheckBox* excludedDay_ = nullptr;
    QCheckBox* overrideHours_ = nullptr;
    QCheckBox* overrideCost_ = nullptr;
    QPushButton* editDay_ = nullptr;
    QDate rememberedDay_;
    bool filling_ = false;
};

} // namespace osp::ui
