/*
 * Builds the DayPicture for one date from three tiers: the employee's override sessions, else the
 * pattern's ordinary sessions, else the pattern's day default. When none of these applies, it
 * returns the picture with only its caption and window. Each session and break becomes a Task with
 * a caption, and work and break minutes are summed along the way. clsShiftDayDefaults supplies the
 * day window and, in the last tier, the AM/PM split. At the end the totals become hour text, with
 * work shown net of breaks.
 */
#include "ui/person_working_pattern/day_picture.h"

#include "calendar/hours_text.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"
#include "ui/person_working_pattern/override_sessions.h"
#include "util/time_text.h"

#include <algorithm>

namespace osp::ui {
namespace {

int minutesOf(QString text) { return TimeTextToMinutes(text); }

// Minutes from start to end; "24:00" counts as the day's last minute and one
// more; a block over midnight wraps.
int spanMinutes(const QString& start, const QString& end)
{
    // Example: 22:00 to 06:00 gives 360 - 1320 = -960, which wraps to 480 minutes. Equal start and
    // end give 0, not a whole day.
    int minutes = minutesOf(end) - minutesOf(start);
    if (minutes < 0)
        minutes += 24 * 60;
    return minutes;
}

QString hoursText(int minutes)
{
    // A negative total, such as breaks larger than work, is shown as zero hours. HoursToText gets
    // decimal hours (90 minutes gives 1.5). When ReadTimeText accepts that text, its output
    // replaces it; otherwise the raw text is kept.
    const QString text = HoursToText(std::max(minutes, 0) / 60.0);
    QString read;
    return ReadTimeText(text, &read) ? read : text;
}

} // namespace

DayPicture buildDayPicture(ClsServerExe& server, qint32 masterId, qint32 patternId, const QDate& date)
{
    DayPicture p;
    // The picture is enabled from the start, so even the early return with nothing found gives an
    // enabled picture with the 00:00 to 24:00 window.
    p.enabled = true;
    p.dateCaption = date.toString(QStringLiteral("dd MMM yyyy"));
    const OADate day = OADate::fromQDate(date);

    clsShiftDayDefaults defaults(&server);
    // A patternId of 0 or below skips the lookup entirely, and a positive Ndx() is also required.
    // Empty start or end times keep the struct's 00:00 and 24:00.
    const bool hasDefaults = patternId > 0 && defaults.InitialiseDayDefaults(patternId) && defaults.Ndx() > 0;
    if (hasDefaults) {
        if (!defaults.DayStartTime().isEmpty())
            p.dayStart = defaults.DayStartTime();
        if (!defaults.DayEndTime().isEmpty())
            p.dayEnd = defaults.DayEndTime();
    }

    int work = 0;
    int breaks = 0;
    // Every break is drawn as a task, but only breaks flagged ReduceHours add their span to the
    // break total.
    auto addBreaks = [&](const clsSessionBreaks& list, TaskType type) {
        for (const SessionBreakPtr& b : list) {
            p.tasks.push_back({b->BreakStartTime(), b->BreakEndTime(),
                               b->BreakTypeName() + QStringLiteral(": ") + b->BreakStartTime() + QStringLiteral(" - ")
                                   + b->BreakEndTime(),
                               type, b->ReduceHours()});
            if (b->ReduceHours())
                breaks += spanMinutes(b->BreakStartTime(), b->BreakEndTime());
        }
    };

    ShiftSessionsPtr sessions = override_sessions::load(server, masterId, patternId, day);
    QString label = QStringLiteral("Override Session ");
    TaskType sessionType = TaskType::OverrideTask;
    TaskType breakType = TaskType::OverrideBreak;
    // An unreadable (null) override list and an empty one both fall back to the pattern's
    // sessions. A failed initialise is swapped for a fresh empty list, so the Count() test below
    // drops through to the day default.
    if (!sessions || sessions->Count() == 0) {
        sessions = std::make_shared<clsShiftSessions>(&server);
        if (patternId <= 0 || !sessions->InitialiseSessions(day, patternId, SessionType::Session))
            sessions = std::make_shared<clsShiftSessions>(&server);
        label = QStringLiteral("Work Session ");
        sessionType = TaskType::SessionTask;
        breakType = TaskType::SessionBreak;
    }
    QString split;
    if (sessions->Count() > 0) {
        int n = 0;
        for (const ShiftSessionPtr& s : *sessions) {
            ++n;
            // Sessions are numbered from 1 in list order, and the number goes into the caption.
            p.tasks.push_back({s->SessionStartTime(), s->SessionEndTime(),
                               label + QString::number(n) + QStringLiteral(": ") + s->SessionStartTime()
                                   + QStringLiteral(" - ") + s->SessionEndTime(),
                               sessionType, false});
            // Ticked override hours replace the session's span: a 09:00 to 17:00 session with 7.5
            // override hours counts 450 minutes, not 480.
            work += s->OverrideHoursChecked() ? HoursNumberToMinutes(s->OverrideHours())
                                              : spanMinutes(s->SessionStartTime(), s->SessionEndTime());
            if (s->OverrideBreakHoursChecked()) {
                breaks += HoursNumberToMinutes(s->OverrideAMBreakHours()) + HoursNumberToMinutes(s->OverridePMBreakHours());
                // The typed AM and PM break hours are added once. The breaks are still listed as
                // tasks, but the total is put back to this value so their spans are not counted
                // twice.
                const int before = breaks;
                addBreaks(*s->SessionBreaks(), breakType);
                breaks = before; // the typed break hours stand for the breaks
            } else {
                addBreaks(*s->SessionBreaks(), breakType);
            }
        }
        // With sessions present, the AM/PM split comes from the session list rather than from the
        // day default.
        split = sessions->AMPMSplit();
    } else if (hasDefaults) {
        p.tasks.push_back({defaults.DefaultStartTime(), defaults.DefaultEndTime(),
                           QStringLiteral("Default Session: ") + defaults.DefaultStartTime() + QStringLiteral(" - ")
                               + defaults.DefaultEndTime(),
                           TaskType::DefaultTask, false});
        // Same rule as for sessions: ticked override hours replace the default window's span.
        work = defaults.OverrideHoursChecked() ? HoursNumberToMinutes(defaults.OverrideHours())
                                               : spanMinutes(defaults.DefaultStartTime(), defaults.DefaultEndTime());
        if (defaults.OverrideBreakHoursChecked())
            breaks = HoursNumberToMinutes(defaults.OverrideAMBreakHours())
                + HoursNumberToMinutes(defaults.OverridePMBreakHours());
        else
            addBreaks(*defaults.DefaultBreaks(), TaskType::DefaultBreak);
        split = defaults.AMPMSplit();
    } else {
        // With neither sessions nor defaults, the picture stays enabled with no tasks and zero
        // totals.
        return p;
    }
    // An empty split reads as 0 minutes.
    p.splitMinutes = split.isEmpty() ? 0 : minutesOf(split);
    p.totalBreak = hoursText(breaks);
    // Example: 480 work minutes and 60 break minutes give hoursText(60) for breaks and
    // hoursText(420) for work.
    p.totalWork = hoursText(work - breaks);
    return p;
}

} // namespace osp::ui
