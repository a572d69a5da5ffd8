/*
 * Computes the working hours, as text, of a day's sessions or of a pattern's default day, within a
 * window taken from a start time, an end time and an AM/PM split. Clock times become seconds since
 * midnight. A session ending before it starts runs over midnight, and its end moves a day on.
 * Breaks that reduce hours are clipped to the counted span and subtracted, unless typed override
 * figures replace clock time.
 */
#include "calendar/session_hours.h"

#include "calendar/hours_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace osp {
namespace {

constexpr int kDay = 24 * 60 * 60;
constexpr int kLastSecond = kDay - 1; // "24:00" counts as 23:59:59

const QString kMidnight = QStringLiteral("24:00");

// Minute boundaries crossed from a to b (seconds), as a difference of clock
// minutes: 23:59:59 less 08:00 is 959.
int minutesBetween(int a, int b)
{
    // Floor division keeps negative seconds right: -1 second lies in minute -1, not 0.
    auto floorDiv = [](int v) { return v >= 0 ? v / 60 : -((-v + 59) / 60); };
    return floorDiv(b) - floorDiv(a);
}

// std::nearbyint in the default rounding mode sends ties to even: 5 minutes halves to 2, and 7
// minutes to 4.
int roundedHalf(int minutes) { return int(std::nearbyint(double(minutes) / 2.0)); }

// A block's own time: "24:00" as a start is the start of the day; an unreadable
// time counts as midnight.
int startSeconds(const QString& text)
{
    int s = 0;
    if (text == kMidnight || !ClockSeconds(text, &s))
        return 0;
    return s;
}

// A "24:00" end becomes 86399 and is flagged, so callers can add back the one minute it loses.
int endSeconds(const QString& text, bool* midnightEnd)
{
    *midnightEnd = text == kMidnight;
    if (*midnightEnd)
        return kLastSecond;
    int s = 0;
    if (!ClockSeconds(text, &s))
        return 0;
    return s;
}

struct Window {
    std::optional<int> start;
    std::optional<int> end;
    std::optional<int> split;
};

// With a split, AM ends the window at the split and PM starts it there, and a bound on the wrong
// side is dropped. Split 12:00 with start 13:00 for AM leaves no start and an end of 12:00.
Window windowOf(const QString& amPmSplit, const QString& startTime, const QString& endTime, AMorPM half)
{
    Window w;
    int s = 0;
    if (ClockSeconds(startTime, &s))
        w.start = s;
    if (ClockSeconds(endTime, &s))
        w.end = s;
    if (ClockSeconds(amPmSplit, &s)) {
        w.split = s;
        if (half == AMorPM::AM) {
            w.end = s;
            if (w.start && !(*w.start < s))
                w.start.reset();
        } else if (half == AMorPM::PM) {
            w.start = s;
            if (w.end && !(*w.end > s))
                w.end.reset();
        }
    }
    return w;
}

// Override break hours: the whole day takes both figures; a half takes the
// figure of the other half, as the product always has.
int overrideBreakMinutes(const HoursBlock& block, AMorPM half)
{
    switch (half) {
    case AMorPM::Both:
        return HoursNumberToMinutes(block.overrideAMBreakHours) + HoursNumberToMinutes(block.overridePMBreakHours);
    case AMorPM::AM:
        return HoursNumberToMinutes(block.overridePMBreakHours);
    case AMorPM::PM:
        return HoursNumberToMinutes(block.overrideAMBreakHours);
    }
    return 0;
}

// Minutes of the reducing breaks inside [spanStart, spanEnd]. For a block that
// runs over midnight (nightFrom >= 0 is its start) a break earlier than the
// block's start lies on the next day.
int clockBreakMinutes(const HoursBlock& block, int spanStart, int spanEnd, int nightFrom, bool midnightExtra)
{
    int total = 0;
    for (const HoursBreak& b : block.breaks) {
        if (!b.reduceHours)
            continue;
        int bs = startSeconds(b.start);
        bool endsAtMidnight = false;
        int be = endSeconds(b.end, &endsAtMidnight);
        // For a block from 22:00, a break from 01:00 to 01:30 becomes 90000 to 91800 seconds. That
        // lies inside a span ending at 108000 (06:00 next day), so it counts 30 minutes.
        if (nightFrom >= 0) {
            if (bs < nightFrom)
                bs += kDay;
            if (be < bs)
                be += kDay;
        }
        if (!(be > spanStart && bs < spanEnd))
            continue;
        const int cs = std::max(bs, spanStart);
        const int ce = std::min(be, spanEnd);
        total += minutesBetween(cs, ce);
        // A break ending at "24:00" and counted to its end gets back the minute lost to 23:59:59.
        if (midnightExtra && endsAtMidnight && ce == be)
            total += 1;
    }
    return total;
}

QString resultText(int minutes)
{
    if (minutes < 0)
        return QStringLiteral("00:00");
    return HoursToText(double(minutes) / 60.0);
}

} // namespace

