/*
 * Turns "HH:MM" window and task times into minutes of the day, builds the time rows for a zoom
 * level, and lays the day's tasks onto those rows cell by cell. The row list from dayViewRows is
 * the shared scale: layoutDayTasks, rowOfTime and splitMark all take a row as running from its
 * start to rowEndMinutes, so they must be given the same rows the grid shows. clickedTaskPosition
 * then reads back the cells layoutDayTasks produced, through the 1-based task positions stored in
 * them.
 */
#include "ui/kit/day_view_layout.h"

namespace osp::ui {

namespace {

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

int dayViewMinutes(const QString& hhmm)
{
    // Only the exact five-character form passes, so "7:30" or "07:30:00" give -1; "24:00" gives
    // 1440 and "24:05" fails.
    if (hhmm.size() != 5 || hhmm.at(2) != QLatin1Char(':'))
        return -1;
    const QString hours = hhmm.left(2);
    const QString minutes = hhmm.mid(3, 2);
    if (!allDigits(hours) || !allDigits(minutes))
        return -1;
    const int h = hours.toInt();
    const int m = minutes.toInt();
    if (m >= 60 || h > 24 || (h == 24 && m != 0))
        return -1;
    return h * 60 + m;
}

QString dayViewTimeText(int minutes)
{
    // Both parts are zero-padded, so 65 gives "01:05".
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool isValidTimeSpan(const QString& start, const QString& end)
{
    const int a = dayViewMinutes(start);
    const int b = dayViewMinutes(end);
    // Equal times fail, so a zero-length task or window is rejected.
    return a >= 0 && b >= 0 && a < b;
}

int zoomStepMinutes(int zoomLevel)
{
    switch (zoomLevel) {
    case 1: return 60;
    case 2: return 30;
    case 3: return 15;
    case 4: return 5;
    default: return 0;
    }
}

int nearestTimePoint(int minutes, TimeFilterType filter, Direction direction)
{
    // The filter's value is read as a zoom level, so both share one step table.
    const int step = zoomStepMinutes(int(filter));
    if (step == 0 || minutes < 0)
        return 0;
    const int hour = minutes / 60 * 60;
    const int mm = minutes % 60;
    // Example: 07:20 by quarter hours gives hour 420, mm 20, down 420 + 15 = 435, i.e. 07:15.
    const int down = hour + mm / step * step;
    if (direction == Direction::Down)
        return down;
    if (filter == TimeFilterType::NearestFiveMinutes)
        return down == minutes ? minutes : down + step;
    // By hours, halves and quarters a time past the hour goes to the mark after
    // the grain it lies in, even when it sits on a mark.
    return mm == 0 ? minutes : down + step;
}

std::vector<int> dayViewRows(const QString& dayStart, const QString& dayEnd, int zoomLevel)
{
    std::vector<int> rows;
    const int step = zoomStepMinutes(zoomLevel);
    if (step == 0 || !isValidTimeSpan(dayStart, dayEnd))
        return rows;
    const auto filter = TimeFilterType(zoomLevel);
    const int first = nearestTimePoint(dayViewMinutes(dayStart), filter, Direction::Down);
    const int last = nearestTimePoint(dayViewMinutes(dayEnd), filter, Direction::Up);
    // Example: for 07:20 to 17:10 at level 2 the first row is 07:00 (420) and the bound is 17:30
    // (1050), giving 21 rows from 07:00 to 17:00; the bound itself never starts a row.
    for (int t = first; t < last; t += step)
        rows.push_back(t);
    return rows;
}

int rowEndMinutes(const std::vector<int>& rows, int row)
{
    // The row must index into a non-empty list; the last row's end is its start plus 60 whatever
    // the step.
    if (row + 1 < int(rows.size()))
        return rows[std::size_t(row + 1)];
    return rows[std::size_t(row)] + 60;
}

int rowOfTime(const std::vector<int>& rows, int minutes)
{
    // Ranges are half-open, so a time on a row boundary belongs to the later row, and a time at or
    // past the last row's end gives -1.
    for (int i = 0; i < int(rows.size()); ++i)
        if (minutes >= rows[std::size_t(i)] && minutes < rowEndMinutes(rows, i))
            return i;
    return -1;
}

qint32 defaultTaskColour(TaskType type, bool reduceHours)
{
    switch (type) {
    case TaskType::SessionBreak: return reduceHours ? 0xC0FFFF : 0x80FFFF;
    case TaskType::SessionTask: return 0x80FFFF;
    case TaskType::DefaultBreak: return reduceHours ? 0xFFFFC0 : 0xFFFF80;
    case TaskType::DefaultTask: return 0xFFFF80;
    case TaskType::OverrideBreak: return reduceHours ? 0xC0FFC0 : 0x80FF80;
    case TaskType::OverrideTask: return 0x80FF80;
    }
    // Reached only for a type value outside the listed enumerators.
    return 0xFFFFFF;
}

qint32 taskColour(const clsDayTask& task)
{
    // A task's own Colour is used only when positive; 0 or negative falls back to the type's
    // default.
    return task.Colour() > 0 ? task.Colour() : defaultTaskColour(task.Type(), task.ReduceHours());
}

std::vector<DayViewCell> layoutDayTasks(const std::vector<int>& rows, const clsDayTasks& tasks)
{
    std::vector<DayViewCell> cells(rows.size());
    int position = 0;
    for (const DayTaskPtr& task : tasks) {
        // The position counts every task, including those skipped below, so it stays the task's
        // 1-based index for tasks.Item in clickedTaskPosition.
        ++position;
        if (!isValidTimeSpan(task->StartTime(), task->EndTime()))
            continue;
        const int a = dayViewMinutes(task->StartTime());
        const int b = dayViewMinutes(task->EndTime());
        for (int i = 0; i < int(rows.size()); ++i) {
            const int e = rows[std::size_t(i)];
            const int f = rowEndMinutes(rows, i);
            DayViewCell& cell = cells[std::size_t(i)];
            const bool startsHere = a >= e && a < f;
            if (startsHere) {
                // A further task starting in the same row only adds " | caption"; the marker stays
                // that of the first.
                if (!cell.text.isEmpty()) {
                    cell.text += QStringLiteral(" | ") + task->Caption();
                } else {
                    cell.marker = IsBreakTask(task->Type()) ? DayViewMarker::BreakStart : DayViewMarker::SessionStart;
                    cell.text = QStringLiteral("    ") + task->Caption();
                }
            }
            // Example with hour rows 09:00, 10:00, 11:00: a task 09:10 to 10:05 covers 09:00
            // (starts there) and 10:00 (605 > 600 and 550 < 600) but not 11:00; ending at 10:00
            // exactly it would not reach the 10:00 row.
            if (startsHere || (b > e && (a < e || b < f))) {
                // Each later covering task overwrites the colour, so the last-drawn one sets it.
                cell.colour = taskColour(*task);
                cell.tasks.push_back(position);
            }
        }
    }
    return cells;
}

int clickedTaskPosition(const std::vector<DayViewCell>& cells, const clsDayTasks& tasks, int row)
{
    if (row < 0 || row >= int(cells.size()))
        return 0;
    const std::vector<int>& covering = cells[std::size_t(row)].tasks;
    // Scans from the last-drawn task back, so a later session wins over an earlier one; a position
    // for which Item gives no task is passed over.
    for (auto it = covering.rbegin(); it != covering.rend(); ++it) {
        const DayTaskPtr task = tasks.Item(*it);
        if (task && !IsBreakTask(task->Type()))
            return *it;
    }
    // With no session found, the last-drawn position is returned.
    return covering.empty() ? 0 : covering.back();
}

SessionType sessionTypeOfTask(TaskType type)
{
    switch (type) {
    case TaskType::DefaultBreak:
    case TaskType::DefaultTask: return SessionType::DefaultDay;
    case TaskType::OverrideBreak:
    case TaskType::OverrideTask: return SessionType::OverrideSession;
    // SessionBreak, SessionTask and any other value land here.
    default: return SessionType::Session;
    }
}

SplitMark splitMark(const std::vector<int>& rows, int splitMinutes)
{
    SplitMark mark;
    // Zero or a negative split means none, so the row stays -1.
    if (splitMinutes <= 0)
        return mark;
    mark.row = rowOfTime(rows, splitMinutes);
    // Example: with quarter-hour rows a split at 12:00 lands on the 12:00 row's start; at 12:10 it
    // lies inside that row and onRowStart is false.
    mark.onRowStart = mark.row >= 0 && rows[std::size_t(mark.row)] == splitMinutes;
    return mark;
}

} // namespace osp::ui
