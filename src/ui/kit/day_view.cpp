/*
 * Shows one day as a two-column grid of time rows and task cells, with zoom buttons, totals boxes
 * and a panel covering the whole control while it is disabled. initialiseDayView builds the rows
 * from a day start, end and zoom level through dayViewRows; addTask stores tasks in the shared
 * clsDayTasks, and refresh lays them into cells_ with layoutDayTasks, finds the split row with
 * splitMark and paints both through showCells. Clicks are mapped back to a task position or to an
 * empty row's time and sent out as signals. showCells indexes the grid by the positions of cells_,
 * so rows_, cells_ and the grid are built and cleared together.
 */
#include "ui/kit/day_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {

namespace {

constexpr int kRowHeight = 20;       // 300 twips
constexpr int kTimeColumnWidth = 52; // 650 twips, with room for the split marker
constexpr int kSplitRole = Qt::UserRole + 1; // 0 none, 1 split on the row's start, 2 inside the row
const QString kDateFormat = QStringLiteral("dd MMM yyyy");

// Windows colour values keep red in the low byte and blue in the third, so the bytes are reordered
// for QColor; e.g. 0x0000FF is pure red.
QColor fromWindowsColour(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The small pictures: a break's first row, a session's first row, the split row.
QIcon markerIcon(DayViewMarker marker)
{
    // A break start gets an orange circle; any other marker gets a blue triangle pointing right.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    if (marker == DayViewMarker::BreakStart) {
        p.setBrush(QColor(0xE0, 0x80, 0x20));
        p.drawEllipse(QRectF(2.5, 2.5, 7, 7));
    } else {
        p.setBrush(QColor(0x20, 0x60, 0xC0));
        p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(10.5, 6), QPointF(2.5, 10.5)}));
    }
    return QIcon(pixmap);
}

// Draws the time label and, at its right, the split marker: at the top when the
// split falls on the row's start, centred when it falls inside the row.
class TimeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // showCells stores this role; 0 leaves the cell as the base delegate drew it.
        const int split = index.data(kSplitRole).toInt();
        if (split == 0)
            return;
        const QRect r = option.rect;
        const int size = 8;
        const int top = split == 1 ? r.top() + 1 : r.center().y() - size / 2;
        const int right = r.right() - 2;
        // save and restore keep the red brush and no-pen setting from reaching the cells painted
        // after this one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::red);
        painter->drawPolygon(QPolygon({QPoint(right, top), QPoint(right, top + size), QPoint(right - size, top + size / 2)}));
        painter->restore();
    }
};

QLineEdit* totalBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFixedWidth(60);
    return box;
}

} // namespace