bool ClockSeconds(const QString& text, int* seconds)
{
    // Takes one or two digits per part, with blanks around. Hour 24 is refused, which is why
    // callers handle "24:00" themselves. "8:5" gives 29100.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return false;
    *seconds = h * 3600 + mi * 60 + s;
    return true;
}

QString SessionsHours(const std::vector<HoursBlock>& sessions, const QString& amPmSplit, const QString& startTime,
                      const QString& endTime, AMorPM half)
{
    const Window w = windowOf(amPmSplit, startTime, endTime, half);
    // Matches only these exact texts; "12:00:00" does not.
    const bool splitAtNoonOrOne = amPmSplit == QLatin1String("12:00") || amPmSplit == QLatin1String("13:00");
    int work = 0;
    int breaks = 0;
    for (const HoursBlock& s : sessions) {
        const int rawStart = startSeconds(s.start);
        bool midnightEnd = false;
        const int rawEnd = endSeconds(s.end, &midnightEnd);
        const bool night = rawEnd < rawStart;

        // Hours inside the window only: a day session the window does not reach counts nothing.
        if (!night && ((w.start && rawEnd <= *w.start) || (w.end && rawStart >= *w.end)))
            continue;

        int effStart = rawStart;
        if (w.start && *w.start > rawStart && *w.start < rawEnd)
            effStart = *w.start;
        int effEnd = rawEnd;
        if (w.end && *w.end < rawEnd && *w.end > effStart)
            effEnd = *w.end;

        std::optional<int> split = w.split;
        int rawEndOnTimeline = rawEnd;
        // Only a night session gets here, and its end moves to the next day.
        if (effStart > effEnd) {
            effEnd += kDay;
            if (splitAtNoonOrOne) {
                // A night session is halved at its own midpoint.
                split = effStart + roundedHalf(minutesBetween(effStart, effEnd)) * 60;
                if (rawEnd < rawStart)
                    rawEndOnTimeline = rawEnd + kDay;
            }
        }

        int minutes = 0;
        // Clock time is used unless override hours are checked, and also when a positive override
        // meets a given start time.
        if (!s.overrideHoursChecked || (s.overrideHours > 0.0 && !startTime.isEmpty())) {
            minutes = minutesBetween(effStart, effEnd);
        } else {
            const int typed = HoursNumberToMinutes(s.overrideHours);
            // For AM, a typed figure is halved when the split comes before the session's end; for
            // PM, when the session starts before the split. Otherwise it counts whole.
            if (half == AMorPM::AM && split && *split < rawEndOnTimeline)
                minutes = roundedHalf(typed);
            else if (half == AMorPM::PM && split && rawStart < *split)
                minutes = roundedHalf(typed);
            else
                minutes = typed;
        }

        if (s.overrideBreakHoursChecked)
            breaks += overrideBreakMinutes(s, half);
        else
            breaks += clockBreakMinutes(s, effStart, effEnd, night ? rawStart : -1, true);

        work += minutes;
        // 08:00 to 24:00 counts 959 minutes; this adds the last one to make 16 hours.
        if (midnightEnd && effEnd == kLastSecond && half != AMorPM::AM && !s.overrideHoursChecked)
            work += 1;
    }
    // A negative total shows as "00:00".
    return resultText(work - breaks);
}

// The default day has no night handling and is never skipped. The window only narrows it, and a
// typed override is halved for either half.
QString DefaultDayHours(const HoursBlock& d, const QString& amPmSplit, const QString& startTime,
                        const QString& endTime, AMorPM half)
{
    const Window w = windowOf(amPmSplit, startTime, endTime, half);
    const int rawStart = startSeconds(d.start);
    bool midnightEnd = false;
    const int rawEnd = endSeconds(d.end, &midnightEnd);

    int effStart = rawStart;
    if (w.start && *w.start > rawStart)
        effStart = *w.start;
    int effEnd = rawEnd;
    if (w.end && *w.end < rawEnd)
        effEnd = *w.end;

    int minutes = 0;
    if (!d.overrideHoursChecked || (d.overrideHours > 0.0 && !startTime.isEmpty())) {
        minutes = minutesBetween(effStart, effEnd);
    } else {
        const int typed = HoursNumberToMinutes(d.overrideHours);
        minutes = half == AMorPM::Both ? typed : roundedHalf(typed);
    }

    // Breaks ending at "24:00" get no extra minute here.
    const int breaks = d.overrideBreakHoursChecked ? overrideBreakMinutes(d, half)
                                                   : clockBreakMinutes(d, effStart, effEnd, -1, false);
    if (midnightEnd && effEnd == kLastSecond && half != AMorPM::AM && !d.overrideHoursChecked)
        minutes += 1;
    return resultText(minutes - breaks);
}

} // namespace osp
