/*
 * Tests the name-to-id cache of working patterns and the two lists the module builds with
 * GetWorkingPatterns and GetPublicHolidayPlans. SetUp drops the session's id cache first, so ids
 * cached by an earlier test cannot answer. The lists come back ordered by name, and the entry
 * whose SetToDefault is -1 can also be reached under the key Default. Two such entries give no
 * list at all, while unreadable tables give empty lists rather than none.
 */
#include "calendar/working_pattern.h"
#include "calendar/working_pattern_id.h"
#include "calendar_rows.h"
#include "facade/osp_module.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

class WorkingPatternsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DropWorkingPatternIdCache(session());
    }
    OSPModule module;
};

TEST_P(WorkingPatternsTest, GetWorkingPatternIdFindsExactNamesFromItsCache)
{
    const qint32 early = test::addPattern(QStringLiteral("Early's"));
    const qint32 late = test::addPattern(QStringLiteral("Late 'B' Shift"));
    // Ids are positive and rise in the order the patterns were added.
    ASSERT_GT(early, 0);
    ASSERT_GT(late, early);

    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Early's")), early);
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Late 'B' Shift")), late);
    // Only exact, case-sensitive names match; an unknown or empty name gives 0.
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("EARLY'S")), 0);
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Nobody's")), 0);
    EXPECT_EQ(GetWorkingPatternId(session(), QString()), 0);

    // Further lookups cost no statement; a pattern added meanwhile stays unknown
    // until the cache is dropped.
    const qint32 added = test::addPattern(QStringLiteral("Night's"));
    const qint64 statements = server().statementCount();
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Night's")), 0);
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Early's")), early);
    // The unchanged statement count proves that both answers, the miss for Night's included, came
    // from the cache.
    EXPECT_EQ(server().statementCount(), statements);
    DropWorkingPatternIdCache(session());
    // Once dropped, the cache is filled again and now finds the pattern added later.
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Night's")), added);
}

TEST_P(WorkingPatternsTest, GetWorkingPatternIdWithoutPatternsIsZero)
{
    // A lookup against an empty table gives 0. That empty result is not cached, so the pattern
    // added next is found without dropping the cache.
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Standard")), 0);
    // An empty table is not remembered: a pattern added later is found.
    const qint32 added = test::addPattern(QStringLiteral("Standard"));
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Standard")), added);
}

TEST_P(WorkingPatternsTest, GetWorkingPatternsListsEveryPatternByName)
{
    // With no patterns the list still exists, empty, and has no Default entry.
    const auto empty = module.GetWorkingPatterns();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_FALSE(empty->Item(QStringLiteral("Default")));

    // Going by the checks below, the numbers after the name set IgnorePubHol, IgnoreCompHol and
    // SetToDefault in that order. Alpha also gets a fourth value of 1, yet its PlanRecursive reads
    // 0.
    test::addPattern(QStringLiteral("Zulu's"), 1, 0, 0, 1);
    const qint32 standard = test::addPattern(QStringLiteral("Alpha 'Standard'"), 0, -1, -1, 1);
    test::addPattern(QStringLiteral("Mike"), 0, 0, 1);
    // Mike is marked hidden; the list still includes it.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_PLANS SET HiddenPlan = 1 WHERE Plan_Name = 'Mike'")),
              QStringLiteral("Success"));

    const auto patterns = module.GetWorkingPatterns();
    ASSERT_TRUE(patterns);
    // Added as Zulu's, Alpha, Mike, the patterns are listed as Alpha, Mike, Zulu's: by name, not
    // by the order they were added.
    ASSERT_EQ(patterns->Count(), 3);
    EXPECT_EQ(patterns->Item(1)->Plan_Name(), QStringLiteral("Alpha 'Standard'"));
    EXPECT_EQ(patterns->Item(2)->Plan_Name(), QStringLiteral("Mike")); // hidden, still listed
    EXPECT_EQ(patterns->Item(3)->Plan_Name(), QStringLiteral("Zulu's"));

    // The Default key finds Alpha, the pattern with SetToDefault -1, carrying its own Ndx and
    // flags.
    const WorkingPatternPtr byDefault = patterns->Item(QStringLiteral("Default"));
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->Ndx(), standard);
    EXPECT_EQ(byDefault->SetToDefault(), -1);
    EXPECT_EQ(byDefault->IgnoreCompHol(), -1);
    EXPECT_EQ(byDefault->PlanRecursive(), 0); // not taken from the row
    EXPECT_EQ(patterns->Item(3)->IgnorePubHol(), 1);
    // A pattern cannot be found by its own name; Default is the only text key.
    EXPECT_FALSE(patterns->Item(QStringLiteral("Mike"))); // SetToDefault 1 is not the default key
}

TEST_P(WorkingPatternsTest, TwoDefaultPatternsCannotBeListed)
{
    test::addPattern(QStringLiteral("One"), 0, 0, -1);
    test::addPattern(QStringLiteral("Two"), 0, 0, -1);
    // Two patterns with SetToDefault -1 make the call fail, so it gives no list rather than
    // picking one.
    EXPECT_FALSE(module.GetWorkingPatterns());
}

TEST_P(WorkingPatternsTest, GetPublicHolidayPlansListsNamesWithTheDefaultKeyed)
{
    const auto empty = module.GetPublicHolidayPlans();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count(), 0);

    // As with patterns, only -1 makes a plan the default; Scotland's 1 does not.
    test::addHolidayPlan(QStringLiteral("Wales's"), 0);
    test::addHolidayPlan(QStringLiteral("England's"), -1);
    test::addHolidayPlan(QStringLiteral("Scotland's"), 1);
    const auto plans = module.GetPublicHolidayPlans();
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->Count(), 3);
    EXPECT_EQ(*plans->Item(1), QStringLiteral("England's"));
    EXPECT_EQ(*plans->Item(2), QStringLiteral("Scotland's"));
    EXPECT_EQ(*plans->Item(3), QStringLiteral("Wales's"));
    ASSERT_TRUE(plans->Item(QStringLiteral("Default")));
    EXPECT_EQ(*plans->Item(QStringLiteral("Default")), QStringLiteral("England's"));

    // A second plan with -1 makes the whole list fail.
    test::addHolidayPlan(QStringLiteral("Ireland's"), -1);
    EXPECT_FALSE(module.GetPublicHolidayPlans());
}

TEST_P(WorkingPatternsTest, UnreadableTablesGiveEmptyLists)
{
    // With both tables dropped the lists are empty but present, and the id lookup gives 0.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE REF_SHIFT_PLANS")), QStringLiteral("Success"));
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE REF_PUBLIC_HOLIDAYS")), QStringLiteral("Success"));
    const auto patterns = module.GetWorkingPatterns();
    ASSERT_TRUE(patterns);
    EXPECT_EQ(patterns->Count(), 0);
    const auto plans = module.GetPublicHolidayPlans();
    ASSERT_TRUE(plans);
    EXPECT_EQ(plans->Count(), 0);
    EXPECT_EQ(GetWorkingPatternId(session(), QStringLiteral("Standard")), 0);
}

OSP_INSTANTIATE_DB_TESTS(WorkingPatternsTest);

} // namespace
} // namespace osp
