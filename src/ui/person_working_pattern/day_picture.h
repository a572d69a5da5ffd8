#pragma once

#include "calendar/day_tasks.h"

#include <QDate>
#include <QString>
#include <vector>

namespace osp {
class ClsServerExe;
}

namespace osp::ui {

// What the day view shows for a date.
struct DayPicture {
    struct Task {
        QString start, end, caption;
        TaskType type;
        bool reduceHours = false;
    };
    bool enabled = false;
    QString disabledCaption;
    QString dateCaption;
    QString dayStart = QStringLiteral("00:00");
    QString dayEnd = QStringLiteral("24:00");
    int splitMinutes = 0;
    QString totalWork = QStringLiteral("00:00");
    QString totalBreak = QStringLiteral("00:00");
    std::vector<Task> tasks;
};

// The day view of a working date of the employee: his override sessions of the
// date, else the pattern's sessions, else the pattern's day default (the window
// and split from the day default; "00:00" to "24:00" without one). Work and
// break totals use typed hours where they are ticked. Read through server.
DayPicture buildDayPicture(ClsServerExe& server, qint32 masterId, qint32 patternId, const QDate& date);

} // namespace osp::ui
