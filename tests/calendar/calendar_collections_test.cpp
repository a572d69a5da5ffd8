/*
 * Tests the calendar's in-memory collections without a database. clsWorkingPatterns holds patterns
 * in insertion order, finds them by 1-based position or by a unique key, and frees a key when its
 * pattern is removed. clsShiftSessions makes itself the parent of each session it holds, and
 * clears that link on Remove and when it is destroyed. New sessions and days start from fixed
 * default times.
 */
#include "calendar/shift_sessions.h"
#include "calendar/working_pattern.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(clsWorkingPatterns, KeepsOrderAndFindsByPositionOrKey)
{
    clsWorkingPatterns patterns;
    EXPECT_EQ(patterns.Count(), 0);
    // The arguments after the name are SetToDefault, IgnorePubHol, IgnoreCompHol and
    // PlanRecursive, as the checks below read them back. This first pattern has no key.
    ASSERT_TRUE(patterns.Add(3, QStringLiteral("Early's"), 0, 1, 0, 0));
    ASSERT_TRUE(patterns.Add(1, QStringLiteral("Standard"), -1, 0, 1, 1, QStringLiteral("Default")));
    // Refused because the key Default is already held, and the count stays at 2.
    EXPECT_FALSE(patterns.Add(2, QStringLiteral("Other"), -1, 0, 0, 0, QStringLiteral("Default")));
    EXPECT_EQ(patterns.Count(), 2);

    // Position 1 is the first pattern added, not the one with Ndx 1.
    const WorkingPatternPtr first = patterns.Item(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Plan_Name(), QStringLiteral("Early's"));
    EXPECT_EQ(first->IgnorePubHol(), 1);
    // The lower-case key finds "Default", so key lookup ignores case.
    const WorkingPatternPtr byKey = patterns.Item(Value("default"));
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->Ndx(), 1);
    EXPECT_EQ(byKey->SetToDefault(), -1);
    EXPECT_EQ(byKey->IgnoreCompHol(), 1);
    EXPECT_EQ(byKey->PlanRecursive(), 1);
    EXPECT_FALSE(patterns.Item(QStringLiteral("Missing")));
    // Position 3 is past the two patterns and position 0 is before the first, so both return an
    // empty pointer.
    EXPECT_FALSE(patterns.Item(3));
    EXPECT_FALSE(patterns.Item(0));

    EXPECT_TRUE(patterns.Remove(QStringLiteral("Default")));
    EXPECT_FALSE(patterns.Item(QStringLiteral("Default")));
    EXPECT_EQ(patterns.Count(), 1);
    // The key is free again.
    EXPECT_TRUE(patterns.Add(4, QStringLiteral("New default"), -1, 0, 0, 0, QStringLiteral("Default")));
}

TEST(clsShiftSessions, ParentsItsSessionsWhileTheyAreHeld)
{
    // kept is held outside the collection, so it outlives the inner day and its parent link can be
    // checked afterwards.
    auto kept = std::make_shared<clsShiftSession>();
    {
        clsShiftSessions day;
        EXPECT_FALSE(day.Add(nullptr));
        ASSERT_TRUE(day.Add(kept, QStringLiteral("257")));
        EXPECT_EQ(kept->MyParent(), &day);
        EXPECT_EQ(day.Item(QStringLiteral("257")), kept);
        // A Value of 1 is a position, while a string is a key, so both lookups reach the one
        // session.
        EXPECT_EQ(day.Item(Value(1)), kept);
        EXPECT_FALSE(day.Item(QStringLiteral("258")));
        // A second session under the same key is refused, and the count stays at 1.
        EXPECT_FALSE(day.Add(std::make_shared<clsShiftSession>(), QStringLiteral("257")));
        EXPECT_EQ(day.Count(), 1);
    }
    // Destroying the collection cleared the parent link, so kept does not point at a dead day.
    EXPECT_EQ(kept->MyParent(), nullptr);

    clsShiftSessions day;
    // Added without a key, the session is still reachable by position 1.
    day.Add(kept);
    EXPECT_TRUE(day.Remove(1));
    EXPECT_EQ(kept->MyParent(), nullptr);
    EXPECT_EQ(day.Count(), 0);
}

TEST(clsShiftSession, StartsAsANewNineToHalfFiveSession)
{
    clsShiftSession s;
    EXPECT_EQ(s.SessionStartTime(), QStringLiteral("09:00"));
    EXPECT_EQ(s.SessionEndTime(), QStringLiteral("17:30"));
    EXPECT_EQ(s.Ndx(), 0);
    EXPECT_EQ(s.SessionBreaks()->Count(), 0);
    // The break type id is given as the text "12" and read back as the number 12. A break added
    // through a session has Session as its parent type.
    const SessionBreakPtr b = s.AddBreakByID(Value("12"), QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BreakTypeId(), 12);
    EXPECT_EQ(b->BreakParentType(), SessionType::Session);
    s.ClearBreaks();
    EXPECT_EQ(s.SessionBreaks()->Count(), 0);

    clsShiftSessions day;
    // A new day splits AM from PM at 13:00 and runs from 07:00 to 21:00.
    EXPECT_EQ(day.AMPMSplit(), QStringLiteral("13:00"));
    EXPECT_EQ(day.DayStartTime(), QStringLiteral("07:00"));
    EXPECT_EQ(day.DayEndTime(), QStringLiteral("21:00"));
}

} // namespace
} // namespace osp
