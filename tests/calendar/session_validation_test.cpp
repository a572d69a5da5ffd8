/*
 * Checks the text that ValidateSession and ValidateDayDefaults build, the overlap rule of
 * ValidateBreaks, and that SaveSession and SaveDayDefaults refuse invalid data. Each validator
 * returns an empty string when nothing is wrong. Otherwise it returns kHeader followed by one " -
 * " item per problem, joined with '\r' in a fixed order. The save tests use
 * test::ScopedPromptScript to capture the prompt a refused save shows.
 */
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

// Both validators open their message with this header and its two carriage returns.
const QString kHeader = QStringLiteral("The following items need to be addressed before saving: \r\r");
// The apostrophes in this break type name must come through verbatim in the messages below.
const QString kLunch = QStringLiteral("Lunch 'n' Learn");

// defaultId ties the break to one default day. ValidateBreaks compares only breaks with the same
// defaultId, so overlapping breaks under ids 1 and 2 pass.
SessionBreakPtr addNamedBreak(clsSessionBreaks& breaks, const QString& name, const char* start, const char* end,
                              qint32 defaultId = 0)
{
    auto b = std::make_shared<clsSessionBreak>();
    b->rememberBreakTypeName(name);
    b->setBreakStartTime(QString::fromLatin1(start));
    b->setBreakEndTime(QString::fromLatin1(end));
    b->setDefaultID(defaultId);
    return breaks.Add(b);
}

// Returns the pointer that the collection's Add hands back, so breaks added through it belong to
// the session held inside the day.
ShiftSessionPtr addSession(clsShiftSessions& day, const char* start, const char* end)
{
    auto s = std::make_shared<clsShiftSession>();
    s->setSessionStartTime(QString::fromLatin1(start));
    s->setSessionEndTime(QString::fromLatin1(end));
    return day.Add(s);
}

// Items appear in this order: early start, late end, overlap with another session, then the break
// check.
TEST(ValidateSession, GathersEveryItemInOrder)
{
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        const char* otherStart; // another session of the day, "" for none
        const char* otherEnd;
        const char* breakStart;
        const char* breakEnd;
        QStringList items;
    };
    const QString early = QStringLiteral(" - The session start time must be the same as, or later, than the day start time.");
    const QString late = QStringLiteral(" - The session end time must be before, or the same as, the day end time.");
    const QString overlap = QStringLiteral(" - This session overlaps at least one other existing session.");
    const QString breakEarly = QStringLiteral(" - The break 'Lunch 'n' Learn' starts before the session start time.");
    const QString breakLate = QStringLiteral(" - The break 'Lunch 'n' Learn' ends after the session end time.");
    // In the last row, 06:00 is before 07:00, 22:00 is after 21:00, and 08:00 to 09:00 lies inside
    // the session. The break starts at 05:00, before 06:00, but its 06:30 end is inside, so no
    // late-break item appears. A break outside both ends reports only its start, and a 17:30 end
    // does not overlap a 17:30 start.
    const Case cases[] = {
        {"valid", "09:00", "17:30", "18:00", "20:00", "12:00", "12:30", {}},
        {"touching sessions do not overlap", "09:00", "17:30", "17:30", "20:00", "12:00", "12:30", {}},
        {"starts before the day", "06:30", "12:00", "", "", "10:00", "10:15", {early}},
        {"ends after the day", "13:00", "21:30", "", "", "14:00", "14:15", {late}},
        {"overlaps another", "09:00", "17:30", "17:00", "19:00", "12:00", "12:30", {overlap}},
        {"break before the session", "09:00", "17:30", "", "", "08:30", "09:30", {breakEarly}},
        {"break after the session", "09:00", "17:30", "", "", "17:00", "18:00", {breakLate}},
        {"break outside on both sides names the start only", "09:00", "17:30", "", "", "08:00", "18:00", {breakEarly}},
        {"everything at once", "06:00", "22:00", "08:00", "09:00", "05:00", "06:30", {early, late, overlap, breakEarly}},
    };
    // A fresh day per row holds the session under test and, when given, a second session. Only the
    // first session's validation is read.
    for (const Case& c : cases) {
        clsShiftSessions day; // day window 07:00 - 21:00
        const ShiftSessionPtr s = addSession(day, c.start, c.end);
        if (*c.otherStart)
            addSession(day, c.otherStart, c.otherEnd);
        addNamedBreak(*s->SessionBreaks(), kLunch, c.breakStart, c.breakEnd);
        // With no items the expected result is a null QString, not the header on its own.
        const QString expected = c.items.isEmpty() ? QString() : kHeader + c.items.join(QLatin1Char('\r'));
        EXPECT_EQ(s->ValidateSession(), expected) << c.what;
    }
}

