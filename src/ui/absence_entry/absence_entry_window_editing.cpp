// The absence entry window's editing: every user change writes its column
// through the presenter and starts editing; the page operations, save, cancel,
// recalculation and the time-fields menu.
#include "ui/absence_entry/absence_entry_window.h"

#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "ui/absence_entry/absence_editing_rules.h"
#include "ui/absence_entry/tab_page_actions.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_text.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "ui/kit/lookup_combo.h"
#include "ui/kit/record_navigator.h"
#include "util/prompt_service.h"
#include "util/time_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace osp::ui {
namespace {

// Builds a QString from a Latin-1 column name; every column written below is named through it.
QString F(const char* name) { return QString::fromLatin1(name); }

} // namespace

void AbsenceEntryWindow::connectEditing()
{
    connect(navigator_, &RecordNavigator::savePressed, this, &AbsenceEntryWindow::savePage);
    connect(navigator_, &RecordNavigator::cancelPressed, this, &AbsenceEntryWindow::cancelPage);
    connect(recalc_, &QToolButton::clicked, this, &AbsenceEntryWindow::recalculateAbsence);

    // Dates: a key in the box starts editing; a date read from it is written.
    for (DateField* field : {startDate_, endDate_, expiry_}) {
        connect(field, &DateField::textEdited, this, &AbsenceEntryWindow::edited);
        // Each date box's own line edit is watched, so eventFilter sees its key presses before the
        // box does.
        field->lineEdit()->installEventFilter(this); // after the box's own filter, so it runs first
    }
    connect(startDate_, &DateField::dateChanged, this, [this](OADate date) { onAbsenceDateChanged(true, date); });
    connect(endDate_, &DateField::dateChanged, this, [this](OADate date) { onAbsenceDateChanged(false, date); });
    connect(expiry_, &DateField::dateChanged, this, [this](OADate date) {
        // An empty expiry box gives a zero date, which is stored as null rather than as a zero
        // date.
        presenter_.writeColumn(F("Certificate_Expiry"), date.isZero() ? Value::null() : Value(date));
        edited();
    });

    // Both half-day boxes share one handler, which writes both columns from the boxes' current
    // state, so it does not matter which box was clicked.
    for (QCheckBox* half : halfDay_)
        connect(half, &QCheckBox::clicked, this, &AbsenceEntryWindow::onHalfDayClicked);
    connect(workedPm_, &QRadioButton::clicked, this, [this] { onWorkedOptionClicked(true); });
    connect(workedAm_, &QRadioButton::clicked, this, [this] { onWorkedOptionClicked(false); });

    for (QLineEdit* time : {startTime_, endTime_}) {
        time->installEventFilter(this);
        connect(time, &QLineEdit::editingFinished, this, [this, time] { onTimeLeft(time); });
    }

    connect(type_, &QComboBox::activated, this, [this] { onTypeChosen(); });
    connect(reasonFor_, &LookupCombo::entryChosen, this, [this](const QString& text, const QString& code) {
        presenter_.writeColumn(F("Reason_For_Absence_Code"), Value(code));
        presenter_.writeColumn(F("Reason_For_Absence"), Value(text));
        edited();
    });
    connect(certification_, &LookupCombo::entryChosen, this, [this](const QString& text, const QString& code) {
        presenter_.writeColumn(F("Certification_Code"), Value(code));
        presenter_.writeColumn(F("Certification"), Value(text));
        edited();
    });

    // Exclude, Unpaid and Full Pay share one handler, which tells them apart by the box passed in.
    for (QCheckBox* box : {exclude_, unpaid_, fullPay_})
        connect(box, &QCheckBox::clicked, this, [this, box] { onOverrideClicked(box); });
    // Ticks are stored as 1 or 0, not as booleans.
    connect(completed_, &QCheckBox::clicked, this, [this](bool ticked) {
        presenter_.writeColumn(F("Completed_Absence"), Value(ticked ? 1 : 0));
        edited();
    });
    connect(legacy_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            return;
        // A legacy record can become a normal one, not back.
        presenter_.writeColumn(F("Legacy_Record"), Value(0));
        legacy_->setEnabled(false);
        edited();
    });
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        // Loading a page into the notes box also raises textChanged, so the showingPage_ guard
        // keeps a page being shown from being written back or counted as an edit.
        if (showingPage_)
            return;
        presenter_.writeColumn(F("Notes"), Value(notes_->toPlainText()));
        edited();
    });
}

