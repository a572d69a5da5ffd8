/*
 * Builds the session settings dialog and binds its widgets to SessionSettingsPresenter, which
 * holds the page's data and rules while the window only moves values in and out. showEntry copies
 * the presenter's entry into the fields, and currentEntry reads the fields back into a
 * SessionPageEntry for totals and saves. The filling_ flag is raised while the code itself writes
 * into the grid or its drop-downs, so their signals are not taken for user edits. Every user
 * change goes through setEditing, which keeps the presenter's flag and the Save/Close buttons in
 * step, and then through showTotals. The breaks grid is kept ending in one row with a blank
 * drop-down, where a new break is picked.
 */
#include "ui/session_settings/session_settings_window.h"

#include "ui/break_types/break_types_window.h"
#include "util/prompt_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

// Column indices of the breaks grid. ColNdx holds the break's stored index (0 for a new break); it
// is hidden but is read back by currentEntry.
enum Column { ColType = 0, ColStart = 1, ColEnd = 2, ColNdx = 3, ColReduce = 4 };

// Five characters fit "HH:MM". The validator only filters characters, so the shape and range of
// the time are left to the presenter's checks when the field is left.
QLineEdit* timeBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(5);
    // Digits and ":" as the time-key filter lets through ("." is read as ":").
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:.]{0,5}")), box));
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    return box;
}

QToolButton* pageButton(const char* name, QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
}

// A greyed box takes the window colour as its base, so it looks disabled while its text stays
// readable. An editable box gets a white base.
void setReadOnlyLook(QLineEdit* box, bool greyed)
{
    box->setReadOnly(greyed);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, greyed ? box->palette().color(QPalette::Window) : QColor(Qt::white));
    box->setPalette(p);
}

} // namespace

