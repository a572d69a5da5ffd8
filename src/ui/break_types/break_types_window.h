#pragma once

#include "ui/break_types/break_types_presenter.h"
#include "ui/kit/time_field.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace osp::ui {

// A time box of the break entry panel: on top of the kit's rules, a box that
// reads "00:00" keeps the focus.
class BreakTimeField : public TimeField {
    Q_OBJECT
public:
    using TimeField::TimeField;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// frmEditBreaksList, "Edit Breaks lookup": the list of break types with a data
// entry panel. A thin view: every rule lives in BreakTypesPresenter.
class BreakTypesWindow : public QDialog {
    Q_OBJECT
public:
    explicit BreakTypesWindow(QWidget* parent = nullptr, ClsServerExe* server = nullptr);

    BreakTypesPresenter& presenter() { return presenter_; }
    QTableView* grid() const { return grid_; }

private:
    void addNew();
    void editSelected();
    void deleteSelected();
    void saveEntry();
    void hideEntry();
    void showRows();
    void showPanel();
    void syncEnabled();

    BreakTypesPresenter presenter_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* close_;
    QFrame* panel_;
    QLabel* title_;
    QLineEdit* breakType_;
    BreakTimeField* startTime_;
    BreakTimeField* endTime_;
    QCheckBox* reduceHours_;
    QPushButton* save_;
    QPushButton* hide_;
    QToolButton* closeImage_;
};

} // namespace osp::ui
