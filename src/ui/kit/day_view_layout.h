#pragma once

#include "calendar/day_tasks.h"
#include "calendar/session_types.h"

#include <QString>
#include <vector>

namespace osp::ui {

// The rules of the day view, in whole minutes of the day (00:00 = 0, 24:00 = 1440),
// free of widgets so that they can be tested alone.

// Minutes of an "HH:MM" time that passes the day view's check; -1 otherwise.
int dayViewMinutes(const QString& hhmm);
// "HH:MM" of minutes of the day (1440 gives "24:00").
QString dayViewTimeText(int minutes);
// Both times are "HH:MM" (hours up to 24, minutes below 60, "24:00" only as an
// end) and the start lies before the end.
bool isValidTimeSpan(const QString& start, const QString& end);

// Rows per hour is 1, 2, 4, 12 for zoom levels 1 to 4; 0 for any other level.
int zoomStepMinutes(int zoomLevel);

// A time rounded to the grain of the filter. Down: the last grain mark at or
// before it. Up: the time itself on a whole hour, otherwise the next mark after
// the grain it lies in (so 07:15 goes up to 07:30 by quarter hours); five minutes
// round up to the next multiple of five. An unknown filter gives 0.
int nearestTimePoint(int minutes, TimeFilterType filter, Direction direction);

// The start minute of each time row shown for the window at the zoom level: from
// the window start rounded down to the window end rounded up, one row per grain.
// Empty when the window fails the time check or the level is not 1 to 4.
std::vector<int> dayViewRows(const QString& dayStart, const QString& dayEnd, int zoomLevel);

// The end of a row's time range: the next row's start; one hour on for the last row.
int rowEndMinutes(const std::vector<int>& rows, int row);
// The row whose range holds the time; -1 when none does.
int rowOfTime(const std::vector<int>& rows, int minutes);

// The colour of a task whose own Colour is 0 or less, as a Windows value 0x00BBGGRR:
// a deducted break is paler than its session.
qint32 defaultTaskColour(TaskType type, bool reduceHours);
// The colour a task is drawn in.
qint32 taskColour(const clsDayTask& task);

// Which picture marks a task cell.
enum class DayViewMarker { None, BreakStart, SessionStart };

// What the task column shows in one time row after the tasks were drawn in order.
struct DayViewCell {
    QString text;                   // "    caption" of the first task starting here, " | caption" for each further one
    DayViewMarker marker = DayViewMarker::None;
    qint32 colour = -1;             // of the last task covering the row; -1 when none does
    std::vector<int> tasks;         // 1-based positions of the tasks covering the row, in drawing order
};

// Draws the tasks (those failing the time check are skipped) onto the rows. A task
// covers the row it starts in, and each row it runs into.
std::vector<DayViewCell> layoutDayTasks(const std::vector<int>& rows, const clsDayTasks& tasks);

// The task a click on a row means: the last-drawn session covering the row (a
// break inside a session stands for its session), else the last-drawn break; 0
// when the row is empty or outside the grid.
int clickedTaskPosition(const std::vector<DayViewCell>& cells, const clsDayTasks& tasks, int row);

// How the screens read a clicked task: pattern sessions and their breaks are
// Session, day defaults DefaultDay, overrides OverrideSession.
SessionType sessionTypeOfTask(TaskType type);

// The AM/PM split marker: the row holding the split, and whether the split falls
// exactly on the row's start. Row -1 when the split is 0 (none) or off the grid.
struct SplitMark {
    int row = -1;
    bool onRowStart = false;
};
SplitMark splitMark(const std::vector<int>& rows, int splitMinutes);

} // namespace osp::ui
