#pragma once

#include "util/oadate.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace osp::ui {

class DateField;

// A small modal dialog asking for one date: a label, a date box with its calendar
// drop-down, and one button. Its answer is the date when the button is pressed,
// and date 0 when the window is closed.
class DatePicker : public QDialog {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Shows the dialog with the texts and the date preset to DefaultDate (today
    // when it is 0); answers the chosen date, or 0 when the window was closed.
    OADate GetDate(OADate DefaultDate, const QString& FormCaption, const QString& LabelCaption,
                   const QString& ButtonCaption);

    OADate SetDate() const { return setDate_; }
    void setSetDate(OADate date);
    QString FormCaption() const { return windowTitle(); }
    void setFormCaption(const QString& caption) { setWindowTitle(caption); }
    QString LabelCaption() const;
    void setLabelCaption(const QString& caption);
    QString ButtonCaption() const;
    void setButtonCaption(const QString& caption);

    // The date chosen when the dialog closed (0 when closed without the button).
    OADate chosenDate() const { return chosen_; }

    DateField* dateField() const { return field_; }
    QPushButton* button() const { return button_; }

private:
    void choose();

    OADate setDate_;
    OADate chosen_;
    QLabel* label_ = nullptr;
    DateField* field_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace osp::ui