// tasks_ starts as an empty collection rather than null; setDayTasks and clearDayView also replace
// it with an empty one instead of leaving it null.
DayView::DayView(QWidget* parent) : QWidget(parent), tasks_(std::make_shared<clsDayTasks>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);

    caption_ = new QLabel(this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(caption_);

    grid_ = new QTableWidget(0, 2, this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, kTimeColumnWidth);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    // Only the time column gets the delegate that paints the split marker.
    grid_->setItemDelegateForColumn(0, new TimeCellDelegate(grid_));
    connect(grid_, &QTableWidget::cellClicked, this, &DayView::onCellClicked);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QToolButton(this);
    add_->setText(QStringLiteral("Add"));
    add_->setToolTip(QStringLiteral("Click here to add an override session."));
    zoomOut_ = new QToolButton(this);
    zoomOut_->setText(QStringLiteral("-"));
    zoomOut_->setToolTip(QStringLiteral("Click here to see the day in more detail."));
    zoomIn_ = new QToolButton(this);
    zoomIn_->setText(QStringLiteral("+"));
    zoomIn_->setToolTip(QStringLiteral("Click here to see the day in less detail."));
    buttons->addWidget(add_);
    buttons->addStretch(1);
    buttons->addWidget(zoomOut_);
    buttons->addWidget(zoomIn_);
    layout->addLayout(buttons);
    connect(add_, &QToolButton::clicked, this, &DayView::addTaskClicked);
    connect(zoomIn_, &QToolButton::clicked, this, &DayView::zoomInOneLevel);
    connect(zoomOut_, &QToolButton::clicked, this, &DayView::zoomOutOneLevel);

    auto* totals = new QGridLayout;
    auto* splitLabel = new QLabel(QStringLiteral("AM PM Split  - (Time):  "), this);
    QPalette red = splitLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    splitLabel->setPalette(red);
    splitBox_ = totalBox(this);
    workBox_ = totalBox(this);
    breakBox_ = totalBox(this);
    totals->addWidget(splitLabel, 0, 0);
    totals->addWidget(splitBox_, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total Work Time - (hh:mm):  "), this), 1, 0);
    totals->addWidget(workBox_, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total Break Time - (hh:mm):  "), this), 2, 0);
    totals->addWidget(breakBox_, 2, 1);
    totals->setColumnStretch(2, 1);
    layout->addLayout(totals);
    // Totals start at zero time; the split box stays empty until setAMPMSplit is given a non-zero
    // split.
    workBox_->setText(QStringLiteral("0:00"));
    breakBox_->setText(QStringLiteral("0:00"));

    // Covers the whole control while it is disabled.
    disabledPanel_ = new QLabel(this);
    disabledPanel_->setAlignment(Qt::AlignCenter);
    disabledPanel_->setWordWrap(true);
    disabledPanel_->setAutoFillBackground(true);
    disabledPanel_->setFrameShape(QFrame::Panel);
    // The panel is shown while the control is disabled; its caption must still read plainly.
    QPalette plain = disabledPanel_->palette();
    // Disabled widgets draw text in the disabled colour group; copying the active colour into it
    // keeps the panel's caption at normal contrast.
    plain.setColor(QPalette::Disabled, QPalette::WindowText, plain.color(QPalette::Active, QPalette::WindowText));
    disabledPanel_->setPalette(plain);
    disabledPanel_->hide();

    // The control starts with a whole day, 00:00 to 24:00, at zoom level 1 and with no tasks.
    initialiseDayView(QStringLiteral("00:00"), QStringLiteral("24:00"), 1, true);
}

QSize DayView::sizeHint() const
{
    return {320, 480};
}

// ---- state ------------------------------------------------------------------------

void DayView::setAMPMSplit(int minutes)
{
    // Minutes outside 0..1439 become 0, which counts as no split and empties the box; e.g. 1440
    // gives 0, while 720 is kept and shown through dayViewTimeText.
    ampmSplit_ = minutes < 0 || minutes >= 1440 ? 0 : minutes;
    splitBox_->setText(ampmSplit_ == 0 ? QString() : dayViewTimeText(ampmSplit_));
}

QString DayView::totalBreakHours() const { return breakBox_->text(); }
void DayView::setTotalBreakHours(const QString& hours) { breakBox_->setText(hours); }
QString DayView::totalWorkHours() const { return workBox_->text(); }
void DayView::setTotalWorkHours(const QString& hours) { workBox_->setText(hours); }

void DayView::setDayDate(const QDate& date)
{
    if (!date.isValid())
        return;
    dayDate_ = date;
    // The date fills the caption only while it is empty; a caption set earlier is kept.
    if (caption_->text().isEmpty())
        caption_->setText(QLocale::c().toString(date, kDateFormat));
}

QString DayView::dateCaption() const { return caption_->text(); }

void DayView::setDateCaption(const QString& caption)
{
    // A caption that does not read as dd MMM yyyy in the C locale is ignored, leaving both caption
    // and date as they were.
    const QDate date = QLocale::c().toDate(caption.trimmed(), kDateFormat);
    if (!date.isValid())
        return;
    caption_->setText(caption);
    if (!dayDate_.isValid() || QLocale::c().toString(dayDate_, kDateFormat) != caption)
        dayDate_ = date;
}

QString DayView::disabledCaption() const { return disabledPanel_->text(); }
void DayView::setDisabledCaption(const QString& caption) { disabledPanel_->setText(caption); }

void DayView::setDayTasks(const DayTasksPtr& tasks)
{
    tasks_ = tasks ? tasks : std::make_shared<clsDayTasks>();
}

void DayView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The panel is stretched over the whole control and raised above the grid and buttons, so
        // none of them shows while disabled.
        disabledPanel_->setVisible(!isEnabled());
        if (!isEnabled()) {
            disabledPanel_->setGeometry(rect());
            disabledPanel_->raise();
        }
    }
    QWidget::changeEvent(event);
}