void AbsenceEntryWindow::edited()
{
    // Changes are ignored while a page is being shown, while processing runs, or on the calendar
    // and plan tabs. Only the first change locks navigation; later ones find editing_ already set
    // and do nothing.
    if (showingPage_ || ProcessingInProgress() || currentTab() != AbsenceRecordsTab)
        return;
    if (!editing_)
        DisableNavigation();
}

bool AbsenceEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Each of the three date boxes is checked in turn, and only key presses in a box's own line
    // edit are looked at.
    for (DateField* field : {startDate_, endDate_, expiry_}) {
        if (watched != field->lineEdit() || event->type() != QEvent::KeyPress)
            continue;
        // "t" in an empty box is the host's today, not the machine's.
        if (isTodayKey(field->lineEdit()->text(), static_cast<QKeyEvent*>(event)->text())) {
            // The point date is typed into the box and committed as if the box had been left.
            // Returning true swallows the key, so the letter is never inserted.
            field->lineEdit()->setText(dateBoxText(module_.GetPointInTime()->PointDate()));
            field->commitText();
            return true;
        }
    }
    if (watched == startTime_ || watched == endTime_) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Printable keys only: Enter, Tab and the like keep their meaning.
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 128) {
                qint16 ascii = qint16(text[0].unicode());
                // FilterTimeKey may rewrite the code it is given; a code of 0 coming back marks a
                // key that does not belong in a time.
                FilterTimeKey(ascii);
                if (ascii == 0)
                    return true; // not a time key: swallowed
                // Only a key that is let through counts as an edit; a swallowed key leaves the
                // page as it was.
                edited();
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The select-all is queued to run once the event loop is back, after the focus change
            // has been handled, rather than inside the FocusIn event.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // Every event not swallowed above goes on to the normal handling.
    return QWidget::eventFilter(watched, event);
}

void AbsenceEntryWindow::onAbsenceDateChanged(bool startDate, OADate date)
{
    if (showingPage_)
        return;
    DateField* field = startDate ? startDate_ : endDate_;
    QLabel* dayName = startDate ? startDay_ : endDay_;
    if (!presenter_.writeAbsenceDate(startDate, date)) {
        // The user kept the date the page had.
        const QScopedValueRollback<bool> showing(showingPage_, true);
        field->setDate(presenter_.columnDate(startDate ? "Start_Date" : "End_Date"));
        return;
    }
    dayName->setText(date.isZero() ? QString() : englishDayName(date.weekday(), false));
    // Only the start date moves the plan captions, since the plan in force follows the type and
    // the start.
    if (startDate)
        showPlanCaptions();
    showWorkedHalfForTypedDates();
    edited();
}

void AbsenceEntryWindow::onHalfDayClicked()
{
    presenter_.writeColumn(F("Half_Day_Start"), Value(halfDay_[0]->isChecked() ? 1 : 0));
    presenter_.writeColumn(F("Half_Day_End"), Value(halfDay_[1]->isChecked() ? 1 : 0));
    edited();
}

void AbsenceEntryWindow::onWorkedOptionClicked(bool workedPm)
{
    // workedOptionClicked turns the current half-day ticks and the chosen option into new ticks.
    // The boxes and both columns are then set from those ticks, so the screen and the record
    // agree.
    const HalfDayTicks ticks = workedOptionClicked({halfDay_[0]->isChecked(), halfDay_[1]->isChecked()}, workedPm);
    halfDay_[0]->setChecked(ticks.start);
    halfDay_[1]->setChecked(ticks.end);
    presenter_.writeColumn(F("Half_Day_Start"), Value(ticks.start ? 1 : 0));
    presenter_.writeColumn(F("Half_Day_End"), Value(ticks.end ? 1 : 0));
    showWorkedHalfOptions(workedHalfOptions(OADate(), OADate(), ticks));
    edited();
}

