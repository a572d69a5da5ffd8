/*
 * Month arithmetic for a year calendar: a span maps an index to a year and month and back, and
 * monthGridCell places a day in a Monday-first week grid.
 */
#include "ui/kit/calendar_span.h"

#include <algorithm>

namespace osp::ui {

CalendarSpan::CalendarSpan(int year, int firstMonth, int monthCount)
    : year_(year), firstMonth_(std::clamp(firstMonth, 1, 12)), monthCount_(std::max(1, monthCount))
{
}

CalendarMonth CalendarSpan::monthAt(int index) const
{
    // Counts zero-based months from January of year_; e.g. first month 11 and index 3 give 13, so
    // year_ + 1 and month 2.
    const int zeroBased = firstMonth_ - 1 + index;
    return {year_ + zeroBased / 12, zeroBased % 12 + 1};
}

int CalendarSpan::indexOf(const QDate& date) const
{
    if (!date.isValid())
        return -1;
    // Whole months from the span's first month; e.g. first month 11 and March of the next year
    // give 12 + (3 - 11) = 4.
    const int index = (date.year() - year_) * 12 + (date.month() - firstMonth_);
    return index >= 0 && index < monthCount_ ? index : -1;
}

QDate CalendarSpan::firstDay() const { return QDate(year_, firstMonth_, 1); }

QDate CalendarSpan::lastDay() const
{
    const CalendarMonth last = monthAt(monthCount_ - 1);
    const QDate first(last.year, last.month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

int CalendarSpan::yearShowing(const QDate& date, int firstMonth)
{
    firstMonth = std::clamp(firstMonth, 1, 12);
    return date.month() >= firstMonth ? date.year() : date.year() - 1;
}

QPoint monthGridCell(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    const int lead = first.dayOfWeek() - 1; // Monday-first columns
    // Example: a month starting on a Wednesday has lead 2, so day 10 is slot 11, column 4, row 1.
    const int slot = lead + date.day() - 1;
    return {slot % 7, slot / 7};
}

} // namespace osp::ui