void DayView::resizeEvent(QResizeEvent* event)
{
    // Kept matching the size even while hidden, so it fits when it is next shown.
    disabledPanel_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// ---- building ---------------------------------------------------------------------

void DayView::initialiseDayView(const QString& dayStart, const QString& dayEnd, int zoomLevel, bool clearTasks)
{
    // The old grid, rows and split go first; when the new span is invalid the view is left with no
    // rows.
    clearDayView(clearTasks, true);
    if (!isValidTimeSpan(dayStart, dayEnd))
        return;
    dayStart_ = dayStart;
    dayEnd_ = dayEnd;
    // Zoom 0 keeps the current level unless none is set yet; any other value outside 1..4 becomes
    // 1. E.g. zoom 0 at level 3 stays 3; zoom 7 becomes 1.
    if (zoomLevel != 0 || zoomLevel_ == 0)
        zoomLevel_ = zoomLevel >= 1 && zoomLevel <= 4 ? zoomLevel : 1;
    rows_ = dayViewRows(dayStart_, dayEnd_, zoomLevel_);
    // cells_ is sized to rows_ so showCells and clicks can index it by row.
    cells_.assign(rows_.size(), DayViewCell());
    split_ = SplitMark();
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        auto* label = new QTableWidgetItem(dayViewTimeText(rows_[std::size_t(i)]));
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Time cells take the palette's button colour so they stand apart from the task column.
        label->setBackground(palette().button());
        grid_->setItem(i, 0, label);
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid_->setItem(i, 1, cell);
    }
    add_->setEnabled(true);
    updateZoomButtons();
}

void DayView::clearDayView(bool clearTasks, bool clearTimeColumn)
{
    // Only items that exist are reset; with clearTimeColumn every row is then dropped as well.
    for (int i = 0; i < grid_->rowCount(); ++i) {
        if (clearTimeColumn) {
            if (QTableWidgetItem* label = grid_->item(i, 0))
                label->setText(QString());
        }
        if (QTableWidgetItem* cell = grid_->item(i, 1)) {
            cell->setText(QString());
            cell->setBackground(QBrush());
            cell->setIcon(QIcon());
        }
    }
    // Reset to blank entries of the current row count; emptied below when the rows themselves go.
    cells_.assign(rows_.size(), DayViewCell());
    if (clearTimeColumn) {
        grid_->setRowCount(0);
        rows_.clear();
        cells_.clear();
        split_ = SplitMark();
    }
    if (clearTasks)
        tasks_ = std::make_shared<clsDayTasks>();
}

DayTaskPtr DayView::addTask(const QString& startTime, const QString& endTime, const QString& caption, TaskType type,
                            bool reduceHours, qint32 colour, bool refreshNow)
{
    // A task with an invalid time span, or with no collection, is not stored and nullptr is
    // answered.
    if (!isValidTimeSpan(startTime, endTime) || !tasks_)
        return nullptr;
    DayTaskPtr task = tasks_->Add(startTime, endTime, type, caption, colour, reduceHours);
    // Callers adding several tasks can pass false and call refresh once after the last one.
    if (refreshNow)
        refresh();
    return task;
}