// A session held outside any clsShiftSessions has no day window or neighbours, so 05:00 to 23:00
// passes. Only a break ending after 23:00 is reported.
TEST(ValidateSession, WithoutACollectionOnlyTheBreaksAreChecked)
{
    clsShiftSession s;
    s.setSessionStartTime(QStringLiteral("05:00"));
    s.setSessionEndTime(QStringLiteral("23:00"));
    EXPECT_EQ(s.ValidateSession(), QString());
    addNamedBreak(*s.SessionBreaks(), kLunch, "23:00", "23:30");
    EXPECT_EQ(s.ValidateSession(),
              kHeader + QStringLiteral(" - The break 'Lunch 'n' Learn' ends after the session end time."));
}

TEST(ValidateDayDefaults, GathersItemsAndSkipsEmptyTimes)
{
    const QString early = QStringLiteral(" - The default start time must be the same as, or later, than the day start time.");
    const QString late = QStringLiteral(" - The default end time must be before, or the same as, the day end time.");
    const QString breakEarly = QStringLiteral(" - The break 'Lunch 'n' Learn' starts before the default start time.");
    const QString breakLate = QStringLiteral(" - The break 'Lunch 'n' Learn' ends after the default end time.");
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        const char* breakStart;
        const char* breakEnd;
        QStringList items;
    };
    // An empty start or end skips both its own check against the day and the break check against
    // it. So the 08:00 break passes with no start, and the 18:00 end passes with no end.
    const Case cases[] = {
        {"valid", "09:00", "17:30", "12:00", "12:30", {}},
        {"starts before the day", "06:00", "17:30", "12:00", "12:30", {early}},
        {"ends after the day", "09:00", "22:00", "12:00", "12:30", {late}},
        {"break before", "09:00", "17:30", "08:00", "09:30", {breakEarly}},
        {"break after", "09:00", "17:30", "17:00", "18:00", {breakLate}},
        {"all", "06:00", "22:00", "05:00", "05:30", {early, late, breakEarly}},
        {"empty start is not checked", "", "17:30", "08:00", "09:30", {}},
        {"empty end is not checked", "09:00", "", "17:00", "18:00", {}},
    };
    for (const Case& c : cases) {
        clsShiftDayDefaults defaults; // day window 07:00 - 21:00
        defaults.setDefaultStartTime(QString::fromLatin1(c.start));
        defaults.setDefaultEndTime(QString::fromLatin1(c.end));
        addNamedBreak(*defaults.DefaultBreaks(), kLunch, c.breakStart, c.breakEnd);
        const QString expected = c.items.isEmpty() ? QString() : kHeader + c.items.join(QLatin1Char('\r'));
        EXPECT_EQ(defaults.ValidateDayDefaults(), expected) << c.what;
    }
}

TEST(ValidateBreaks, RefusesOverlapsWithinOneOwner)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, qint32>> breaks;
        bool valid;
    };
    // Touching breaks (a 13:00 end and a 13:00 start) pass. A partial overlap, or one break lying
    // inside another, fails.
    const Case cases[] = {
        {"none", {}, true},
        {"one", {{"12:00", "13:00", 0}}, true},
        {"overlapping", {{"12:00", "13:00", 0}, {"12:30", "13:30", 0}}, false},
        {"touching", {{"12:00", "13:00", 0}, {"13:00", "13:30", 0}}, true},
        {"one inside the other", {{"12:00", "14:00", 0}, {"12:30", "13:00", 0}}, false},
        {"overlapping but of different defaults", {{"12:00", "13:00", 1}, {"12:30", "13:30", 2}}, true},
    };
    for (const Case& c : cases) {
        clsSessionBreaks breaks;
        for (const auto& [start, end, owner] : c.breaks)
            addNamedBreak(breaks, kLunch, start, end, owner);
        EXPECT_EQ(breaks.ValidateBreaks(), c.valid) << c.what;
    }
}

// The session starts at 06:00, before the 07:00 day start. The save shows one information prompt
// titled "Validate Session" with the validation text and returns false. Ndx stays 0 because no row
// was written.
TEST(SaveSession, AnInvalidSessionIsShownAndNotSaved)
{
    test::ScopedPromptScript prompts;
    clsShiftSessions day;
    const ShiftSessionPtr s = addSession(day, "06:00", "12:00");
    EXPECT_FALSE(s->SaveSession());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().front().title, QStringLiteral("Validate Session"));
    EXPECT_EQ(prompts->shown().front().buttons, vbInformation);
    EXPECT_EQ(prompts->shown().front().text,
              kHeader + QStringLiteral(" - The session start time must be the same as, or later, than the day start time."));
    EXPECT_EQ(s->Ndx(), 0);
}

// Only the end is set, and an empty start is not checked, so the single item is the late end.
TEST(SaveDayDefaults, InvalidDefaultsAreShownAndNotSaved)
{
    test::ScopedPromptScript prompts;
    clsShiftDayDefaults defaults;
    defaults.setDefaultEndTime(QStringLiteral("23:00"));
    EXPECT_FALSE(defaults.SaveDayDefaults());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().front().title, QStringLiteral("Validate Defaults"));
    EXPECT_EQ(prompts->shown().front().text,
              kHeader + QStringLiteral(" - The default end time must be before, or the same as, the day end time."));
}

} // namespace
} // namespace osp
