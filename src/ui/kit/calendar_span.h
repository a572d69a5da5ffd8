#pragma once

#include <QDate>
#include <QPoint>

namespace osp::ui {

struct CalendarMonth {
    int year = 0;
    int month = 0; // 1..12
    friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// The run of months a year calendar shows: `monthCount` months from `firstMonth`
// of `year` on, running into the next year when the first month is not January.
class CalendarSpan {
public:
    CalendarSpan(int year, int firstMonth, int monthCount);

    int year() const { return year_; }
    int firstMonth() const { return firstMonth_; }
    int monthCount() const { return monthCount_; }

    CalendarMonth monthAt(int index) const;
    // The index of the month holding the date; -1 when the span does not show it.
    int indexOf(const QDate& date) const;
    bool contains(const QDate& date) const { return indexOf(date) >= 0; }
    QDate firstDay() const;
    QDate lastDay() const;

    // The year a span with this first month starts in to show the date
    // (the date's month falls before the first month: the year before).
    static int yearShowing(const QDate& date, int firstMonth);

private:
    int year_;
    int firstMonth_;
    int monthCount_;
};

// Where a day sits in its month's grid: x the weekday column (Monday 0 ... Sunday 6),
// y the week row (0..5).
QPoint monthGridCell(const QDate& date);

} // namespace osp::ui
