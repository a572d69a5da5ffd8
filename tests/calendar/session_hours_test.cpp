/*
 * Table-driven checks of the HH:MM string that clsShiftSessions::GetHours and
 * clsShiftDayDefaults::GetHours return for a day. Each HoursCase describes either the sessions or
 * the single default day as plain text specs. sessionsOf, or the loop in the second test, turns
 * those specs into real objects through the same setters, and applyOverrides supplies the
 * typed-hours part for both types. label names a failing row, and the last test checks how the day
 * defaults hold 00:00 and 24:00.
 */
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace osp {
namespace {

// One clock break inside a block. reduce defaults to true, so a break stays in the worked hours
// only when a case sets it to false.
struct BreakSpec {
    const char* start;
    const char* end;
    bool reduce = true;
};

// One session, or one default day, given by clock times plus the typed figures that applyOverrides
// copies. The defaults leave both override switches off, so clock times and clock breaks decide
// the hours.
struct BlockSpec {
    const char* start;
    const char* end;
    std::vector<BreakSpec> breaks = {};
    // The typed hours and typed break figures below are read as hours.minutes, so 7.30 means seven
    // hours thirty. They count only when their switch is on.
    bool overrideHoursChecked = false;
    double overrideHours = 0.0;
    bool overrideBreaksChecked = false;
    double amBreak = 0.0;
    double pmBreak = 0.0;
};

// One row of the table: the blocks, the AM/PM split time, and an optional start/end window, where
// empty means the whole session. It also gives which half to total and the expected HH:MM string.
struct HoursCase {
    const char* what;
    std::vector<BlockSpec> blocks;
    const char* split;
    const char* startTime;
    const char* endTime;
    AMorPM half;
    const char* expected;
};

// Serves both clsShiftSession and clsShiftDayDefaults, because it calls only setters that the two
// types share by name.
template <typename Target>
void applyOverrides(Target& t, const BlockSpec& spec)
{
    t.setOverrideHoursChecked(spec.overrideHoursChecked);
    t.setOverrideHours(spec.overrideHours);
    t.setOverrideBreakHoursChecked(spec.overrideBreaksChecked);
    t.setOverrideAMBreakHours(spec.amBreak);
    t.setOverridePMBreakHours(spec.pmBreak);
}

// The split is set on the collection before any session is added. Each session then gets its
// times, typed overrides and breaks before it joins the collection.
std::unique_ptr<clsShiftSessions> sessionsOf(const HoursCase& c)
{
    auto sessions = std::make_unique<clsShiftSessions>();
    sessions->setAMPMSplit(QString::fromLatin1(c.split));
    for (const BlockSpec& spec : c.blocks) {
        auto s = std::make_shared<clsShiftSession>();
        s->setSessionStartTime(QString::fromLatin1(spec.start));
        s->setSessionEndTime(QString::fromLatin1(spec.end));
        applyOverrides(*s, spec);
        // Every break goes in under the same ID Value(1) and 0, so only the times and the reduce
        // flag differ between cases.
        for (const BreakSpec& b : spec.breaks)
            s->AddBreakByID(Value(1), QString::fromLatin1(b.start), QString::fromLatin1(b.end), 0, b.reduce);
        sessions->Add(s);
    }
    return sessions;
}

// Indexes the names by the enum's integer value, so the text matches only while Both, AM and PM
// are 0, 1 and 2.
std::string label(const HoursCase& c)
{
    static const char* halves[] = {"Both", "AM", "PM"};
    return std::string(c.what) + " [" + halves[int(c.half)] + "]";
}

TEST(SessionsGetHours, TotalsSessionsInsideTheWindow)
{
    // 8:30 of clock time with no breaks. A 10:00 to 12:00 window gives 02:00, and a 15:00 start
    // with no end runs to 17:30, giving 02:30.
    const BlockSpec nineToHalfFive{"09:00", "17:30"};
    // 09:00 to 17:30 is 8:30, less the 30-minute reducing lunch, giving 08:00. With the split at
    // 13:00, the AM half is 09:00 to 13:00 less lunch (03:30) and the PM half is 13:00 to 17:30
    // (04:30).
    const BlockSpec lunchReduces{"09:00", "17:30", {{"12:00", "12:30", true}}};
    // A lunch that does not reduce leaves the full 08:30.
    const BlockSpec lunchKept{"09:00", "17:30", {{"12:00", "12:30", false}}};
    // An end of 24:00 is the end of the day, so 16:00 to 24:00 totals 08:00. All of it lies after
    // a 13:00 split, so PM gives 08:00 and AM gives 00:00. A reducing break from 23:30 to 24:00
    // leaves 07:30.
    const BlockSpec toMidnight{"16:00", "24:00"};
    // The session crosses midnight: 22:00 to 06:00 is 8:00. A break from 02:00 to 02:30 leaves
    // 07:30, and a break from 23:30 to 00:30 counts a full hour, leaving 07:00.
    const BlockSpec night{"22:00", "06:00"};
    // With typed hours, a night session halves at its own midpoint, not at the split. So AM with a
    // 13:00 split and PM with a 12:00 split both give 04:00.
    const BlockSpec nightTyped{"22:00", "06:00", {}, true, 8.00};
    // 7.30 reads as 07:30, and each half takes 03:45. A 10:00 to 12:00 window replaces typed hours
    // with clock time (02:00), yet typed 0.0 stays 00:00 under the same window.
    const BlockSpec typed730{"09:00", "17:30", {}, true, 7.30};
    // The fraction's digits are taken as minutes, so 7.5 gives 07:50, not 07:30.
    const BlockSpec typed75{"09:00", "17:30", {}, true, 7.5};
    // Typed breaks replace the one-hour clock lunch. 0.30 plus 0.15 is 45 minutes, so 8:30 becomes
    // 07:45. The AM half takes the PM figure (4:00 less 0:15 = 03:45), and the PM half takes the
    // AM figure (4:30 less 0:30 = 04:00).
    const BlockSpec typedBreaks{"09:00", "17:30", {{"12:00", "13:00", true}}, false, 0.0, true, 0.30, 0.15};
    // Together with afternoon: 4:00 less 0:15 gives 03:45 in the morning, and 4:00 less 0:30 gives
    // 03:30 in the afternoon, for a day total of 07:15.
    const BlockSpec morning{"08:00", "12:00", {{"10:00", "10:15", true}}};
    const BlockSpec afternoon{"13:00", "17:00", {{"15:00", "15:30", true}}};

    // No sessions gives 00:00. A 10:00 to 12:00 window that clips a 11:30 to 12:30 reducing break
    // subtracts only the 30 minutes inside it, giving 01:30. A one-hour session with 1:30 of typed
    // breaks floors at 00:00. An empty split makes each half the whole day, so AM gives 08:30.
    const HoursCase cases[] = {
        {"no sessions", {}, "13:00", "", "", AMorPM::Both, "00:00"},
        {"reducing lunch", {lunchReduces}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"lunch not reducing", {lunchKept}, "13:00", "", "", AMorPM::Both, "08:30"},
        {"morning half", {lunchReduces}, "13:00", "", "", AMorPM::AM, "03:30"},
        {"afternoon half", {lunchReduces}, "13:00", "", "", AMorPM::PM, "04:30"},
        {"part day window", {nineToHalfFive}, "13:00", "10:00", "12:00", AMorPM::Both, "02:00"},
        {"window clips a reducing break", {{"09:00", "17:30", {{"11:30", "12:30", true}}}}, "13:00", "10:00", "12:00",
         AMorPM::Both, "01:30"},
        {"start only", {nineToHalfFive}, "13:00", "15:00", "", AMorPM::Both, "02:30"},
        {"ends at 24:00", {toMidnight}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"ends at 24:00", {toMidnight}, "13:00", "", "", AMorPM::PM, "08:00"},
        {"ends at 24:00, lies after the morning", {toMidnight}, "13:00", "", "", AMorPM::AM, "00:00"},
        {"ends at 24:00 with a break to 24:00", {{"16:00", "24:00", {{"23:30", "24:00", true}}}}, "13:00", "", "",
         AMorPM::Both, "07:30"},
        {"night session", {night}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"night session, typed hours", {nightTyped}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"night session halves at its midpoint", {nightTyped}, "13:00", "", "", AMorPM::AM, "04:00"},
        {"night session halves at its midpoint", {nightTyped}, "12:00", "", "", AMorPM::PM, "04:00"},
        {"night session with a break after midnight", {{"22:00", "06:00", {{"02:00", "02:30", true}}}}, "13:00", "",
         "", AMorPM::Both, "07:30"},
        {"night session with a break over midnight", {{"22:00", "06:00", {{"23:30", "00:30", true}}}}, "13:00", "",
         "", AMorPM::Both, "07:00"},
        {"typed 7.30 is seven and a half", {typed730}, "13:00", "", "", AMorPM::Both, "07:30"},
        {"typed 7.5 is seven and fifty", {typed75}, "13:00", "", "", AMorPM::Both, "07:50"},
        {"typed hours, morning half", {typed730}, "13:00", "", "", AMorPM::AM, "03:45"},
        {"typed hours, afternoon half", {typed730}, "13:00", "", "", AMorPM::PM, "03:45"},
        {"typed hours give way to a part-day window", {typed730}, "13:00", "10:00", "12:00", AMorPM::Both, "02:00"},
        {"typed zero hours stay typed with a window", {{"09:00", "17:30", {}, true, 0.0}}, "13:00", "10:00", "12:00",
         AMorPM::Both, "00:00"},
        {"typed breaks replace clock breaks", {typedBreaks}, "13:00", "", "", AMorPM::Both, "07:45"},
        {"typed breaks, morning takes the afternoon figure", {typedBreaks}, "13:00", "", "", AMorPM::AM, "03:45"},
        {"typed breaks, afternoon takes the morning figure", {typedBreaks}, "13:00", "", "", AMorPM::PM, "04:00"},
        {"breaks larger than the work", {{"09:00", "10:00", {}, false, 0.0, true, 1.30, 0.0}}, "13:00", "", "",
         AMorPM::Both, "00:00"},
        {"two sessions", {morning, afternoon}, "13:00", "", "", AMorPM::Both, "07:15"},
        {"two sessions, morning only", {morning, afternoon}, "13:00", "", "", AMorPM::AM, "03:45"},
        {"two sessions, afternoon only", {morning, afternoon}, "13:00", "", "", AMorPM::PM, "03:30"},
        {"no valid split: halves are whole days", {nineToHalfFive}, "", "", "", AMorPM::AM, "08:30"},
    };
    // Each case builds its own collection, so no session carries over from one row to the next.
    for (const HoursCase& c : cases) {
        const auto sessions = sessionsOf(c);
        EXPECT_EQ(sessions->GetHours(QString::fromLatin1(c.startTime), QString::fromLatin1(c.endTime), c.half),
                  QString::fromLatin1(c.expected))
            << label(c);
    }
}

TEST(DayDefaultsGetHours, TotalsTheDefaultDayInsideTheWindow)
{
    // 16:00 to a held 00:00 end totals 08:00 because that end is read as 24:00. A held 24:00 start
    // is read as 00:00, so 24:00 to 08:00 is also 08:00. The other rows repeat the session
    // arithmetic for a single default day.
    const HoursCase cases[] = {
        {"reducing lunch", {{"09:00", "17:30", {{"12:00", "12:30", true}}}}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"morning", {{"09:00", "17:30", {{"12:00", "12:30", true}}}}, "13:00", "", "", AMorPM::AM, "03:30"},
        {"afternoon", {{"09:00", "17:30", {{"12:00", "12:30", true}}}}, "13:00", "", "", AMorPM::PM, "04:30"},
        {"held 00:00 end is the end of the day", {{"16:00", "00:00"}}, "13:00", "", "", AMorPM::Both, "08:00"},
        {"ends at 24:00", {{"16:00", "24:00"}}, "13:00", "", "", AMorPM::PM, "08:00"},
        {"ends at 24:00, morning", {{"16:00", "24:00"}}, "13:00", "", "", AMorPM::AM, "00:00"},
        {"a default break to 24:00 adds no minute", {{"16:00", "24:00", {{"23:30", "24:00", true}}}}, "13:00", "", "",
         AMorPM::Both, "07:31"},
        {"typed hours", {{"09:00", "17:30", {}, true, 7.30}}, "13:00", "", "", AMorPM::Both, "07:30"},
        {"typed hours halve in the morning", {{"09:00", "17:30", {}, true, 7.30}}, "13:00", "", "", AMorPM::AM,
         "03:45"},
        {"typed hours halve in the afternoon", {{"09:00", "17:30", {}, true, 7.30}}, "13:00", "", "", AMorPM::PM,
         "03:45"},
        {"typed breaks", {{"09:00", "17:30", {}, false, 0.0, true, 0.30, 0.15}}, "13:00", "", "", AMorPM::Both,
         "07:45"},
        {"typed breaks, morning", {{"09:00", "17:30", {}, false, 0.0, true, 0.30, 0.15}}, "13:00", "", "",
         AMorPM::AM, "03:45"},
        {"part day window", {{"09:00", "17:30"}}, "13:00", "10:00", "12:00", AMorPM::Both, "02:00"},
        {"held 24:00 start is midnight", {{"24:00", "08:00"}}, "13:00", "", "", AMorPM::Both, "08:00"},
    };
    for (const HoursCase& c : cases) {
        // The day defaults hold exactly one block. Asserting that here stops a malformed row
        // before front() is called on an empty list.
        ASSERT_EQ(c.blocks.size(), 1u);
        const BlockSpec& spec = c.blocks.front();
        clsShiftDayDefaults defaults;
        defaults.setAMPMSplit(QString::fromLatin1(c.split));
        defaults.setDefaultStartTime(QString::fromLatin1(spec.start));
        defaults.setDefaultEndTime(QString::fromLatin1(spec.end));
        applyOverrides(defaults, spec);
        for (const BreakSpec& b : spec.breaks)
            defaults.AddBreakByID(Value(1), QString::fromLatin1(b.start), QString::fromLatin1(b.end), 0, b.reduce);
        EXPECT_EQ(defaults.GetHours(QString::fromLatin1(c.startTime), QString::fromLatin1(c.endTime), c.half),
                  QString::fromLatin1(c.expected))
            << label(c);
    }
}

// The setters rewrite midnight by position: a start of 24:00 is held as 00:00 and an end of 00:00
// as 24:00. Values already in that form pass through unchanged.
TEST(DayDefaults, MidnightIsReadAsTheDayItBelongsTo)
{
    clsShiftDayDefaults defaults;
    defaults.setDefaultStartTime(QStringLiteral("24:00"));
    defaults.setDefaultEndTime(QStringLiteral("00:00"));
    EXPECT_EQ(defaults.DefaultStartTime(), QStringLiteral("00:00"));
    EXPECT_EQ(defaults.DefaultEndTime(), QStringLiteral("24:00"));
    defaults.setDefaultStartTime(QStringLiteral("00:00"));
    defaults.setDefaultEndTime(QStringLiteral("24:00"));
    EXPECT_EQ(defaults.DefaultStartTime(), QStringLiteral("00:00"));
    EXPECT_EQ(defaults.DefaultEndTime(), QStringLiteral("24:00"));
}

} // namespace
} // namespace osp