// The presenter is built from the request before any widget, so the captions and pages can be read
// from it once the widgets exist.
SessionSettingsWindow::SessionSettingsWindow(const SessionSettingsRequest& request, QWidget* parent)
    : QDialog(parent), presenter_(request)
{
    setObjectName(QStringLiteral("frmSessionSettings"));
    setModal(true);
    resize(760, 600);

    nameLabel_ = new QLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtPlanName"));
    name_->setReadOnly(true);
    // Lets eventFilter show the employee's master ID when the name is clicked in override mode.
    name_->installEventFilter(this);
    dateLabel_ = new QLabel(QStringLiteral("Date"), this);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("txtDate"));
    date_->setReadOnly(true);
    weekday_ = new QLabel(this);
    weekday_->setObjectName(QStringLiteral("lblWeekday"));
    dayStartLabel_ = new QLabel(QStringLiteral("Day Start Time"), this);
    dayStart_ = timeBox("txtDayStartTime", this);
    dayEndLabel_ = new QLabel(QStringLiteral("Day End Time"), this);
    dayEnd_ = timeBox("txtDayEndTime", this);
    split_ = timeBox("txtAMPMSplit", this);
    startLabel_ = new QLabel(this);
    start_ = timeBox("txtSessionStartTime", this);
    endLabel_ = new QLabel(this);
    end_ = timeBox("txtSessionEndTime", this);
    overrideHours_ = new QCheckBox(QStringLiteral("Override Calculated Hours"), this);
    overrideHours_->setObjectName(QStringLiteral("chkOverrideHours"));
    // The press is filtered so the hours field can be prefilled before the click toggles the box.
    overrideHours_->installEventFilter(this);
    hours_ = timeBox("txtOverrideHours", this);
    overrideBreaks_ = new QCheckBox(QStringLiteral("Override  Break Hours"), this);
    overrideBreaks_->setObjectName(QStringLiteral("chkOverrideBreakHours"));
    amBreak_ = timeBox("txtAMBreakHours", this);
    pmBreak_ = timeBox("txtPMBreakHours", this);

    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("grdBreaks"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Break Type"), QStringLiteral("Start Time"),
                                      QStringLiteral("End Time"), QStringLiteral("Ndx"),
                                      QStringLiteral("Reduce Hours?")});
    grid_->setColumnHidden(ColNdx, true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(ColType, 180);
    grid_->setColumnWidth(ColStart, 100);
    grid_->setColumnWidth(ColEnd, 100);
    // Lets eventFilter catch the Delete key to remove a break row.
    grid_->installEventFilter(this);

    totalWork_ = new QLineEdit(this);
    totalWork_->setObjectName(QStringLiteral("txtTotalWorkTime"));
    totalBreak_ = new QLineEdit(this);
    totalBreak_->setObjectName(QStringLiteral("txtTotalBreakTime"));
    for (QLineEdit* box : {totalWork_, totalBreak_}) {
        box->setReadOnly(true);
        box->setFixedWidth(80);
    }

    editTypes_ = new QPushButton(QStringLiteral("&Edit List of BreakTypes"), this);
    editTypes_->setObjectName(QStringLiteral("cmdEditBreakTypes"));
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    save_->setObjectName(QStringLiteral("cmdSave"));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    // Cancel rejects and Close accepts, and both read "&Close". setEditing shows only one of them:
    // Cancel while there are unsaved changes, Close otherwise.
    cancel_ = new QPushButton(QStringLiteral("&Close"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    previous_ = pageButton("cmdPrevious", QStyle::SP_ArrowBack, QStringLiteral("Previous page"), this);
    next_ = pageButton("cmdNext", QStyle::SP_ArrowForward, QStringLiteral("Next page"), this);
    addPage_ = pageButton("cmdAddPage", QStyle::SP_FileDialogNewFolder, QStringLiteral("Add a new page"), this);
    deletePage_ = pageButton("cmdDeletePage", QStyle::SP_TrashIcon, QStringLiteral("Delete the current page"), this);
    record_ = new QLabel(this);
    record_->setObjectName(QStringLiteral("lblRecord"));
    record_->setMinimumWidth(90);
    record_->setAlignment(Qt::AlignCenter);

    auto* head = new QGridLayout;
    head->addWidget(nameLabel_, 0, 0);
    head->addWidget(name_, 0, 1, 1, 3);
    head->addWidget(dateLabel_, 1, 0);
    head->addWidget(date_, 1, 1);
    head->addWidget(weekday_, 1, 2);
    head->addWidget(dayStartLabel_, 2, 0);
    head->addWidget(dayStart_, 2, 1);
    head->addWidget(dayEndLabel_, 2, 2);
    head->addWidget(dayEnd_, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("AM/PM Split"), this), 3, 0);
    head->addWidget(split_, 3, 1);
    head->addWidget(startLabel_, 4, 0);
    head->addWidget(start_, 4, 1);
    head->addWidget(endLabel_, 4, 2);
    head->addWidget(end_, 4, 3);
    head->setColumnStretch(4, 1);

    auto* overrides = new QGroupBox(this);
    auto* ov = new QGridLayout(overrides);
    ov->addWidget(overrideHours_, 0, 0);
    ov->addWidget(hours_, 0, 1);
    ov->addWidget(overrideBreaks_, 1, 0);
    amLabel_ = new QLabel(QStringLiteral("AM"), this);
    pmLabel_ = new QLabel(QStringLiteral("PM"), this);
    ov->addWidget(amLabel_, 1, 1);
    ov->addWidget(amBreak_, 1, 2);
    ov->addWidget(pmLabel_, 1, 3);
    ov->addWidget(pmBreak_, 1, 4);
    ov->setColumnStretch(5, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Work Time"), this));
    totals->addWidget(totalWork_);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral("Total Break Time"), this));
    totals->addWidget(totalBreak_);
    totals->addStretch();

    auto* pages = new QHBoxLayout;
    pages->addWidget(previous_);
    pages->addWidget(record_);
    pages->addWidget(next_);
    pages->addWidget(addPage_);
    pages->addWidget(deletePage_);
    pages->addStretch();
    pages->addWidget(editTypes_);
    pages->addWidget(save_);
    pages->addWidget(close_);
    pages->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(overrides);
    layout->addWidget(new QLabel(QStringLiteral("Breaks"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(pages);

    // One handler serves all eight time fields; the lambda captures the field, so fieldLeft knows
    // which check to apply.
    for (QLineEdit* field : {dayStart_, dayEnd_, split_, start_, end_, hours_, amBreak_, pmBreak_})
        connect(field, &QLineEdit::editingFinished, this, [this, field] { fieldLeft(field); });
    // clicked comes after the box has toggled, so applyOverrideOptions sees the new state.
    connect(overrideHours_, &QCheckBox::clicked, this, [this] {
        applyOverrideOptions();
        setEditing(true);
    });
    connect(overrideBreaks_, &QCheckBox::clicked, this, [this] {
        applyOverrideOptions();
        setEditing(true);
    });
    // setText emits itemChanged again, so filling_ is raised around it to stop the handler from
    // re-entering itself. Changes to the Reduce Hours check box also arrive here; they only mark
    // the page edited and refresh the totals.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        if (item->column() == ColStart || item->column() == ColEnd) {
            filling_ = true;
            item->setText(item->column() == ColStart ? SessionSettingsPresenter::checkedBreakStart(item->text())
                                                     : SessionSettingsPresenter::checkedBreakEnd(item->text()));
            filling_ = false;
        }
        setEditing(true);
        showTotals();
    });
    connect(save_, &QPushButton::clicked, this, &SessionSettingsWindow::save);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Each page move lets the presenter change its entry and then redraws the whole page from that
    // entry.
    connect(previous_, &QToolButton::clicked, this, [this] {
        presenter_.previousPage();
        showEntry();
    });
    connect(next_, &QToolButton::clicked, this, [this] {
        presenter_.nextPage();
        showEntry();
    });
    connect(addPage_, &QToolButton::clicked, this, [this] {
        presenter_.addPage();
        showEntry();
    });
    connect(deletePage_, &QToolButton::clicked, this, &SessionSettingsWindow::deletePage);
    connect(editTypes_, &QPushButton::clicked, this, &SessionSettingsWindow::editBreakTypes);

    // The dialog is drawn from whatever the presenter holds after opening. The connections are
    // already made, so showEntry's guarded fill runs under them.
    presenter_.open();
    showEntry();
}

