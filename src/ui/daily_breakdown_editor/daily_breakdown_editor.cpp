/*
 * Builds a modal tool dialog for overriding one day of an absence: its hours, its cost, and its
 * working, waiting and excluded day flags. Each of these sits behind an override check box, and
 * clicking that box unlocks the field. The caller fills the dialog through the setters. The
 * constructor runs the hours and cost handlers once to lock those boxes; after that the handlers
 * run only on a click, not through the setters. The cost text is normalised when its box loses
 * focus, through the event filter. save commits both texts, hides the dialog, emits SaveClicked
 * with every value and then accepts, while entry() packs the same values into a DayOverrideEntry.
 */
#include "ui/daily_breakdown_editor/daily_breakdown_editor.h"

#include "engine/day_row_builder.h"
#include "ui/daily_breakdown_editor/day_override_text.h"
#include "ui/kit/time_field.h"
#include "util/prompt_service.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace osp::ui {
namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QToolButton* arrow(QWidget* parent, const QString& name, Qt::ArrowType direction)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(direction);
    // With auto-repeat on, holding an arrow keeps stepping, and each repeat emits clicked.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 12);
    return button;
}

// A box with its up-down control beside it, as one cell of the grid.
QWidget* withUpDown(QWidget* parent, QLineEdit* box, QToolButton* up, QToolButton* down)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(box);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    row->addLayout(arrows);
    row->addStretch();
    return cell;
}

constexpr int kMinutesPerStep = 15; // the hours arrows move a quarter of an hour
// This is the upper limit for stepped hours: 24:00 can be reached, one step above 23:45.
constexpr int kMinutesPerDay = 24 * 60;

} // namespace

