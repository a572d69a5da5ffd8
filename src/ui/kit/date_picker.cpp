/*
 * Runs a one-date modal dialog: GetDate sets the captions and the preset date, runs exec, and
 * answers chosen_, which choose fills only when the date field takes its text and holds a date.
 */
#include "ui/kit/date_picker.h"

#include "ui/kit/date_field.h"
#include "ui/kit/today_source.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace osp::ui {

DatePicker::DatePicker(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    label_ = new QLabel(this);
    label_->setMinimumWidth(240);
    field_ = new DateField(this);
    button_ = new QPushButton(this);
    button_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(label_);
    layout->addWidget(field_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(button_, &QPushButton::clicked, this, &DatePicker::choose);
}

void DatePicker::setSetDate(OADate date)
{
    setDate_ = date.dateOnly();
    // The stored preset stays 0 when none was given; only the field shows today instead.
    field_->setDate(setDate_.isZero() ? kitToday() : setDate_);
}

QString DatePicker::LabelCaption() const { return label_->text(); }
void DatePicker::setLabelCaption(const QString& caption) { label_->setText(caption); }
QString DatePicker::ButtonCaption() const { return button_->text(); }
void DatePicker::setButtonCaption(const QString& caption) { button_->setText(caption); }

void DatePicker::choose()
{
    // A typed text is read first; a refused one keeps the dialog open.
    if (!field_->commitText() || !field_->hasDate())
        return;
    chosen_ = field_->date();
    accept();
}

OADate DatePicker::GetDate(OADate DefaultDate, const QString& FormCaption, const QString& LabelCaption,
                           const QString& ButtonCaption)
{
    setFormCaption(FormCaption);
    setLabelCaption(LabelCaption);
    setButtonCaption(ButtonCaption);
    setSetDate(DefaultDate);
    // Cleared so an answer from an earlier run never carries into this one.
    chosen_ = OADate();
    field_->setFocus();
    // Any result but Accepted, such as closing the window, answers date 0.
    return exec() == QDialog::Accepted ? chosen_ : OADate();
}

} // namespace osp::ui
