#pragma once

#include "ui/session_settings/session_settings_presenter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace osp::ui {

// frmSessionSettings: the modal dialog for the sessions of a pattern on a date,
// an employee's override sessions on a date, or a pattern's day default. A thin
// view over SessionSettingsPresenter.
//
// Use:  SessionSettingsWindow dialog(SessionSettingsRequest::overrideSession(id, name, date), parent);
//       dialog.exec();  if (dialog.wroteData()) re-read the date.
class SessionSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SessionSettingsWindow(const SessionSettingsRequest& request, QWidget* parent = nullptr);

    SessionSettingsPresenter& presenter() { return presenter_; }
    // Something was saved or deleted while the dialog was open.
    bool wroteData() const { return presenter_.wroteData(); }
    QTableWidget* breaksGrid() const { return grid_; }
    // The page as the fields hold it now.
    SessionPageEntry currentEntry() const;
    // Sets the break type of a grid row as choosing it in the drop-down does
    // (the last row is the empty row for a new break).
    void chooseBreakType(int row, const QString& breakType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEntry();
    void showTotals();
    void applyOverrideOptions();
    void setEditing(bool on);
    void addBreakRow(const SessionBreakEntry& entry);
    void ensureEmptyRow();
    void save();
    void deletePage();
    void editBreakTypes();
    void fieldLeft(QLineEdit* field);

    SessionSettingsPresenter presenter_;
    bool filling_ = false;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* dateLabel_;
    QLineEdit* date_;
    QLabel* weekday_;
    QLabel* dayStartLabel_;
    QLineEdit* dayStart_;
    QLabel* dayEndLabel_;
    QLineEdit* dayEnd_;
    QLineEdit* split_;
    QLabel* startLabel_;
    QLineEdit* start_;
    QLabel* endLabel_;
    QLineEdit* end_;
    QCheckBox* overrideHours_;
    QLineEdit* hours_;
    QCheckBox* overrideBreaks_;
    QLabel* amLabel_;
    QLabel* pmLabel_;
    QLineEdit* amBreak_;
    QLineEdit* pmBreak_;
    QTableWidget* grid_;
    QLineEdit* totalWork_;
    QLineEdit* totalBreak_;
    QPushButton* editTypes_;
    QPushButton* save_;
    QPushButton* close_;
    QPushButton* cancel_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* addPage_;
    QToolButton* deletePage_;
    QLabel* record_;
};

} // namespace osp::ui