DailyBreakdownEditor::DailyBreakdownEditor(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEditDailyBreakdown"));
    setWindowTitle(QStringLiteral(" Edit Daily Breakdown"));
    setModal(true);

    details_ = new QFrame(this);
    details_->setObjectName(QStringLiteral("elaDetails"));
    details_->setFrameShape(QFrame::StyledPanel);

    absenceType_ = new QLabel(details_);
    absenceType_->setObjectName(QStringLiteral("txtAbsenceType"));
    QFont bold = absenceType_->font();
    bold.setBold(true);
    absenceType_->setFont(bold);
    absenceType_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    overrideHours_ = checkBox(details_, "chkOverrideHours", QStringLiteral("Override Hours?"));
    hoursLabel_ = new QLabel(QStringLiteral(" Hours (hh:mm)"), details_);
    hoursLabel_->setObjectName(QStringLiteral("lblHours"));
    hours_ = new TimeField(details_);
    hours_->setObjectName(QStringLiteral("txtHours"));
    hours_->setTime(QStringLiteral("00:00"));
    hours_->setFixedWidth(hours_->fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 12);
    hoursUp_ = arrow(details_, QStringLiteral("udHoursUp"), Qt::UpArrow);
    hoursDown_ = arrow(details_, QStringLiteral("udHoursDown"), Qt::DownArrow);

    overrideCost_ = checkBox(details_, "chkOverrideCost", QStringLiteral("Override Cost?"));
    costLabel_ = new QLabel(QStringLiteral(" Cost"), details_);
    costLabel_->setObjectName(QStringLiteral("lblCost"));
    cost_ = new QLineEdit(details_);
    cost_->setObjectName(QStringLiteral("txtCost"));
    cost_->setAlignment(Qt::AlignRight);
    cost_->setFixedWidth(cost_->fontMetrics().horizontalAdvance(QStringLiteral("000000.00")) + 12);
    // The dialog filters the cost box's events, so eventFilter can normalise the text when the box
    // loses focus.
    cost_->installEventFilter(this);
    costUp_ = arrow(details_, QStringLiteral("udCostUp"), Qt::UpArrow);
    costDown_ = arrow(details_, QStringLiteral("udCostDown"), Qt::DownArrow);

    halfDayLabel_ = new QLabel(details_);
    halfDayLabel_->setObjectName(QStringLiteral("lblHalfDay"));
    halfDay_ = checkBox(details_, "chkHalfDay", QString());
    // The half day box is shown but can never be changed by the user; only setHalfDay sets it.
    halfDay_->setEnabled(false);

    overrideWorkingDay_ = checkBox(details_, "chkOverrideWorkingDay", QStringLiteral("Override Working Day?"));
    workingDay_ = checkBox(details_, "chkWorkingDay", QStringLiteral("Working Day"));
    overrideWaitingDay_ = checkBox(details_, "chkOverrideWaitingDay", QStringLiteral("Override Waiting Day?"));
    waitingDay_ = checkBox(details_, "chkWaitingDay", QStringLiteral("Waiting Day"));
    overrideExcludedDay_ = checkBox(details_, "chkOverrideExcludedDay", QStringLiteral("Override Excluded Day?"));
    excludedDay_ = checkBox(details_, "chkExcludedDay", QStringLiteral("Excluded Day"));
    // The three day flags start disabled and are enabled only by clicking their override boxes.
    for (QCheckBox* day : {workingDay_, waitingDay_, excludedDay_})
        day->setEnabled(false);

    auto* grid = new QGridLayout(details_);
    grid->addWidget(absenceType_, 0, 0, 1, 3);
    grid->addWidget(overrideHours_, 1, 0);
    grid->addWidget(hoursLabel_, 1, 1);
    grid->addWidget(withUpDown(details_, hours_, hoursUp_, hoursDown_), 1, 2);
    grid->addWidget(overrideCost_, 2, 0);
    grid->addWidget(costLabel_, 2, 1);
    grid->addWidget(withUpDown(details_, cost_, costUp_, costDown_), 2, 2);
    grid->addWidget(halfDayLabel_, 3, 1);
    grid->addWidget(halfDay_, 3, 2);
    grid->addWidget(overrideWorkingDay_, 4, 0);
    grid->addWidget(workingDay_, 4, 2);
    grid->addWidget(overrideWaitingDay_, 5, 0);
    grid->addWidget(waitingDay_, 5, 2);
    grid->addWidget(overrideExcludedDay_, 6, 0);
    grid->addWidget(excludedDay_, 6, 2);
    grid->setColumnStretch(2, 1);

    save_ = new QPushButton(QStringLiteral("&Save"), this);
    save_->setObjectName(QStringLiteral("cmdSave"));
    // Save is the default button, so pressing Enter in a box runs save.
    save_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details_);
    layout->addLayout(buttons);
    // With a fixed size, the dialog shrinks to fit when setHideCost hides the cost row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked fires only when the user clicks, not when a setter calls setChecked, so filling the
    // form does not run these handlers.
    connect(overrideHours_, &QCheckBox::clicked, this, &DailyBreakdownEditor::OverrideHoursMouseUp);
    connect(overrideCost_, &QCheckBox::clicked, this, &DailyBreakdownEditor::OverrideCostMouseUp);
    connect(overrideWorkingDay_, &QCheckBox::clicked, this, &DailyBreakdownEditor::OverrideWorkingDayMouseUp);
    connect(overrideWaitingDay_, &QCheckBox::clicked, this, &DailyBreakdownEditor::OverrideWaitingDayMouseUp);
    connect(overrideExcludedDay_, &QCheckBox::clicked, this, &DailyBreakdownEditor::OverrideExcludedDayMouseUp);
    connect(hoursUp_, &QToolButton::clicked, this, [this] { stepHours(kMinutesPerStep); });
    connect(hoursDown_, &QToolButton::clicked, this, [this] { stepHours(-kMinutesPerStep); });
    connect(costUp_, &QToolButton::clicked, this, [this] { stepCost(1); });
    connect(costDown_, &QToolButton::clicked, this, [this] { stepCost(-1); });
    connect(save_, &QPushButton::clicked, this, &DailyBreakdownEditor::save);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // These run once so the hours and cost boxes start read-only, with a greyed base and disabled
    // arrows, while their check boxes are unchecked.
    OverrideHoursMouseUp();
    OverrideCostMouseUp();
}

QString DailyBreakdownEditor::AbsenceTypeCaption() const { return absenceType_->text(); }
void DailyBreakdownEditor::setAbsenceTypeCaption(const QString& caption) { absenceType_->setText(caption); }
QString DailyBreakdownEditor::DurationCaption() const { return halfDayLabel_->text(); }
void DailyBreakdownEditor::setDurationCaption(const QString& caption) { halfDayLabel_->setText(caption); }
bool DailyBreakdownEditor::HalfDay() const { return halfDay_->isChecked(); }
void DailyBreakdownEditor::setHalfDay(bool halfDay) { halfDay_->setChecked(halfDay); }