// filling_ stays raised across the whole refill so the grid's itemChanged handler and the
// drop-down handlers ignore it. It is lowered before the last three calls, which do not look at
// it.
void SessionSettingsWindow::showEntry()
{
    filling_ = true;
    const SessionSettingsPresenter& p = presenter_;
    const SessionPageEntry& e = p.entry();
    setWindowTitle(p.windowTitle());
    nameLabel_->setText(p.nameLabel());
    name_->setText(e.name + QLatin1Char(' '));
    // A day default has no date, so the date and weekday are swapped for the day start and end
    // fields.
    const bool dayDefault = p.isDayDefaultMode();
    for (QWidget* w : std::initializer_list<QWidget*>{dateLabel_, date_, weekday_})
        w->setVisible(!dayDefault);
    for (QWidget* w : std::initializer_list<QWidget*>{dayStartLabel_, dayStart_, dayEndLabel_, dayEnd_})
        w->setVisible(dayDefault);
    date_->setText(p.dateText());
    weekday_->setText(p.weekdayText());
    dayStart_->setText(e.dayStartTime);
    dayEnd_->setText(e.dayEndTime);
    split_->setText(e.ampmSplit);
    startLabel_->setText(p.startCaption());
    endLabel_->setText(p.endCaption());
    start_->setText(e.startTime);
    end_->setText(e.endTime);
    overrideHours_->setChecked(e.overrideHoursChecked);
    hours_->setText(e.overrideHours);
    overrideBreaks_->setChecked(e.overrideBreakHoursChecked);
    amBreak_->setText(e.amBreakHours);
    pmBreak_->setText(e.pmBreakHours);
    // Clearing the rows also deletes their drop-down widgets; the rows are then rebuilt from the
    // entry, plus the empty row.
    grid_->setRowCount(0);
    for (const SessionBreakEntry& b : e.breaks)
        addBreakRow(b);
    ensureEmptyRow();
    record_->setText(p.recordCaption());
    addPage_->setEnabled(p.canAddPage());
    deletePage_->setEnabled(p.canDeletePage());
    previous_->setEnabled(p.canPrevious());
    next_->setEnabled(p.canNext());
    filling_ = false;
    applyOverrideOptions();
    // The editing state is taken from the presenter, which turns it on for a new record, so such a
    // page opens with Save enabled.
    setEditing(p.editing());
    showTotals();
}

