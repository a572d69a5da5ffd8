/*
 * Builds the dialog that shows BreakTypesPresenter's rows in a read-only grid, with the list
 * buttons on the right and the data entry panel below. Each button slot calls one presenter step
 * and then redraws from the presenter. showRows rebuilds the model from rows() and reselects
 * selectedRow(), syncEnabled sets the list's enabled state and the panel's visibility from
 * panelOpen(), and showPanel copies panelTitle() and panelEntry() into the boxes. The grid's
 * current-row signal passes the selection back to the presenter, which keeps the grid's
 * highlighted row and the presenter's selected row in step.
 */
#include "ui/break_types/break_types_window.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {

void BreakTimeField::focusOutEvent(QFocusEvent* event)
{
    // The kit's own focus-out handling runs first, so text() is read after the box has processed
    // what was typed; a refused time then reads "00:00".
    TimeField::focusOutEvent(event);
    if (BreakTypesPresenter::timeMayBeLeft(text()))
        return;
    QPointer<BreakTimeField> self = this;
    // A zero timer delays taking the focus back until the current focus change has finished. The
    // QPointer skips the step if the box was destroyed in the meantime, and a hidden box, as when
    // the panel is closed, is not refocused.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
}

namespace {

QPushButton* button(const char* name, const QString& text, const QString& tip, QWidget* parent)
{
    // Each button gets the given object name; an empty tip sets no tooltip.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

} // namespace

BreakTypesWindow::BreakTypesWindow(QWidget* parent, ClsServerExe* server) : QDialog(parent), presenter_(server)
{
    setObjectName(QStringLiteral("frmEditBreaksList"));
    setWindowTitle(QStringLiteral("Edit Breaks lookup"));
    setModal(true);
    resize(640, 460);

    auto* info = new QLabel(BreakTypesPresenter::kInformation, this);
    info->setObjectName(QStringLiteral("lblInformation"));
    info->setWordWrap(true);

    // showRows rebuilds this model. The grid selects one whole row at a time and never edits in
    // place, so every change goes through the panel.
    model_ = new QStandardItemModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("gridLookup"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setAlternatingRowColors(true);

    add_ = button("cmdAddNew", QStringLiteral("&Add"), QStringLiteral("Click here to add a new lookup entry."), this);
    edit_ = button("cmdEdit", QStringLiteral("&Edit"), QStringLiteral("Click here to Edit the selected entry."), this);
    delete_ =
        button("cmdDelete", QStringLiteral("&Delete"), QStringLiteral("Click here to delete the selected entry."), this);
    close_ = button("cmdCancel", QStringLiteral("&Close"), QString(), this);

    // The data entry panel, hidden until Add or Edit.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("elaDataEntry"));
    panel_->setFrameShape(QFrame::StyledPanel);
    auto* caption = new QLabel(BreakTypesPresenter::kPanelCaption, panel_);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    closeImage_ = new QToolButton(panel_);
    closeImage_->setObjectName(QStringLiteral("imgClose"));
    closeImage_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeImage_->setAutoRaise(true);
    closeImage_->setToolTip(QStringLiteral("Click here to hide the Explorer View"));
    title_ = new QLabel(panel_);
    title_->setObjectName(QStringLiteral("lblTitle"));
    breakType_ = new QLineEdit(panel_);
    breakType_->setObjectName(QStringLiteral("txtBreakType"));
    // The name box takes at most 100 characters.
    breakType_->setMaxLength(100);
    startTime_ = new BreakTimeField(panel_);
    startTime_->setObjectName(QStringLiteral("txtStartTime"));
    endTime_ = new BreakTimeField(panel_);
    endTime_->setObjectName(QStringLiteral("txtEndTime"));
    // Five characters each: the boxes keep their width when the panel grows.
    for (BreakTimeField* box : {startTime_, endTime_})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
    reduceHours_ = new QCheckBox(QStringLiteral("  Reduce Hours?"), panel_);
    reduceHours_->setObjectName(QStringLiteral("chkReduceHours"));
    save_ = button("cmdSave", QStringLiteral("&Save"), QString(), panel_);
    hide_ = button("cmdHideDataEntry", QStringLiteral("&Cancel"), QString(), panel_);

    auto* head = new QHBoxLayout;
    head->addWidget(caption);
    head->addStretch();
    head->addWidget(closeImage_);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Break Type"), panel_), 0, 0);
    // The name spans columns 1 to 4, and only column 4 stretches, so the time boxes stay at the
    // left at their fixed width.
    fields->addWidget(breakType_, 0, 1, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("Start Time"), panel_), 1, 0);
    fields->addWidget(startTime_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("End Time"), panel_), 1, 2);
    fields->addWidget(endTime_, 1, 3);
    fields->addWidget(reduceHours_, 2, 1, 1, 3);
    fields->setColumnStretch(4, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(save_);
    panelButtons->addWidget(hide_);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->addLayout(head);
    panelLayout->addWidget(title_);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);
    // Hidden at first; after this, only syncEnabled shows or hides the panel, following
    // panelOpen().
    panel_->hide();

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(add_);
    listButtons->addWidget(edit_);
    listButtons->addWidget(delete_);
    listButtons->addStretch();
    listButtons->addWidget(close_);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(listButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(body, 1);
    layout->addWidget(panel_);

    connect(add_, &QPushButton::clicked, this, &BreakTypesWindow::addNew);
    connect(edit_, &QPushButton::clicked, this, &BreakTypesWindow::editSelected);
    connect(delete_, &QPushButton::clicked, this, &BreakTypesWindow::deleteSelected);
    // Close accepts the dialog without touching the presenter; syncEnabled disables it while the
    // panel is open.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(save_, &QPushButton::clicked, this, &BreakTypesWindow::saveEntry);
    connect(hide_, &QPushButton::clicked, this, &BreakTypesWindow::hideEntry);
    // Cancel and the close image call the same slot, so both hide the panel without writing
    // anything.
    connect(closeImage_, &QToolButton::clicked, this, &BreakTypesWindow::hideEntry);

    // The grid's selection tells the presenter which row is chosen.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { presenter_.selectRow(current.isValid() ? current.row() : -1); });

    // The list loads before the first showRows, so the grid opens with the first row selected; a
    // failed load shows an empty grid.
    presenter_.load();
    showRows();
    syncEnabled();
}

void BreakTypesWindow::showRows()
{
    // clear() also removes the header labels, so they are set again on every rebuild.
    model_->clear();
    model_->setHorizontalHeaderLabels({QStringLiteral("Ndx"), QStringLiteral("Break Type"), QStringLiteral("Start Time"),
                                       QStringLiteral("End Time"), QStringLiteral("Reduce Hours")});
    for (const BreakTypeRow& row : presenter_.rows()) {
        QList<QStandardItem*> items;
        // Ndx goes in column 0, which is hidden below, and columns 1 to 4 follow the header
        // labels.
        items << new QStandardItem(QString::number(row.ndx)) << new QStandardItem(row.breakType)
              << new QStandardItem(row.startTime) << new QStandardItem(row.endTime);
        auto* reduce = new QStandardItem;
        reduce->setCheckable(true);
        reduce->setCheckState(row.reduceHours ? Qt::Checked : Qt::Unchecked);
        // The flags leave out ItemIsUserCheckable, so the box shows the stored value but cannot be
        // clicked.
        reduce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        items << reduce;
        items[2]->setTextAlignment(Qt::AlignCenter);
        items[3]->setTextAlignment(Qt::AlignCenter);
        model_->appendRow(items);
    }
    grid_->setColumnHidden(0, true);
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column = 2; column <= 4; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The grid's highlight follows the presenter's selection, for example the row that save has
    // just reselected.
    if (presenter_.selectedRow() >= 0)
        grid_->selectRow(presenter_.selectedRow());
}

void BreakTypesWindow::syncEnabled()
{
    // The list and the panel exclude each other: while the panel is open, every list button and
    // the grid are disabled.
    const bool list = presenter_.listEnabled();
    for (QPushButton* b : {add_, edit_, delete_, close_})
        b->setEnabled(list);
    grid_->setEnabled(list);
    panel_->setVisible(presenter_.panelOpen());
}

void BreakTypesWindow::showPanel()
{
    title_->setText(presenter_.panelTitle());
    const BreakTypeEntry& entry = presenter_.panelEntry();
    breakType_->setText(entry.breakType);
    startTime_->setTime(entry.startTime);
    endTime_->setTime(entry.endTime);
    reduceHours_->setChecked(entry.reduceHours);
    syncEnabled();
    // Focus starts on the name box for both add and edit.
    breakType_->setFocus(Qt::OtherFocusReason);
}

void BreakTypesWindow::addNew()
{
    presenter_.beginAdd();
    showPanel();
}

void BreakTypesWindow::editSelected()
{
    // With no row selected, or with the panel already open, Edit does nothing.
    if (presenter_.beginEdit())
        showPanel();
}

void BreakTypesWindow::deleteSelected()
{
    // Only a deletion redraws the grid. A refusal or failure leaves the grid as it was, because
    // the presenter has already shown its message.
    if (presenter_.deleteSelected())
        showRows();
}

void BreakTypesWindow::saveEntry()
{
    // A time still being typed counts as left, as a click on Save would do.
    startTime_->commitText();
    endTime_->commitText();
    // The raw texts go to the presenter, which trims, normalises and checks them itself.
    const BreakTypeEntry entry{breakType_->text(), startTime_->text(), endTime_->text(), reduceHours_->isChecked()};
    // On failure the panel stays open with what was typed, so the user can correct it.
    if (!presenter_.save(entry))
        return;
    // After a save the grid is rebuilt from the reloaded rows, and syncEnabled then hides the
    // panel and enables the list again.
    showRows();
    syncEnabled();
}

void BreakTypesWindow::hideEntry()
{
    // Nothing typed is kept: the next beginAdd or beginEdit fills the boxes again.
    presenter_.cancel();
    syncEnabled();
}

} // namespace osp::ui