void AbsenceEntryWindow::onTimeLeft(QLineEdit* box)
{
    if (showingPage_)
        return;
    QString text = box->text();
    // A blank box is not validated and stays blank; any other text is replaced by what
    // ValidateTimeText makes of it.
    if (!text.trimmed().isEmpty()) {
        text = ValidateTimeText(text);
        box->setText(text);
    }
    // The box is read again, so the value written is the one after validation.
    const Value value = timeColumnValue(box->text());
    const QString column = box == startTime_ ? F("Start_Time") : F("End_Time");
    // The column is written only when there is a current row and the value really differs, so
    // tabbing through an unchanged time box does not start editing.
    if (presenter_.onRow() && !(presenter_.absences()->value(column) == value)) {
        presenter_.writeColumn(column, value);
        edited();
    }
    // The order check runs only when the end box is left. The message only informs: the end time
    // stays written.
    if (box == endTime_ && !timesInOrder(true, startTime_->text(), endTime_->text()))
        promptService().MsgBox(kTimeOrderMessage, vbInformation, QString());
}

void AbsenceEntryWindow::onTypeChosen()
{
    if (ProcessingInProgress())
        return;
    const QString type = type_->currentText();
    presenter_.writeColumn(F("Reason"), Value(type));
    showTypeSpecificFields(type);
    edited();
}

void AbsenceEntryWindow::showTypeSpecificFields(const QString& type)
{
    // Only the type "Holiday" hides the certification and expiry fields; every other type shows
    // them.
    const bool holiday = type == QLatin1String("Holiday");
    for (QWidget* w : std::initializer_list<QWidget*>{certificationLabel_, certification_, expiryLabel_, expiry_})
        w->setVisible(!holiday);
    showPlanCaptions();
}

void AbsenceEntryWindow::showPlanCaptions()
{
    // The plan in force follows the type and start typed so far.
    const AbsencePage captions = presenter_.planCaptions();
    scheme_->setText(captions.scheme);
    payRowHeadings_[1]->setText(captions.reduced1Caption);
    payRowHeadings_[2]->setText(captions.reduced2Caption);
    // The reduced pay rows and the hideReduced_ box are shown the other way round from each other,
    // so exactly one of them is visible.
    for (QWidget* w : reducedRowWidgets_)
        w->setVisible(!captions.hideReduced);
    hideReduced_->setVisible(captions.hideReduced);
}

void AbsenceEntryWindow::onOverrideClicked(QCheckBox* box)
{
    const bool ticked = box->isChecked();
    // A row whose Ndx is missing, zero or negative counts as not yet saved.
    const bool unsaved = presenter_.onRow() && presenter_.absences()->value(F("Ndx")).doubleOr(0) <= 0;
    if (box == unpaid_) {
        presenter_.writeColumn(F("Unpaid"), Value(ticked ? 1 : 0));
        if (ticked) {
            presenter_.writeColumn(F("Full_Pay"), Value(0));
            presenter_.writeColumn(F("Exclude_From_Entitlement"), Value(0));
            fullPay_->setChecked(false);
            exclude_->setChecked(false);
        }
        // Unpaid and Full Pay exclude each other, and ticking Unpaid also clears Exclude. Exclude
        // is locked only while Unpaid is ticked on an unsaved row. For example, on a new page with
        // Ndx 0, ticking Unpaid disables Exclude and unticking it enables it again.
        exclude_->setEnabled(!(ticked && unsaved));
    } else if (box == fullPay_) {
        presenter_.writeColumn(F("Full_Pay"), Value(ticked ? 1 : 0));
        if (ticked) {
            presenter_.writeColumn(F("Unpaid"), Value(0));
            unpaid_->setChecked(false);
        }
    } else {
        presenter_.writeColumn(F("Exclude_From_Entitlement"), Value(ticked ? 1 : 0));
    }
    edited();
}

AbsenceEntryPresenter::SaveInput AbsenceEntryWindow::saveInput() const
{
    AbsenceEntryPresenter::SaveInput input;
    input.halfDayStart = halfDay_[0]->isChecked();
    input.halfDayEnd = halfDay_[1]->isChecked();
    input.type = type_->currentText();
    // isHidden reads each box's own hidden flag, so times count as shown even while a parent
    // widget is hidden. Both boxes must be unhidden.
    input.timesShown = !startTime_->isHidden() && !endTime_->isHidden();
    input.startTime = startTime_->text();
    input.endTime = endTime_->text();
    input.fullPayTicked = fullPay_->isChecked();
    return input;
}

void AbsenceEntryWindow::rebindAbsences()
{
    // The navigator is bound again after add or copy, with the time line bars labelled by the
    // Reason column.
    bindNavigator(tabRecordset(currentTab()), QStringLiteral("Reason"));
}

// ---- page operations ----------------------------------------------------------------------

