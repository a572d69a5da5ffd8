#pragma once

#include "ui/absence_entry/plan_assignments_presenter.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace osp::ui {

class DateField;
class LookupCombo;

// The plan assignments tab of the absence entry screen: the current plan
// assignment's fields, its plan years one at a time (Prev/Next, the superseded
// notice) and the accrued panel with the Bradford line. Read-only for now; a
// thin view over PlanAssignmentsPresenter. The window's navigator moves
// plans() and then calls showCurrentPlan().
class PlanAssignmentsTab : public QWidget {
    Q_OBJECT
public:
    explicit PlanAssignmentsTab(OSPModule& module, QWidget* parent = nullptr);

    PlanAssignmentsPresenter& presenter() { return presenter_; }

    void setMasterId(qint32 masterId) { presenter_.setMasterId(masterId); }
    // The screen's type filter: "All", "'Sick'", "'Holiday'" or quoted other types.
    void setTypeFilter(const QString& filter) { presenter_.setTypeFilter(filter); }
    // Reads the employee's assignments anew and shows the current one.
    void reload();
    // The assignments the window's navigator moves on this tab.
    RecordsetPtr plans() const { return presenter_.plans(); }
    // Shows the assignment plans() is on (after the window moved it).
    void showCurrentPlan();
    // A new page (of the filter's type, which then cannot be changed); the focus
    // goes to its start date.
    void addPage();
    // Shows the page again after the presenter changed it.
    void showPage();
    DateField* startDateField() const { return startDate_; }

Q_SIGNALS:
    // cmdRecalc(0): the window asks and runs the plan save.
    void recalculateRequested();
    // cmdOutputYearGrid: the window shows the year grid.
    void yearGridRequested();
    // The user changed a field of the page: the window enters editing.
    void editingStarted();

private:
    void fillPlanTypes();
    void fillPlanNames();
    void fillReasons();
    void userChanged();
    void amountLeft(QLineEdit* box, bool (PlanAssignmentsPresenter::*write)(const QString&));
    void showYear();
    void showAccrued();
    QWidget* buildPage();
    QWidget* buildPlanYearPanel();
    QWidget* buildAccruedPanel();
    QLineEdit* box(const QString& name, QWidget* parent);

    PlanAssignmentsPresenter presenter_;
    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QLabel*> labels_;
    QTabWidget* details_ = nullptr;
    QWidget* yearPanel_ = nullptr;
    QWidget* accruedPanel_ = nullptr;
    QPushButton* recalc_ = nullptr;
    QPushButton* previousYear_ = nullptr;
    QPushButton* nextYear_ = nullptr;
    QToolButton* yearGrid_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    DateField* startDate_ = nullptr;
    LookupCombo* reason_ = nullptr;
    QComboBox* planType_ = nullptr;
    QComboBox* planName_ = nullptr;
    bool showing_ = false; // the page is being shown: no change is the user's
    QFrame* hideTaken_ = nullptr;
    QFrame* bradford_ = nullptr;
    QList<QWidget*> yearReducedRow_, accruedReducedRow_, yearBroughtForward_, accruedAdjustments_,
        accruedBroughtForward_, takenColumns_;
};

} // namespace osp::ui
