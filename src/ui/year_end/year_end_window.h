#pragma once

#include "engine/progress_sink.h"
#include "ui/year_end/year_end_presenter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace osp::ui {

class DateField;
class ProcessingGuard;
class ProgressPanel;

// frmYearEnd, "Absence Year End": moves a fixed-year plan on to its next year
// and forfeits unused brought-forward entitlement. Made anew and shown modally
// each time. A thin view: every rule lives in YearEndPresenter.
class YearEndWindow : public QDialog, private ProgressSink {
    Q_OBJECT
public:
    // Shown for module: the plans are read from its database from the start.
    explicit YearEndWindow(QWidget* parent = nullptr, OSPModule* module = nullptr);

    YearEndPresenter& presenter() { return presenter_; }

private:
    void choosePlan(int index);
    void commitYearEnd();
    void endBroughtForward();
    void showPlan();
    // The run's progress on the window's own panel, shown while the run lasts.
    void ShowProgress(int percent, const QString& caption) override;

    YearEndPresenter presenter_;
    ProcessingGuard* processing_;
    QComboBox* planName_;
    QWidget* details_;
    QLabel* cover_;
    QLineEdit* currentStart_;
    QLineEdit* currentEnd_;
    QPushButton* bringForward_;
    DateField* unusedStartDate_;
    QPushButton* endBroughtForward_;
    QPushButton* close_;
    ProgressPanel* progress_;
};

} // namespace osp::ui
