#pragma once

#include "engine/day_override.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace osp::ui {

class TimeField;

// frmEditDailyBreakdown, " Edit Daily Breakdown": overrides one day of an
// absence by hand. It holds no data of its own: the caller sets the properties,
// calls the refresh operations, shows it modally and takes the answer from
// SaveClicked (or entry()), then writes the day through the engine.
class DailyBreakdownEditor : public QDialog {
    Q_OBJECT
public:
    explicit DailyBreakdownEditor(QWidget* parent = nullptr);

    // ---- properties, each mapped to its control ---------------------------------
    QString AbsenceTypeCaption() const;
    void setAbsenceTypeCaption(const QString& caption);
    QString DurationCaption() const;
    void setDurationCaption(const QString& caption);
    bool HalfDay() const;
    void setHalfDay(bool halfDay);
    bool HideCost() const { return hideCost_; }
    void setHideCost(bool hide);
    QString OverrideHours() const;
    void setOverrideHours(const QString& hhmm);
    bool OverrideHoursChecked() const;
    void setOverrideHoursChecked(bool checked);
    QString OverrideCost() const;
    void setOverrideCost(const QString& cost);
    bool OverrideCostChecked() const;
    void setOverrideCostChecked(bool checked);
    bool WorkingDay() const;
    void setWorkingDay(bool value);
    bool WaitingDay() const;
    void setWaitingDay(bool value);
    bool ExcludedDay() const;
    void setExcludedDay(bool value);
    bool OverrideWorkingDay() const;
    void setOverrideWorkingDay(bool value);
    bool OverrideWaitingDay() const;
    void setOverrideWaitingDay(bool value);
    bool OverrideExcludedDay() const;
    void setOverrideExcludedDay(bool value);

    // ---- refresh operations: which boxes may be changed --------------------------
    void OverrideHoursMouseUp();
    void OverrideCostMouseUp();
    void OverrideWorkingDayMouseUp();
    void OverrideWaitingDayMouseUp();
    void OverrideExcludedDayMouseUp();

    // The answer as the engine takes it (hours and cost read from the boxes).
    DayOverrideEntry entry() const;

Q_SIGNALS:
    void SaveClicked(bool WorkingDay, bool WaitingDay, bool ExcludedDay, bool OverrideHoursChecked,
                     bool OverrideCostChecked, const QString& OverrideHours, const QString& OverrideCost,
                     bool OverrideExcludedDay, bool OverrideWaitingDay, bool OverrideWorkingDay);

private:
    void save();
    bool commitCost();
    void stepHours(int minutes);
    void stepCost(int units);
    void lockBox(QLineEdit* box, QToolButton* up, QToolButton* down, bool editable);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QFrame* details_;
    QLabel* absenceType_;
    QCheckBox* overrideHours_;
    QLabel* hoursLabel_;
    TimeField* hours_;
    QToolButton* hoursUp_;
    QToolButton* hoursDown_;
    QCheckBox* overrideCost_;
    QLabel* costLabel_;
    QLineEdit* cost_;
    QToolButton* costUp_;
    QToolButton* costDown_;
    QLabel* halfDayLabel_;
    QCheckBox* halfDay_;
    QCheckBox* overrideWorkingDay_;
    QCheckBox* workingDay_;
    QCheckBox* overrideWaitingDay_;
    QCheckBox* waitingDay_;
    QCheckBox* overrideExcludedDay_;
    QCheckBox* excludedDay_;
    QPushButton* save_;
    QPushButton* cancel_;
    bool hideCost_ = false;
};

} // namespace osp::ui