// The caller's filling_ is saved and restored, so this works both inside showEntry's fill and on
// its own. The first, blank item means no break type; currentEntry skips rows left on it. On a
// drop-down that cannot be edited, setCurrentText with a type not in the list selects nothing, so
// the row shows blank.
void SessionSettingsWindow::addBreakRow(const SessionBreakEntry& entry)
{
    const bool wasFilling = filling_;
    filling_ = true;
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    auto* types = new QComboBox(grid_);
    types->addItem(QString());
    for (const BreakTypeChoice& t : presenter_.breakTypes())
        types->addItem(t.breakType);
    types->setCurrentText(entry.breakType);
    grid_->setCellWidget(row, ColType, types);
    grid_->setItem(row, ColStart, new QTableWidgetItem(entry.startTime));
    grid_->setItem(row, ColEnd, new QTableWidgetItem(entry.endTime));
    grid_->setItem(row, ColNdx, new QTableWidgetItem(QString::number(entry.ndx)));
    auto* reduce = new QTableWidgetItem;
    reduce->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    reduce->setCheckState(entry.reduceHours ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(row, ColReduce, reduce);
    // The row is found by scanning for this drop-down rather than captured when the row is made,
    // because deleting rows above it shifts its index.
    connect(types, &QComboBox::currentTextChanged, this, [this, types](const QString& text) {
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (grid_->cellWidget(r, ColType) == types && !filling_)
                chooseBreakType(r, text);
    });
    filling_ = wasFilling;
}

// Adds a blank row when the grid is empty or its last row has a type. For example, after a type is
// picked in the blank third row, that row is no longer blank, so a fourth blank row is appended.
void SessionSettingsWindow::ensureEmptyRow()
{
    const int last = grid_->rowCount() - 1;
    auto* types = last >= 0 ? qobject_cast<QComboBox*>(grid_->cellWidget(last, ColType)) : nullptr;
    if (!types || !types->currentText().isEmpty())
        addBreakRow({QString(), QString(), QString(), 0, false});
}

// Sets the drop-down itself, so a call from code has the same effect as a pick by the user.
// filling_ stops that setCurrentText from re-entering through the drop-down's signal. Ndx is reset
// to 0, so the row is saved as a new break even if it replaced a stored one. Rows outside the grid
// are ignored.
void SessionSettingsWindow::chooseBreakType(int row, const QString& breakType)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    const SessionBreakEntry chosen = presenter_.breakOfType(breakType);
    filling_ = true;
    if (auto* types = qobject_cast<QComboBox*>(grid_->cellWidget(row, ColType)))
        types->setCurrentText(breakType);
    grid_->item(row, ColStart)->setText(chosen.startTime);
    grid_->item(row, ColEnd)->setText(chosen.endTime);
    grid_->item(row, ColNdx)->setText(QStringLiteral("0"));
    grid_->item(row, ColReduce)->setCheckState(chosen.reduceHours ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    ensureEmptyRow();
    setEditing(true);
    showTotals();
}

// Starts from the presenter's entry so that values with no editable field, such as the name, carry
// over. The breaks are rebuilt only from rows with a chosen type, which drops the trailing empty
// row. An Ndx cell that is not a number reads as 0.
SessionPageEntry SessionSettingsWindow::currentEntry() const
{
    SessionPageEntry e = presenter_.entry();
    e.dayStartTime = dayStart_->text();
    e.dayEndTime = dayEnd_->text();
    e.ampmSplit = split_->text();
    e.startTime = start_->text();
    e.endTime = end_->text();
    e.overrideHoursChecked = overrideHours_->isChecked();
    e.overrideHours = hours_->text();
    e.overrideBreakHoursChecked = overrideBreaks_->isChecked();
    e.amBreakHours = amBreak_->text();
    e.pmBreakHours = pmBreak_->text();
    e.breaks.clear();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto* types = qobject_cast<QComboBox*>(grid_->cellWidget(r, ColType));
        if (!types || types->currentText().isEmpty())
            continue;
        e.breaks.push_back({types->currentText(), grid_->item(r, ColStart)->text(), grid_->item(r, ColEnd)->text(),
                            grid_->item(r, ColNdx)->text().toInt(),
                            grid_->item(r, ColReduce)->checkState() == Qt::Checked});
    }
    return e;
}

// The totals come from the fields as they stand, not from the stored entry, so unsaved edits show
// at once.
void SessionSettingsWindow::showTotals()
{
    const SessionPageEntry e = currentEntry();
    totalWork_->setText(SessionSettingsPresenter::workTotal(e));
    totalBreak_->setText(SessionSettingsPresenter::breakTotal(e));
}

// Overriding the hours makes the session start and end read-only and shows the hours field.
// Overriding the break hours swaps the grid for the AM/PM fields and disables the grid.
void SessionSettingsWindow::applyOverrideOptions()
{
    const bool hours = overrideHours_->isChecked();
    setReadOnlyLook(hours_, !hours);
    hours_->setVisible(hours);
    setReadOnlyLook(start_, hours);
    setReadOnlyLook(end_, hours);
    const bool breaks = overrideBreaks_->isChecked();
    setReadOnlyLook(amBreak_, !breaks);
    setReadOnlyLook(pmBreak_, !breaks);
    for (QWidget* w : std::initializer_list<QWidget*>{amBreak_, pmBreak_, amLabel_, pmLabel_})
        w->setVisible(breaks);
    grid_->setEnabled(!breaks);
    showTotals();
}

