/*
 * Turns the visible rows of a record set into dated bars on lanes that never overlap, and builds
 * the month-aligned date axis the bars are drawn against. layoutTimeLine reads values by row
 * index, sorts the items by start, then gives each item a lane. laneCount and timeLineAxis only
 * read that finished list. xOf maps a date onto a strip of a given width.
 */
#include "ui/kit/time_line_layout.h"

#include <algorithm>

namespace osp::ui {

std::vector<TimeLineItem> layoutTimeLine(const Recordset& rs, const QString& labelField, const QString& startField,
                                         const QString& endField, OADate openEndsAt)
{
    std::vector<TimeLineItem> items;
    const int label = rs.fieldIndex(labelField);
    const int start = rs.fieldIndex(startField);
    const int end = rs.fieldIndex(endField);
    // With no start field no row can be placed, so the list is empty. A missing label or end field
    // only blanks the labels or makes every row open-ended.
    if (start < 0)
        return items;
    for (int row = 0; row < rs.visibleRowCount(); ++row) {
        const Value startValue = rs.valueAt(row, start);
        if (startValue.isEmptyOrNull() || !startValue.isDateLike())
            continue;
        TimeLineItem item;
        item.bookmark = rs.bookmarkAt(row);
        item.start = startValue.toDate().dateOnly();
        const Value endValue = end >= 0 ? rs.valueAt(row, end) : Value();
        if (endValue.isEmptyOrNull() || !endValue.isDateLike()) {
            item.openEnded = true;
            // The max keeps end on or after start, so an open end earlier than the start gives a
            // one-day bar.
            item.end = std::max(item.start, openEndsAt.dateOnly());
        } else {
            item.end = std::max(item.start, endValue.toDate().dateOnly());
        }
        item.label = label >= 0 ? rs.valueAt(row, label).toString() : QString();
        items.push_back(item);
    }
    // A stable sort keeps rows with equal starts in row order, so the same data gets the same
    // lanes on every refresh.
    std::stable_sort(items.begin(), items.end(),
                     [](const TimeLineItem& a, const TimeLineItem& b) { return a.start < b.start; });

    // Each record takes the first lane whose last record ended before it starts.
    std::vector<OADate> laneEnds;
    for (TimeLineItem& item : items) {
        size_t lane = 0;
        // A lane is free only when its last end is strictly before this start. End is the bar's
        // last day, so a lane ending on the 5th cannot take a record starting on the 5th.
        while (lane < laneEnds.size() && !(laneEnds[lane] < item.start))
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.push_back(item.end);
        else
            laneEnds[lane] = item.end;
        item.lane = int(lane);
    }
    return items;
}

int laneCount(const std::vector<TimeLineItem>& items)
{
    int lanes = 0;
    for (const TimeLineItem& item : items)
        lanes = std::max(lanes, item.lane + 1);
    return lanes;
}

double TimeLineAxis::xOf(OADate date, double width) const
{
    // The max with 1 keeps the divisor positive when last is not after first.
    return width * double(date.dateOnly() - first) / double(std::max(1L, days()));
}

TimeLineAxis timeLineAxis(const std::vector<TimeLineItem>& items, OADate marked)
{
    // A zero marked date does not widen the axis; then only the items set it, and with no items it
    // falls back to today.
    OADate from = marked.isZero() ? OADate() : marked.dateOnly();
    OADate to = from;
    for (const TimeLineItem& item : items) {
        if (from.isZero() || item.start < from)
            from = item.start;
        if (to.isZero() || item.end > to)
            to = item.end;
    }
    if (from.isZero())
        from = to = OADate::today();
    // Whole months, with a month to spare on either side.
    const QDate first = from.toQDate().addMonths(-1);
    const QDate last = to.toQDate().addMonths(1);
    const QDate firstDay(first.year(), first.month(), 1);
    // The last day of the month after `to`. For example, items from 15 March to 2 April give an
    // axis of 1 February to 31 May.
    const QDate lastDay = QDate(last.year(), last.month(), 1).addDays(QDate(last.year(), last.month(), 1).daysInMonth() - 1);
    return {OADate::fromQDate(firstDay), OADate::fromQDate(lastDay)};
}

} // namespace osp::ui
