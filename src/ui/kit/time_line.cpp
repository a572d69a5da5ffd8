/*
 * Draws the records of a bound record set as bars on a date axis in stacked lanes, with a dashed
 * red line at the marked day and the record set's position text at the axis's right end. bind
 * stores the record set and field names and asks for today; refresh then rebuilds items_ and
 * axis_, which every paint and hit test reads. A click on a bar, or goToToday, moves the record
 * set through chooseRecord, which wraps the move in busy signals.
 */
#include "ui/kit/time_line.h"

#include "ui/kit/navigator_rules.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace osp::ui {
namespace {

constexpr int kMaxLaneHeight = 18;
constexpr int kMinLaneHeight = 6;

} // namespace

TimeLine::TimeLine(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Two labels start with set colours; labelColour derives a colour for any other label.
    colours_.insert(QStringLiteral("Sick"), QColor(0xF0, 0x80, 0x80));
    colours_.insert(QStringLiteral("Holiday"), QColor(0x80, 0xA8, 0xF0));
}

OADate TimeLine::askToday()
{
    // The point goes out by pointer so a connected slot may change it before its date is read
    // back; it lives on the stack, so only the slot's call may use it.
    PointInTime point;
    OADate today = OADate::today();
    qint16 flag = 0;
    point.SetPoint(today, flag);
    Q_EMIT pointInTimeRequested(&point);
    return point.PointDate().dateOnly();
}

bool TimeLine::bind(const QString& labelField, RecordsetPtr recordset, const QString& startField,
                    const QString& endField)
{
    // The end field is not checked; a failed bind leaves the previous binding in place.
    if (!recordset || !recordset->hasField(labelField) || !recordset->hasField(startField))
        return false;
    recordset_ = std::move(recordset);
    labelField_ = labelField;
    startField_ = startField;
    endField_ = endField;
    marked_ = askToday();
    refresh();
    return true;
}

void TimeLine::unbind()
{
    recordset_.reset();
    items_.clear();
    update();
}

void TimeLine::positionAt(OADate date)
{
    marked_ = date.dateOnly();
    refresh();
}

QString TimeLine::positionText() const { return ui::positionText(recordset_.get()); }

void TimeLine::refresh()
{
    items_ = recordset_ ? layoutTimeLine(*recordset_, labelField_, startField_, endField_, marked_)
                        : std::vector<TimeLineItem>();
    axis_ = timeLineAxis(items_, marked_);
    // The lane count in items_ feeds sizeHint, so the layout is told to ask again.
    updateGeometry();
    update();
}

void TimeLine::goToToday()
{
    marked_ = askToday();
    refresh();
    if (items_.empty())
        return;
    // Items are in start order: the last one starting on or before the day.
    Recordset::Bookmark target = items_.front().bookmark;
    // Every item is scanned, and with items in start order the last match wins; if all of them
    // start after the day, the first item is chosen.
    for (const TimeLineItem& item : items_)
        if (!(marked_ < item.start))
            target = item.bookmark;
    chooseRecord(target);
}

bool TimeLine::chooseRecord(Recordset::Bookmark bookmark)
{
    // A disabled timeline does not move the record set, and it emits no busy signals.
    if (!recordset_ || !isEnabled())
        return false;
    Q_EMIT busyChanged(true);
    const bool moved = recordset_->setBookmark(bookmark);
    Q_EMIT busyChanged(false);
    // Repainted even when the move fails, since the current record decides which bar is
    // highlighted.
    update();
    if (moved)
        Q_EMIT recordChosen();
    return moved;
}

int TimeLine::laneHeight() const
{
    const int lanes = std::max(1, laneCount(items_));
    const QRect strip = stripRect();
    // Example: a 50-pixel strip with 3 lanes gives 46 / 3 = 15; with 10 lanes 4 is raised to 6, so
    // the bars can run past the strip.
    return std::clamp((strip.height() - 4) / lanes, kMinLaneHeight, kMaxLaneHeight);
}

QRect TimeLine::stripRect() const
{
    // A band at the bottom is kept for the axis and its labels; the strip takes the rest, less
    // 2-pixel margins.
    const int axisBand = fontMetrics().height() + 6;
    return QRect(4, 2, width() - 8, height() - axisBand - 2);
}

QRect TimeLine::barRect(Recordset::Bookmark bookmark) const
{
    const QRect strip = stripRect();
    const int lane = laneHeight();
    for (const TimeLineItem& item : items_) {
        if (item.bookmark != bookmark)
            continue;
        const int x1 = strip.left() + int(axis_.xOf(item.start, strip.width()));
        // The end is taken one day later so a bar covers its last day in full; even the narrowest
        // bar gets 3 pixels.
        const int x2 = strip.left() + int(axis_.xOf(item.end.addDays(1), strip.width()));
        return QRect(x1, strip.top() + 2 + item.lane * lane, std::max(3, x2 - x1), lane - 2);
    }
    return QRect();
}

Recordset::Bookmark TimeLine::bookmarkAt(const QPoint& pos) const
{
    // Short bars are widened a little so a one-day record can still be hit.
    for (const TimeLineItem& item : items_)
        if (barRect(item.bookmark).adjusted(-2, 0, 2, 0).contains(pos))
            return item.bookmark;
    // -1 means no bar is there; the callers test for it.
    return -1;
}

void TimeLine::setLabelColour(const QString& label, const QColor& colour)
{
    colours_.insert(label, colour);
    update();
}