void DayView::refresh()
{
    // Rebuilt from all tasks each time, so a cell from an earlier refresh never survives.
    cells_ = layoutDayTasks(rows_, *tasks_);
    split_ = splitMark(rows_, ampmSplit_);
    showCells();
}

void DayView::showCells()
{
    // Painting is held off while every row's items change, then done once.
    grid_->setUpdatesEnabled(false);
    for (int i = 0; i < int(cells_.size()); ++i) {
        const DayViewCell& c = cells_[std::size_t(i)];
        QTableWidgetItem* cell = grid_->item(i, 1);
        // The leading spaces of a first caption keep room for the picture; the icon has its own room here.
        cell->setText(c.marker == DayViewMarker::None ? c.text : c.text.mid(4));
        cell->setIcon(c.marker == DayViewMarker::None ? QIcon() : markerIcon(c.marker));
        // A negative colour means none, so the cell gets the default background.
        cell->setBackground(c.colour < 0 ? QBrush() : QBrush(fromWindowsColour(c.colour)));
        // The tooltip carries the cell's whole text, without the leading spaces.
        cell->setToolTip(c.text.trimmed());
        int split = 0;
        // Only the split row gets a non-zero role; every other row is set to 0, clearing a marker
        // left by an earlier refresh.
        if (split_.row == i)
            split = split_.onRowStart ? 1 : 2;
        grid_->item(i, 0)->setData(kSplitRole, split);
    }
    grid_->setUpdatesEnabled(true);
}

// ---- clicks and zoom -----------------------------------------------------------------

void DayView::onCellClicked(int row, int column)
{
    if (column != 1 || row < 0 || row >= int(rows_.size()))
        return;
    // Position 0 means no task covers this row; any other value is the task's position as Item
    // takes it.
    const int position = clickedTaskPosition(cells_, *tasks_, row);
    if (position == 0) {
        Q_EMIT emptyTimeClicked(rows_[std::size_t(row)]);
        return;
    }
    const DayTaskPtr task = tasks_->Item(position);
    // The task goes out with its type turned into a session type by sessionTypeOfTask.
    Q_EMIT taskClicked(task, sessionTypeOfTask(task->Type()));
}

void DayView::updateZoomButtons()
{
    // Levels run 1..4; each button is disabled at its end of the range.
    zoomIn_->setEnabled(zoomLevel_ < 4);
    zoomOut_->setEnabled(zoomLevel_ > 1);
}

void DayView::zoomInOneLevel()
{
    // Nothing happens before a day span is set or when level 4 is already reached.
    if (dayStart_.isEmpty() || dayEnd_.isEmpty() || zoomLevel_ > 3)
        return;
    // clearTasks false keeps the tasks, and refresh lays them into the rebuilt rows.
    initialiseDayView(dayStart_, dayEnd_, zoomLevel_ + 1, false);
    refresh();
    Q_EMIT zoomedIn();
}

void DayView::zoomOutOneLevel()
{
    // Nothing happens before a day span is set or at level 1.
    if (dayStart_.isEmpty() || dayEnd_.isEmpty() || zoomLevel_ < 2)
        return;
    initialiseDayView(dayStart_, dayEnd_, zoomLevel_ - 1, false);
    refresh();
    Q_EMIT zoomedOut();
}

QRect DayView::taskCellRect(int row) const
{
    // visualRect is in viewport coordinates; its top-left is mapped into this widget, so the
    // rectangle is relative to the DayView.
    const QRect r = grid_->visualRect(grid_->model()->index(row, 1));
    return QRect(grid_->viewport()->mapTo(this, r.topLeft()), r.size());
}

QRect DayView::timeCellRect(int row) const
{
    // The same mapping for the time column's cell of the row.
    const QRect r = grid_->visualRect(grid_->model()->index(row, 0));
    return QRect(grid_->viewport()->mapTo(this, r.topLeft()), r.size());
}

} // namespace osp::ui