void DailyBreakdownEditor::setHideCost(bool hide)
{
    // hideCost_ also makes entry() report no cost override, whatever the check box says.
    hideCost_ = hide;
    for (QWidget* w : std::initializer_list<QWidget*>{overrideCost_, costLabel_, cost_, costUp_, costDown_})
        w->setVisible(!hide);
}

QString DailyBreakdownEditor::OverrideHours() const { return hours_->text(); }
void DailyBreakdownEditor::setOverrideHours(const QString& hhmm) { hours_->setTime(hhmm); }
bool DailyBreakdownEditor::OverrideHoursChecked() const { return overrideHours_->isChecked(); }
void DailyBreakdownEditor::setOverrideHoursChecked(bool checked) { overrideHours_->setChecked(checked); }
QString DailyBreakdownEditor::OverrideCost() const { return cost_->text(); }
void DailyBreakdownEditor::setOverrideCost(const QString& cost) { cost_->setText(cost); }
bool DailyBreakdownEditor::OverrideCostChecked() const { return overrideCost_->isChecked(); }
void DailyBreakdownEditor::setOverrideCostChecked(bool checked) { overrideCost_->setChecked(checked); }
bool DailyBreakdownEditor::WorkingDay() const { return workingDay_->isChecked(); }
void DailyBreakdownEditor::setWorkingDay(bool value) { workingDay_->setChecked(value); }
bool DailyBreakdownEditor::WaitingDay() const { return waitingDay_->isChecked(); }
void DailyBreakdownEditor::setWaitingDay(bool value) { waitingDay_->setChecked(value); }
bool DailyBreakdownEditor::ExcludedDay() const { return excludedDay_->isChecked(); }
void DailyBreakdownEditor::setExcludedDay(bool value) { excludedDay_->setChecked(value); }
bool DailyBreakdownEditor::OverrideWorkingDay() const { return overrideWorkingDay_->isChecked(); }
void DailyBreakdownEditor::setOverrideWorkingDay(bool value) { overrideWorkingDay_->setChecked(value); }
bool DailyBreakdownEditor::OverrideWaitingDay() const { return overrideWaitingDay_->isChecked(); }
void DailyBreakdownEditor::setOverrideWaitingDay(bool value) { overrideWaitingDay_->setChecked(value); }
bool DailyBreakdownEditor::OverrideExcludedDay() const { return overrideExcludedDay_->isChecked(); }
void DailyBreakdownEditor::setOverrideExcludedDay(bool value) { overrideExcludedDay_->setChecked(value); }

void DailyBreakdownEditor::lockBox(QLineEdit* box, QToolButton* up, QToolButton* down, bool editable)
{
    box->setReadOnly(!editable);
    QPalette colours = box->palette();
    // A read-only box takes the button colour as its base, which gives it the greyed look, and
    // goes back to the Base colour when it becomes editable.
    colours.setColor(QPalette::Base, palette().color(editable ? QPalette::Base : QPalette::Button));
    box->setPalette(colours);
    up->setEnabled(editable);
    down->setEnabled(editable);
}

void DailyBreakdownEditor::OverrideHoursMouseUp()
{
    // Hours typed before the box is locked are read as leaving the box reads them.
    if (!overrideHours_->isChecked() && !hours_->isReadOnly())
        hours_->commitText();
    lockBox(hours_, hoursUp_, hoursDown_, overrideHours_->isChecked());
}
void DailyBreakdownEditor::OverrideCostMouseUp() { lockBox(cost_, costUp_, costDown_, overrideCost_->isChecked()); }
void DailyBreakdownEditor::OverrideWorkingDayMouseUp() { workingDay_->setEnabled(overrideWorkingDay_->isChecked()); }
void DailyBreakdownEditor::OverrideWaitingDayMouseUp() { waitingDay_->setEnabled(overrideWaitingDay_->isChecked()); }
void DailyBreakdownEditor::OverrideExcludedDayMouseUp() { excludedDay_->setEnabled(overrideExcludedDay_->isChecked()); }

