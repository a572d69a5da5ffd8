#pragma once

#include "calendar/day_tasks.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"

#include <QString>
#include <vector>

namespace osp::ui {

class DayView;

// One block for the day view.
struct DayTaskEntry {
    QString startTime;
    QString endTime;
    QString caption;
    TaskType type = TaskType::SessionTask;
    bool reduceHours = false;
};

// What the day view shows for one working date of a pattern: the date's
// sessions, or else the pattern's default session, with the split and totals.
struct DayViewContent {
    QString dayStartTime = QStringLiteral("00:00");
    QString dayEndTime = QStringLiteral("24:00");
    std::vector<DayTaskEntry> tasks;
    QString ampmSplit;                          // "HH:MM"; "" for none
    QString totalWorkHours = QStringLiteral("00:00"); // work less deducted breaks
    QString totalBreakHours = QStringLiteral("00:00");
};

// sessions: the date's sessions (may be empty); defaults: the pattern's day
// default, Ndx 0 when it has none.
DayViewContent patternDayContent(const clsShiftSessions& sessions, const clsShiftDayDefaults& defaults);

// Shows the content in the view: the window, the tasks, split and totals, redrawn.
void showDayContent(DayView& view, const DayViewContent& content);

} // namespace osp::ui