QColor TimeLine::labelColour(const QString& label) const
{
    const auto known = colours_.constFind(label);
    if (known != colours_.constEnd())
        return *known;
    // The hue comes from the label's hash, so the same label gets the same colour each time it is
    // drawn.
    return QColor::fromHsv(int(qHash(label) % 360), 70, 235);
}

void TimeLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect strip = stripRect();
    const int axisTop = strip.bottom() + 2;
    const QFontMetrics fm = fontMetrics();

    // Axis: a tick at each month, the year at each January, month initials where they fit.
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(strip.left(), axisTop, strip.right(), axisTop);
    // Average width of a month at 30.4 days; a month name is drawn only where that width fits it,
    // while a year always is.
    const double perMonth = strip.width() * 30.4 / double(std::max(1L, axis_.days()));
    QDate month = axis_.first.toQDate();
    while (OADate::fromQDate(month) <= axis_.last) {
        const int x = strip.left() + int(axis_.xOf(OADate::fromQDate(month), strip.width()));
        const bool january = month.month() == 1;
        painter.setPen(pal.color(january ? QPalette::Dark : QPalette::Midlight));
        painter.drawLine(x, strip.top(), x, axisTop + (january ? 4 : 2));
        painter.setPen(pal.color(QPalette::Text));
        // The first tick and every January show the year; the other ticks show the short month
        // name.
        const QString label = january || month == axis_.first.toQDate() ? QString::number(month.year())
                                                                         : englishMonthName(month.month(), true);
        if (january || perMonth > fm.horizontalAdvance(label) + 6)
            painter.drawText(QPoint(x + 2, axisTop + fm.ascent() + 2), label);
        month = month.addMonths(1);
    }

    // Bars; the current record raised with a dark frame and a bold label.
    const Recordset::Bookmark current = recordset_ ? recordset_->bookmark() : -1;
    for (const TimeLineItem& item : items_) {
        const QRect bar = barRect(item.bookmark);
        const bool isCurrent = item.bookmark == current;
        QColor fill = labelColour(item.label);
        if (!isEnabled())
            fill = fill.lighter(130);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(bar);
        // The current record gets a 2-pixel highlight frame; any other bar gets a 1-pixel frame in
        // a darker shade of its fill.
        QPen frame(isCurrent ? pal.color(QPalette::Highlight) : fill.darker(140), isCurrent ? 2 : 1);
        if (item.openEnded)
            frame.setStyle(Qt::DashLine);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the frame's right and bottom edges fall inside the bar.
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        if (item.openEnded) {
            // Still running: an arrow past the bar's end.
            const int y = bar.center().y();
            // The arrow's half-height is 5 pixels at most, and less on short bars.
            const int h = std::min(5, bar.height() / 2);
            const QPolygon arrow({QPoint(bar.right() + 2, y - h), QPoint(bar.right() + 2 + h, y), QPoint(bar.right() + 2, y + h)});
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill.darker(140));
            painter.drawPolygon(arrow);
            painter.setBrush(Qt::NoBrush);
        }
        // The label is drawn only when it fits with 6 pixels to spare and the bar is nearly a text
        // line tall.
        if (bar.width() > fm.horizontalAdvance(item.label) + 6 && bar.height() >= fm.height() - 2) {
            QFont f = font();
            f.setBold(isCurrent);
            painter.setFont(f);
            painter.setPen(Qt::black);
            painter.drawText(bar.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, item.label);
            // Restores the widget font so a bold label does not carry over to the later text.
            painter.setFont(font());
        }
    }

    // Today.
    if (!marked_.isZero()) {
        const int x = strip.left() + int(axis_.xOf(marked_, strip.width()));
        painter.setPen(QPen(QColor(0xC0, 0, 0), 1, Qt::DashLine));
        painter.drawLine(x, strip.top(), x, axisTop);
    }

    // Where the record set stands, at the right end of the axis.
    const QString position = positionText();
    // Sized to the text plus 6 pixels and filled with the base colour, so it covers any ticks and
    // labels beneath it.
    const QRect positionBox(strip.right() - fm.horizontalAdvance(position) - 6, axisTop + 1,
                            fm.horizontalAdvance(position) + 6, fm.height() + 2);
    painter.fillRect(positionBox, pal.color(QPalette::Base));
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(positionBox, Qt::AlignCenter, position);
}

void TimeLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Recordset::Bookmark hit = bookmarkAt(event->position().toPoint());
    if (hit >= 0)
        chooseRecord(hit);
}

bool TimeLine::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Recordset::Bookmark hit = bookmarkAt(help->pos());
        for (const TimeLineItem& item : items_) {
            if (item.bookmark != hit)
                continue;
            const QString tip = item.label + QStringLiteral(": ") + formatShortDate(item.start) + QStringLiteral(" - ")
                + (item.openEnded ? QStringLiteral("open") : formatShortDate(item.end));
            // Passing the bar's rectangle hides the tip once the pointer leaves that bar.
            QToolTip::showText(help->globalPos(), tip, this, barRect(hit));
            return true;
        }
        // With no bar under the pointer, the tip is hidden; the event is marked ignored, but
        // returning true still keeps it from QWidget's handling.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

QSize TimeLine::minimumSizeHint() const
{
    return QSize(200, fontMetrics().height() + 6 + 2 * kMinLaneHeight + 8);
}

QSize TimeLine::sizeHint() const
{
    // The hint allows for one to three lanes at full height; with more, laneHeight shrinks each
    // lane to fit.
    const int lanes = std::clamp(laneCount(items_), 1, 3);
    return QSize(600, fontMetrics().height() + 6 + lanes * kMaxLaneHeight + 8);
}

} // namespace osp::ui
