/*
 * Paints a run of months as grids of day cells and lets the user pick days with mouse and
 * keyboard. YearCalendar holds all state: the shown year, first month, month count, named styles,
 * caption colours, marks per day keyed by Julian day, and the selection. The private
 * YearCalendarGrid child only passes paint, mouse, key and tool-tip events back to dateIn,
 * cellRect and paintMonths. Geometry is worked out from the grid's rectangle on each call, and
 * hit-testing and painting share monthRect, splitMonth and cellIn, so they agree cell for cell.
 */
#include "ui/kit/year_calendar.h"

#include "util/oadate.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace osp::ui {

// The painted months under the header; the calendar owns every rule.
class YearCalendarGrid : public QWidget {
public:
    explicit YearCalendarGrid(YearCalendar* calendar) : QWidget(calendar), calendar_(calendar)
    {
        setMouseTracking(false);
        // Strong focus lets the grid take focus by click or Tab, so arrow keys reach
        // keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        calendar_->paintMonths(painter, rect());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The pressed date is kept so that release can tell a click from a press that ended on
        // another day. A press outside any day cell does nothing. Any button emits dayPressed, but
        // only the left button selects.
        pressed_ = calendar_->dateIn(rect(), event->position().toPoint());
        if (!pressed_.isValid())
            return;
        if (event->button() == Qt::LeftButton)
            calendar_->setSelectedDate(pressed_);
        Q_EMIT calendar_->dayPressed(pressed_);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QDate date = calendar_->dateIn(rect(), event->position().toPoint());
        // A click needs the left button and a release on the same day as the press. Pressing 3
        // March and releasing on 4 March emits nothing.
        if (event->button() == Qt::LeftButton && date.isValid() && date == pressed_)
            Q_EMIT calendar_->dayClicked(date);
        pressed_ = QDate();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QDate date = calendar_->dateIn(rect(), event->position().toPoint());
        if (event->button() == Qt::LeftButton && date.isValid())
            Q_EMIT calendar_->dayDoubleClicked(date);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Arrow keys step from the selection, or from the first day shown when nothing is
        // selected. So Right with no selection selects the second day shown.
        const QDate from = calendar_->selectedDate().isValid() ? calendar_->selectedDate() : calendar_->span().firstDay();
        int step = 0;
        switch (event->key()) {
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Right: step = 1; break;
        case Qt::Key_Up: step = -7; break;
        case Qt::Key_Down: step = 7; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Return, Enter and Space emit dayClicked for the selection, as a click would; with no
            // selection they do nothing.
            if (calendar_->selectedDate().isValid())
                Q_EMIT calendar_->dayClicked(calendar_->selectedDate());
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        // A step past the span's edge makes setSelectedDate turn to the year that shows the new
        // day.
        calendar_->setSelectedDate(from.addDays(step));
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QDate date = calendar_->dateIn(rect(), help->pos());
            const QString tip = date.isValid() ? calendar_->dayToolTip(date) : QString();
            // A day without a tool tip hides any tip already shown.
            if (tip.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                // Passing the cell's rectangle keeps the tip up only while the pointer stays
                // inside that day.
                QToolTip::showText(help->globalPos(), tip, this, calendar_->cellRect(rect(), date));
            }
            // Both branches return true, so the base class never handles tool-tip events for the
            // grid.
            return true;
        }
        return QWidget::event(event);
    }

private:
    YearCalendar* calendar_;
    QDate pressed_;
};

namespace {

// A day's key is one integer that does not depend on the year shown, so marks survive year
// changes. markedDays turns the key back into a date.
qint64 keyOf(const QDate& date) { return date.toJulianDay(); }

// Pixels between month blocks and around the outer edge.
constexpr int kMonthGap = 8;

} // namespace