void AbsenceEntryWindow::AddPage()
{
    if (currentTab() == PlanAssignmentsTab) {
        // With no plan actions set, the plan tab's page operations do nothing.
        if (planActions_)
            planActions_->addPage();
        return;
    }
    // Adding works only on the absence records tab; on the calendar tab it does nothing.
    if (currentTab() != AbsenceRecordsTab || ProcessingInProgress())
        return;
    presenter_.addPage();
    rebindAbsences();
    showAbsencePage();
    startDay_->clear();
    endDay_->clear();
    // A new page is in editing straight away, without waiting for a first key.
    DisableNavigation();
    navigator_->setCaption(QStringLiteral("New Page"));
    startDate_->setFocus();
}

void AbsenceEntryWindow::CopyPage()
{
    if (currentTab() == PlanAssignmentsTab) {
        if (planActions_)
            planActions_->copyPage();
        return;
    }
    // A copy that the presenter does not make leaves the window as it was.
    if (currentTab() != AbsenceRecordsTab || ProcessingInProgress() || !presenter_.copyPage())
        return;
    rebindAbsences();
    showAbsencePage();
    DisableNavigation();
    navigator_->setCaption(QStringLiteral("New Page"));
    endDate_->setFocus();
}

void AbsenceEntryWindow::DeletePage()
{
    if (currentTab() == PlanAssignmentsTab) {
        if (planActions_)
            planActions_->deletePage();
        return;
    }
    // There is no tab check here, so deleting also works from the calendar tab.
    if (ProcessingInProgress())
        return;
    // The busy cursor stays up until the delete and any reload have finished.
    BusyCursor hourglass;
    if (presenter_.deletePage() == AbsenceEntryPresenter::Outcome::Done)
        reloadCurrentTab();
}

void AbsenceEntryWindow::ClosePage()
{
    // Closing and opening act only on the plan tab.
    if (currentTab() == PlanAssignmentsTab && planActions_)
        planActions_->closePage();
}

void AbsenceEntryWindow::OpenPage()
{
    if (currentTab() == PlanAssignmentsTab && planActions_)
        planActions_->openPage();
}

void AbsenceEntryWindow::savePage()
{
    if (currentTab() == PlanAssignmentsTab) {
        if (planActions_)
            planActions_->savePage();
        return;
    }
    if (currentTab() != AbsenceRecordsTab || ProcessingInProgress())
        return;
    // What is still typed in a date box is read first, as leaving the box would.
    for (DateField* field : {startDate_, endDate_, expiry_})
        if (!field->commitText())
            return;
    for (QLineEdit* time : {startTime_, endTime_})
        if (!time->isHidden())
            onTimeLeft(time);
    BusyCursor hourglass;
    // Only a save that returns Done reloads the tab. Otherwise the page stays in editing with its
    // changes.
    if (presenter_.saveAbsence(saveInput()) == AbsenceEntryPresenter::Outcome::Done)
        reloadCurrentTab();
}

void AbsenceEntryWindow::cancelPage()
{
    if (currentTab() == PlanAssignmentsTab) {
        if (planActions_)
            planActions_->cancelPage();
        return;
    }
    // The edits are dropped; the page that was being edited comes back (a new one goes).
    presenter_.rememberPage();
    reloadCurrentTab();
}

void AbsenceEntryWindow::recalculateAbsence()
{
    // Recalculating needs a current row that has been saved. A new page with Ndx 0, for example,
    // does nothing.
    if (ProcessingInProgress() || !presenter_.onRow()
        || presenter_.absences()->value(F("Ndx")).doubleOr(0) <= 0)
        return;
    BusyCursor hourglass;
    if (presenter_.recalculate(saveInput()) == AbsenceEntryPresenter::Outcome::Done)
        reloadCurrentTab();
}

void AbsenceEntryWindow::toggleTimeFields()
{
    // The menu caption shows the current state: if it reads the hide caption, the fields are
    // visible now and get hidden.
    const bool hide = showTimeFields_->text() == kHideTimeFieldsCaption;
    setTimeFieldsVisible(!hide);
    // Only a preference: the fields are shown or hidden now either way, and the
    // next opening reads the old one back if it could not be kept.
    static_cast<void>(SaveOSPSetting(presenter().module().engineSession().server(), QStringLiteral("TimeFieldsVisible"),
                                     hide ? QStringLiteral("FALSE") : QStringLiteral("TRUE")));
}

} // namespace osp::ui
