#pragma once

#include "ui/working_patterns/repeat_pattern.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace osp::ui {

class DateField;

// FrmRepeatPattern, "Date Range": a two-step wizard asking which days to repeat
// (From..To) and over which dates (Start..End, or Start and a number of occurrences).
class FrmRepeatPattern : public QDialog {
    Q_OBJECT
public:
    explicit FrmRepeatPattern(QWidget* parent = nullptr);

    // Presets the four dates (0 leaves a field at today) and shows the wizard,
    // modally when showStyle is 1.
    void ShowMe(int showStyle, OADate fromDate, OADate toDate, OADate startDate, OADate endDate);
    // Presets without showing.
    void preset(OADate fromDate, OADate toDate, OADate startDate, OADate endDate);

    int step() const;
    // "Next >" / "Finish" and "Cancel" / "< Back".
    void next();
    void back();
    // The answer once finished.
    const RepeatRange& range() const { return range_; }

    void reject() override;

Q_SIGNALS:
    void okClicked(osp::OADate startDate, osp::OADate endDate, osp::OADate fromDate, osp::OADate toDate);
    void cancelClicked();

private:
    void showStep(int step);
    void finish();

    RepeatRange range_;
    QStackedWidget* steps_;
    QLabel* heading_;
    DateField* from_;
    DateField* to_;
    DateField* start_;
    DateField* end_;
    QRadioButton* endDate_;
    QRadioButton* endAfter_;
    QLineEdit* occurrences_;
    QPushButton* left_;
    QPushButton* right_;
};

} // namespace osp::ui