bool DailyBreakdownEditor::eventFilter(QObject* watched, QEvent* event)
{
    // This runs on every focus loss of the cost box. Its result is ignored here, because a refusal
    // has already reset the text to 0.00.
    if (watched == cost_ && event->type() == QEvent::FocusOut)
        commitCost();
    return QDialog::eventFilter(watched, event);
}

bool DailyBreakdownEditor::commitCost()
{
    // A locked box with the override off is not checked, and its text stays as it was set.
    if (cost_->isReadOnly() && !overrideCost_->isChecked())
        return true;
    // normaliseCostText gives either the reformatted amount, which replaces the typed text, or
    // nothing.
    if (const std::optional<QString> amount = normaliseCostText(cost_->text())) {
        cost_->setText(*amount);
        return true;
    }
    promptService().MsgBox(QStringLiteral("Absence cost must be a numeric value."), vbOKOnly + vbInformation,
                           QStringLiteral("Absence Cost"));
    // After the message, a refused text becomes 0.00, and returning false tells save to keep the
    // form open.
    cost_->setText(QStringLiteral("0.00"));
    return false;
}

void DailyBreakdownEditor::stepHours(int minutes)
{
    QString text = hours_->time().isEmpty() ? QStringLiteral("00:00") : hours_->time();
    // The text is read with the hour at positions 0-1 and the minutes at 3-4, so it relies on
    // "HH:MM" with a two-digit hour. For example, 07:45 plus 15 gives 465 + 15 = 480, which shows
    // as 08:00.
    const int now = text.left(2).toInt() * 60 + text.mid(3, 2).toInt();
    // The result is clamped to 0..1440, so stepping down from 00:00 stays at 00:00 and stepping up
    // from 23:50 gives 24:00.
    const int next = std::clamp(now + minutes, 0, kMinutesPerDay);
    hours_->setTime(QStringLiteral("%1:%2").arg(next / 60, 2, 10, QLatin1Char('0')).arg(next % 60, 2, 10, QLatin1Char('0')));
}

void DailyBreakdownEditor::stepCost(int units)
{
    try {
        Currency next = costOfText(cost_->text()) + Currency::fromUnits(units);
        // A result below zero is set to zero, so the down arrow never shows a negative cost.
        if (next < Currency())
            next = Currency();
        // The cost is always shown with two decimals.
        cost_->setText(next.toFixed(2));
    } catch (...) {
        // At the largest amount money can hold, the arrow does nothing.
    }
}

DayOverrideEntry DailyBreakdownEditor::entry() const
{
    DayOverrideEntry e;
    e.overrideHours = OverrideHoursChecked();
    // The hours and the cost are read from the box texts even when their override is off.
    e.hours = TextToHours(OverrideHours());
    // A hidden cost never counts as overridden.
    e.overrideCost = OverrideCostChecked() && !hideCost_;
    e.cost = costOfText(OverrideCost());
    e.overrideWorkingDay = OverrideWorkingDay();
    e.workingDay = WorkingDay();
    e.overrideWaitingDay = OverrideWaitingDay();
    e.waitingDay = WaitingDay();
    e.overrideExcludedDay = OverrideExcludedDay();
    e.excludedDay = ExcludedDay();
    return e;
}

void DailyBreakdownEditor::save()
{
    // What is still being typed counts; a refused hours or cost text keeps the
    // form open, so that a day is never saved with a cost the user did not mean.
    if (!hours_->isReadOnly() && !hours_->commitText())
        return;
    // commitCost runs here even when the cost box is locked; in that case it returns true at once.
    if (!commitCost())
        return;
    // The dialog is hidden before SaveClicked is emitted, and accept() runs only after the emit
    // returns.
    hide();
    // The argument order differs from the field order: the three day flags come first, and the
    // three override day flags come last, in excluded, waiting, working order.
    Q_EMIT SaveClicked(WorkingDay(), WaitingDay(), ExcludedDay(), OverrideHoursChecked(), OverrideCostChecked(),
                       OverrideHours(), OverrideCost(), OverrideExcludedDay(), OverrideWaitingDay(), OverrideWorkingDay());
    accept();
}

} // namespace osp::ui