// Besides Save and the Close/Cancel swap, the total boxes are greyed while there are unsaved
// changes.
void SessionSettingsWindow::setEditing(bool on)
{
    presenter_.setEditing(on);
    save_->setEnabled(on);
    cancel_->setVisible(on);
    close_->setVisible(!on);
    totalWork_->setEnabled(!on);
    totalBreak_->setEnabled(!on);
}

// Ignored while filling_ is raised. A refused day start or end keeps the focus in that field and
// changes nothing else, not even the editing state. The hours, AM and PM break fields all fall to
// checkedHours.
void SessionSettingsWindow::fieldLeft(QLineEdit* field)
{
    if (filling_)
        return;
    const QString typed = field->text();
    QString read = typed;
    if (field == split_) {
        read = SessionSettingsPresenter::checkedSplit(typed);
    } else if (field == dayStart_ || field == dayEnd_) {
        const auto checked = field == dayStart_ ? SessionSettingsPresenter::checkedDayStart(typed)
                                                : SessionSettingsPresenter::checkedDayEnd(typed);
        if (!checked) {
            field->setFocus();
            return;
        }
        read = *checked;
    } else if (field == start_) {
        read = SessionSettingsPresenter::checkedSessionStart(typed);
    } else if (field == end_) {
        read = SessionSettingsPresenter::checkedSessionEnd(typed);
    } else {
        read = SessionSettingsPresenter::checkedHours(typed);
    }
    // The page counts as edited when the check rewrote the text, even if the user typed nothing,
    // or when the user typed. Clearing the modified flag keeps save from running the same check a
    // second time.
    if (read != field->text())
        field->setText(read);
    if (read != typed || field->isModified())
        setEditing(true);
    field->setModified(false);
    showTotals();
}

bool SessionSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The press comes before the toggle, so an unticked box here is about to be ticked. The event
    // is passed on, so the click still toggles the box.
    if (watched == overrideHours_ && event->type() == QEvent::MouseButtonPress) {
        // About to be ticked: the field starts from the clock hours of the
        // session, for a day default and a session alike.
        if (!overrideHours_->isChecked()) {
            QString hours = SessionSettingsPresenter::clockHours(currentEntry());
            hours_->setText(SessionSettingsPresenter::checkedHours(hours));
        }
    } else if (watched == name_ && event->type() == QEvent::MouseButtonPress && presenter_.isOverride()) {
        // Clicking the read-only name shows the employee's master ID, but only for override
        // sessions.
        promptService().MsgBox(QString::number(presenter_.request().masterId), vbOKOnly + vbInformation,
                               QStringLiteral("Employee Master ID"));
    } else if (watched == grid_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Every row except the last, empty one can be deleted. The event is consumed so the table
        // does not act on the key as well. Delete on the last row falls through to the default
        // handling.
        const int row = grid_->currentRow();
        if (row >= 0 && row < grid_->rowCount() - 1) {
            grid_->removeRow(row);
            setEditing(true);
            showTotals();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SessionSettingsWindow::save()
{
    // Fields still marked modified have not been checked yet, so they are checked first; the saved
    // entry then holds checked values.
    for (QLineEdit* field : {split_, start_, end_})
        if (field->isModified())
            fieldLeft(field);
    // After a successful save the presenter has reloaded the page, so it is redrawn. After a
    // refused save the fields keep what was typed, so it can be corrected.
    if (presenter_.save(currentEntry()))
        showEntry();
}

// The presenter asks the question; false means nothing was deleted and the page stays as it is.
void SessionSettingsWindow::deletePage()
{
    if (!presenter_.deletePage())
        return;
    // Deleting the last page closes the dialog with accept; wroteData then tells the caller to
    // re-read the date.
    if (presenter_.closeRequested()) {
        accept();
        return;
    }
    showEntry();
}

// The break types window opens modally on the same server. Afterwards the list is read again and
// the grid is rebuilt, so every drop-down offers the new types. The rows come from the entry taken
// just before the reread. A row whose type is no longer listed shows blank and is dropped from the
// next currentEntry.
void SessionSettingsWindow::editBreakTypes()
{
    BreakTypesWindow types(this, presenter_.server());
    types.exec();
    const SessionPageEntry keep = currentEntry();
    presenter_.loadBreakTypes();
    filling_ = true;
    grid_->setRowCount(0);
    for (const SessionBreakEntry& b : keep.breaks)
        addBreakRow(b);
    ensureEmptyRow();
    filling_ = false;
}

} // namespace osp::ui
