/*
 * Builds what the day view shows for one date of a working pattern, then pushes it into a DayView.
 * patternDayContent uses the date's own sessions when there are any, and otherwise the pattern's
 * day default session. Each block becomes a caption task followed by its break tasks, and addBlock
 * adds up work and deductible break minutes. Those totals are turned into hours text.
 * showDayContent hands the content to the view in a fixed order: the window first, then tasks,
 * split and totals, and a refresh last.
 */
#include "ui/working_patterns/pattern_day_content.h"

#include "calendar/hours_text.h"
#include "ui/kit/day_view.h"
#include "ui/kit/day_view_layout.h"

#include <algorithm>

namespace osp::ui {
namespace {

// Minutes from start to end; "24:00" counts as the end of the day.
int spanMinutes(const QString& start, const QString& end)
{
    // A negative result from dayViewMinutes is taken as unreadable. Either negative, or an end
    // before the start, gives a span of 0 rather than a negative count. Example: minutes 540 and
    // 1020 give 480.
    const int a = dayViewMinutes(FormatTimeText(Value(start)));
    const int b = dayViewMinutes(FormatTimeText(Value(end)));
    return a < 0 || b < 0 || b < a ? 0 : b - a;
}

// Every stored time goes through FormatTimeText, so task times and captions share one format.
QString hhmm(const QString& stored) { return FormatTimeText(Value(stored)); }

// Minutes gathered across all blocks of the day. work is the gross figure, and breaks is the
// deductible part, subtracted only at the end.
struct Totals {
    int work = 0;
    int breaks = 0;
};

// Adds one block's work and breaks (and its break tasks) to the totals.
template <class Block>
void addBlock(const Block& block, const QString& start, const QString& end, const SessionBreaksPtr& breaks,
              TaskType breakType, Totals& totals, std::vector<DayTaskEntry>& tasks)
{
    // An hours override replaces the block's length outright, whatever its start and end times.
    totals.work += block.OverrideHoursChecked() ? HoursNumberToMinutes(block.OverrideHours()) : spanMinutes(start, end);
    // With break hours overridden, the AM and PM figures are the whole deduction. The early return
    // means no break tasks are listed for this block.
    if (block.OverrideBreakHoursChecked()) {
        totals.breaks += HoursNumberToMinutes(block.OverrideAMBreakHours()) +
                         HoursNumberToMinutes(block.OverridePMBreakHours());
        return;
    }
    for (const SessionBreakPtr& b : *breaks) {
        const QString s = hhmm(b->BreakStartTime());
        const QString e = hhmm(b->BreakEndTime());
        // Every break is listed, whether it deducts or not, and its reduceHours flag travels with
        // the task.
        tasks.push_back({s, e, b->BreakTypeName() + QStringLiteral(": ") + s + QStringLiteral(" - ") + e, breakType,
                         b->ReduceHours()});
        // Only breaks flagged to reduce hours count toward the deduction.
        if (b->ReduceHours())
            totals.breaks += spanMinutes(s, e);
    }
}

} // namespace

DayViewContent patternDayContent(const clsShiftSessions& sessions, const clsShiftDayDefaults& defaults)
{
    DayViewContent content;
    // A defaults record counts as present only when its Ndx is non-zero. Its day window applies
    // even when the date has sessions of its own, and an empty field keeps the 00:00 to 24:00
    // window.
    const bool hasDefaults = defaults.Ndx() != 0;
    if (hasDefaults) {
        if (!defaults.DayStartTime().isEmpty())
            content.dayStartTime = hhmm(defaults.DayStartTime());
        if (!defaults.DayEndTime().isEmpty())
            content.dayEndTime = hhmm(defaults.DayEndTime());
    }
    Totals totals;
    if (sessions.Count() > 0) {
        // Sessions are numbered from 1, in the order the collection gives them.
        int n = 0;
        for (const ShiftSessionPtr& s : sessions) {
            const QString start = hhmm(s->SessionStartTime());
            const QString end = hhmm(s->SessionEndTime());
            content.tasks.push_back({start, end,
                                     QStringLiteral("Work Session %1: ").arg(++n) + start + QStringLiteral(" - ") + end,
                                     TaskType::SessionTask, false});
            addBlock(*s, start, end, s->SessionBreaks(), TaskType::SessionBreak, totals, content.tasks);
        }
        // When sessions exist, the split comes from the sessions collection, not from the
        // defaults.
        content.ampmSplit = hhmm(sessions.AMPMSplit());
    } else if (hasDefaults) {
        const QString start = hhmm(defaults.DefaultStartTime());
        const QString end = hhmm(defaults.DefaultEndTime());
        content.tasks.push_back({start, end, QStringLiteral("Default Session: ") + start + QStringLiteral(" - ") + end,
                                 TaskType::DefaultTask, false});
        addBlock(defaults, start, end, defaults.DefaultBreaks(), TaskType::DefaultBreak, totals, content.tasks);
        content.ampmSplit = hhmm(defaults.AMPMSplit());
    } else {
        // With neither sessions nor defaults, both totals keep their initial text.
        return content;
    }
    content.totalBreakHours = HoursToText(double(totals.breaks) / 60.0);
    // Work is reduced by the deducted breaks and clamped at zero. Example: 480 work and 60 break
    // minutes give 420 minutes, so 7.0 hours of work and 1.0 hour of breaks.
    content.totalWorkHours = HoursToText(double(std::max(totals.work - totals.breaks, 0)) / 60.0);
    return content;
}

void showDayContent(DayView& view, const DayViewContent& content)
{
    view.initialiseDayView(content.dayStartTime, content.dayEndTime);
    for (const DayTaskEntry& t : content.tasks)
        view.addTask(t.startTime, t.endTime, t.caption, t.type, t.reduceHours);
    // No split gives 0, and an unreadable one (negative minutes) is clamped to 0 as well.
    view.setAMPMSplit(content.ampmSplit.isEmpty() ? 0 : std::max(dayViewMinutes(content.ampmSplit), 0));
    view.setTotalWorkHours(content.totalWorkHours);
    view.setTotalBreakHours(content.totalBreakHours);
    view.refresh();
}

} // namespace osp::ui