YearCalendar::YearCalendar(QWidget* parent) : QWidget(parent), year_(QDate::currentDate().year())
{
    previous_ = new QToolButton(this);
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setToolTip(QStringLiteral("Previous year"));
    previous_->setAutoRaise(true);
    next_ = new QToolButton(this);
    next_->setArrowType(Qt::RightArrow);
    next_->setToolTip(QStringLiteral("Next year"));
    next_->setAutoRaise(true);
    yearLabel_ = new QLabel(this);
    QFont bold = yearLabel_->font();
    bold.setBold(true);
    yearLabel_->setFont(bold);
    yearLabel_->setAlignment(Qt::AlignCenter);
    // At least the width of four digits plus 24 pixels.
    yearLabel_->setMinimumWidth(yearLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 24);
    captionLabel_ = new QLabel(this);
    captionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_ = new YearCalendarGrid(this);
    // Giving the calendar focus passes it to the grid, which handles the keys.
    setFocusProxy(grid_);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(previous_);
    header->addWidget(yearLabel_);
    header->addWidget(next_);
    header->addSpacing(12);
    header->addWidget(captionLabel_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(grid_, 1);

    connect(previous_, &QToolButton::clicked, this, [this] { setYear(year_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { setYear(year_ + 1); });
    updateHeader();
}

void YearCalendar::setYear(int year)
{
    // The year is clamped to 100..9999. Setting the same year again redraws nothing and emits
    // nothing.
    year = std::clamp(year, 100, 9999);
    if (year == year_)
        return;
    year_ = year;
    updateHeader();
    grid_->update();
    Q_EMIT yearChanged(year_);
}

void YearCalendar::setFirstMonth(int month)
{
    // Any value outside 1..12 falls back to January.
    firstMonth_ = month >= 1 && month <= 12 ? month : 1;
    updateHeader();
    grid_->update();
}

void YearCalendar::setMonthCount(int count)
{
    // Clamped to 1..24. updateGeometry is needed because the size hints depend on the rows and
    // columns.
    monthCount_ = std::clamp(count, 1, 24);
    updateHeader();
    updateGeometry();
    grid_->update();
}

void YearCalendar::setCaption(const QString& caption)
{
    caption_ = caption;
    captionLabel_->setText(caption);
}

void YearCalendar::updateHeader()
{
    const CalendarSpan shown = span();
    const QDate first = shown.firstDay();
    const QDate last = shown.lastDay();
    // A span of January to December in one year shows only the year. Otherwise the label names the
    // first and last months with their years, e.g. first month 7 and 12 months from 2024 span July
    // 2024 to June 2025.
    if (first.year() == last.year() && first.month() == 1 && last.month() == 12)
        yearLabel_->setText(QString::number(year_));
    else
        yearLabel_->setText(englishMonthName(first.month(), true) + QLatin1Char(' ') + QString::number(first.year())
                            + QStringLiteral(" \u2013 ") + englishMonthName(last.month(), true) + QLatin1Char(' ')
                            + QString::number(last.year()));
}

void YearCalendar::defineStyle(const QString& name, const DayStyle& style)
{
    styles_.insert(name, style);
    grid_->update();
}

void YearCalendar::defineCaptionStyle(const QString& name, const QColor& textColor)
{
    captionStyles_.insert(name, textColor);
    grid_->update();
}

// operator[] creates an empty mark for a new day. Each setter then calls dropIfEmpty, which
// removes the entry again when all four fields are empty, so markedDays lists only days that carry
// something. Clearing the only caption of a day removes the day's entry.
YearCalendar::DayMark& YearCalendar::markFor(const QDate& date) { return marks_[keyOf(date)]; }

void YearCalendar::dropIfEmpty(const QDate& date)
{
    const auto it = marks_.find(keyOf(date));
    if (it != marks_.end() && it->isEmpty())
        marks_.erase(it);
    grid_->update();
}

void YearCalendar::setDayStyle(const QDate& date, const QString& styleName)
{
    if (!date.isValid())
        return;
    markFor(date).style = styleName;
    dropIfEmpty(date);
}

// A day with no entry reads as a default DayMark, so every getter returns an empty string.
QString YearCalendar::dayStyle(const QDate& date) const { return marks_.value(keyOf(date)).style; }

void YearCalendar::setDayCaptionStyle(const QDate& date, const QString& captionStyleName)
{
    if (!date.isValid())
        return;
    markFor(date).captionStyle = captionStyleName;
    dropIfEmpty(date);
}

QString YearCalendar::dayCaptionStyle(const QDate& date) const { return marks_.value(keyOf(date)).captionStyle; }

void YearCalendar::setDayCaption(const QDate& date, const QString& caption)
{
    if (!date.isValid())
        return;
    markFor(date).caption = caption;
    dropIfEmpty(date);
}

QString YearCalendar::dayCaption(const QDate& date) const { return marks_.value(keyOf(date)).caption; }

void YearCalendar::setDayToolTip(const QDate& date, const QString& toolTip)
{
    if (!date.isValid())
        return;
    markFor(date).toolTip = toolTip;
    dropIfEmpty(date);
}

QString YearCalendar::dayToolTip(const QDate& date) const { return marks_.value(keyOf(date)).toolTip; }

QString YearCalendar::displayText(const QDate& date) const
{
    // Order of precedence: the day's own caption, then the caption of its style (when the style is
    // defined), then the day number.
    const DayMark mark = marks_.value(keyOf(date));
    if (!mark.caption.isEmpty())
        return mark.caption;
    const auto style = styles_.constFind(mark.style);
    if (style != styles_.constEnd() && !style->caption.isEmpty())
        return style->caption;
    return QString::number(date.day());
}

void YearCalendar::clearDay(const QDate& date)
{
    marks_.remove(keyOf(date));
    grid_->update();
}

void YearCalendar::clearAllDays()
{
    marks_.clear();
    grid_->update();
}

QList<QDate> YearCalendar::markedDays() const
{
    QList<QDate> days;
    for (auto it = marks_.constBegin(); it != marks_.constEnd(); ++it)
        days << QDate::fromJulianDay(it.key());
    // QHash iteration order is arbitrary, so the days are sorted to give date order.
    std::sort(days.begin(), days.end());
    return days;
}

void YearCalendar::setSelectedDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // The year moves before the equality test, so selecting the already selected day while another
    // year is shown still turns back to it.
    if (!span().contains(date))
        setYear(CalendarSpan::yearShowing(date, firstMonth_));
    // No selectionChanged when the day is already selected.
    if (date == selected_)
        return;
    selected_ = date;
    grid_->update();
    Q_EMIT selectionChanged(selected_);
}

void YearCalendar::clearSelection()
{
    // Emits no selectionChanged.
    selected_ = QDate();
    grid_->update();
}

int YearCalendar::columns() const
{
    // Twelve or more months use 4 columns when the count divides by 4, otherwise 6: 12 gives 4x3,
    // 18 gives 6x3, 24 gives 4x6. Below twelve, 1 to 6 months use up to 3 columns and 7 to 11 use
    // 4, so 5 months give 3 columns on 2 rows.
    if (monthCount_ >= 12)
        return monthCount_ % 4 == 0 ? 4 : 6;
    return std::min(monthCount_, monthCount_ > 6 ? 4 : 3);
}

QRect YearCalendar::monthRect(const QRect& area, int index) const
{
    const int cols = columns();
    // Rounds up, so a part-filled last row still counts.
    const int rows = (monthCount_ + cols - 1) / cols;
    // The gaps between and around the blocks are taken off, and the rest is split evenly. With a
    // width of 700 and 4 columns each month is (700 - 40) / 4 = 165. Any remainder from the
    // integer division is left at the right and bottom.
    const int width = (area.width() - kMonthGap * (cols + 1)) / cols;
    const int height = (area.height() - kMonthGap * (rows + 1)) / rows;
    const int col = index % cols;
    const int row = index / cols;
    return QRect(area.left() + kMonthGap + col * (width + kMonthGap), area.top() + kMonthGap + row * (height + kMonthGap),
                 width, height);
}

namespace {

// Rows of a month block: title, weekday initials, six weeks.
struct MonthBlock {
    QRect title;
    QRect weekdays;
    QRect days;
};

MonthBlock splitMonth(const QRect& month)
{
    // The title and weekday bands are each an eighth of the block's height but at least 12 pixels.
    // The rest holds the six week rows.
    const int band = std::max(12, month.height() / 8);
    return {QRect(month.left(), month.top(), month.width(), band),
            QRect(month.left(), month.top() + band, month.width(), band),
            QRect(month.left(), month.top() + 2 * band, month.width(), month.height() - 2 * band)};
}

QRect cellIn(const QRect& days, const QPoint& cell)
{
    // Cell sizes stay fractional and both edges are rounded, so neighbouring cells meet with no
    // gap or overlap. At width 100, w is about 14.29: column 1 runs from 14 to 28, and column 2
    // starts at 29.
    const double w = days.width() / 7.0;
    const double h = days.height() / 6.0;
    const int left = days.left() + int(std::lround(cell.x() * w));
    const int top = days.top() + int(std::lround(cell.y() * h));
    const int right = days.left() + int(std::lround((cell.x() + 1) * w));
    const int bottom = days.top() + int(std::lround((cell.y() + 1) * h));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QRect YearCalendar::cellRect(const QRect& area, const QDate& date) const
{
    // A negative index means a date outside the shown months, which gives an empty rectangle.
    const int index = span().indexOf(date);
    if (index < 0)
        return QRect();
    return cellIn(splitMonth(monthRect(area, index)).days, monthGridCell(date));
}

QDate YearCalendar::dateIn(const QRect& area, const QPoint& pos) const
{
    // Finds the month block under the point, then tests each day's cell. A point on an empty cell
    // before the 1st or after the month's last day gives an invalid date, and so does a point
    // outside every block.
    for (int index = 0; index < monthCount_; ++index) {
        const MonthBlock block = splitMonth(monthRect(area, index));
        if (!block.days.contains(pos))
            continue;
        const CalendarMonth month = span().monthAt(index);
        const QDate first(month.year, month.month, 1);
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const QDate date = first.addDays(day);
            if (cellIn(block.days, monthGridCell(date)).contains(pos))
                return date;
        }
        return QDate();
    }
    return QDate();
}

QDate YearCalendar::dateAt(const QPoint& pos) const
{
    // The geometry is computed in grid coordinates, so the point is mapped from the calendar into
    // the grid.
    return dateIn(grid_->rect(), grid_->mapFrom(this, pos));
}

QRect YearCalendar::dayRect(const QDate& date) const
{
    const QRect cell = cellRect(grid_->rect(), date);
    // The cell is shifted by the grid's position back into the calendar's coordinates. Dates not
    // shown stay an empty rectangle.
    return cell.isNull() ? QRect() : cell.translated(grid_->pos());
}

void YearCalendar::paintMonths(QPainter& painter, const QRect& area) const
{
    // Weekday initials from Monday to Sunday.
    static const char* const initials[] = {"M", "T", "W", "T", "F", "S", "S"};
    const QPalette& pal = palette();
    const QFont baseFont = painter.font();
    QFont titleFont = baseFont;
    titleFont.setBold(true);
    QFont smallFont = baseFont;

    for (int index = 0; index < monthCount_; ++index) {
        const QRect month = monthRect(area, index);
        const MonthBlock block = splitMonth(month);
        const CalendarMonth shown = span().monthAt(index);

        painter.setPen(Qt::NoPen);
        painter.setBrush(pal.color(QPalette::Button));
        painter.drawRect(block.title);
        painter.setFont(titleFont);
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawText(block.title, Qt::AlignCenter,
                         englishMonthName(shown.month, false) + QLatin1Char(' ') + QString::number(shown.year));

        painter.setFont(smallFont);
        painter.setPen(pal.color(QPalette::PlaceholderText));
        for (int col = 0; col < 7; ++col) {
            // The weekday band is passed six times as tall, so cellIn's row height equals the
            // band's height and row 0 fills it exactly.
            const QRect cell = cellIn(QRect(block.weekdays.left(), block.weekdays.top(), block.weekdays.width(),
                                            block.weekdays.height() * 6),
                                      QPoint(col, 0));
            painter.drawText(cell, Qt::AlignCenter, QString::fromLatin1(initials[col]));
        }

        const QDate first(shown.year, shown.month, 1);
        for (int day = 0; day < first.daysInMonth(); ++day) {
            const QDate date = first.addDays(day);
            const QRect cell = cellIn(block.days, monthGridCell(date));
            const DayMark mark = marks_.value(keyOf(date));
            const auto style = styles_.constFind(mark.style);
            // A style name that was never defined counts as unstyled and draws plainly.
            const bool styled = style != styles_.constEnd();

            QColor back = styled && style->backColor.isValid() ? style->backColor : QColor();
            // A valid style colour wins over the palette. A defined caption style then overrides
            // the text colour.
            QColor fore = styled && style->foreColor.isValid() ? style->foreColor : pal.color(QPalette::Text);
            const auto captionColour = captionStyles_.constFind(mark.captionStyle);
            if (captionColour != captionStyles_.constEnd())
                fore = *captionColour;
            // Saturdays and Sundays (dayOfWeek 6 and 7) without a style get the alternate base
            // colour; styled weekend days keep their style's back colour.
            if (date.dayOfWeek() >= 6 && !styled)
                back = pal.color(QPalette::AlternateBase);
            if (back.isValid())
                painter.fillRect(cell.adjusted(1, 1, 0, 0), back);

            QFont dayFont = smallFont;
            dayFont.setBold(styled && style->bold);
            painter.setFont(dayFont);
            painter.setPen(fore);
            painter.drawText(cell, Qt::AlignCenter, displayText(date));

            if (date == selected_) {
                // A frame, so the day's own colours stay visible under the selection.
                QPen frame(pal.color(QPalette::Highlight), 2);
                painter.setPen(frame);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        }
        // The month outline is drawn after the days, so it lies over any filled cells.
        painter.setPen(pal.color(QPalette::Mid));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(month.adjusted(0, 0, -1, -1));
    }
    // The days set their own fonts, so the caller's font is put back on the painter.
    painter.setFont(baseFont);
}

void YearCalendar::paintCalendar(QPainter& painter, const QRect& target) const
{
    painter.save();
    // The header band is the font height plus 8 pixels, and the months fill the rest. It reuses
    // the year label's text, so printed and on-screen headers match.
    const int band = painter.fontMetrics().height() + 8;
    const QRect head(target.left(), target.top(), target.width(), band);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(head.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, yearLabel_->text());
    painter.drawText(head.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, caption_);
    painter.restore();
    // Each part is wrapped in save and restore, so pen, brush and font changes stay out of the
    // caller's painter.
    painter.save();
    paintMonths(painter, target.adjusted(0, band, 0, 0));
    painter.restore();
}

QSize YearCalendar::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // A cell fits the text "30 *" plus 6 pixels and is the font's height plus 4. A month is 7
    // cells wide and 8 rows high: title, weekdays and six weeks.
    const int cellW = fm.horizontalAdvance(QStringLiteral("30 *")) + 6;
    const int cellH = fm.height() + 4;
    const int cols = columns();
    const int rows = (monthCount_ + cols - 1) / cols;
    const int monthW = cellW * 7;
    const int monthH = cellH * 8;
    // The first layout item is the header row. Without a layout, the font's height plus 12 stands
    // in for it.
    const int header = layout() ? layout()->itemAt(0)->sizeHint().height() : fm.height() + 12;
    return QSize(cols * monthW + (cols + 1) * kMonthGap, rows * monthH + (rows + 1) * kMonthGap + header);
}

// Adds 40 by 30 pixels of room over the minimum.
QSize YearCalendar::sizeHint() const { return minimumSizeHint() + QSize(40, 30); }

} // namespace osp::ui
