// Filter, sort and find on a small fixed set of rows.
#include "data/recordset_test_rows.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::testing::makePeople;
using osp::testing::namesByCursor;
using osp::testing::namesByIndex;

namespace {

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

// One parameterised filter case: the criteria text handed to setFilter and the names expected to
// stay visible afterwards.
struct FilterCase {
    const char* criteria;
    QStringList expected; // visible rows in creation order
};

// The fixture only carries the FilterCase parameter and has no setup of its own, so each case
// builds fresh rows.
class RecordsetFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RecordsetFilter, ShowsTheRowsThatMeetTheCriteria)
{
    const FilterCase& c = GetParam();
    auto rs = makePeople();
    // Starting from the last row shows that setFilter moves the cursor. Without this move, cases
    // whose first match is row 1 would pass even if the cursor stayed put.
    rs->MoveLast();
    ASSERT_TRUE(rs->setFilter(QString::fromUtf8(c.criteria))) << c.criteria;
    // Filter() hands back the text exactly as given, including its case and spacing.
    EXPECT_EQ(rs->Filter(), QString::fromUtf8(c.criteria));
    EXPECT_EQ(rs->RecordCount(), c.expected.size());
    // The cursor lands on the first row that meets the filter.
    if (c.expected.isEmpty()) {
        // When no row matches, BOF and EOF are both true at once, as for a set with no rows.
        EXPECT_TRUE(rs->BOF() && rs->EOF_());
    } else {
        EXPECT_EQ(rs->AbsolutePosition(), 1);
        EXPECT_EQ(rs->value("Name").toString(), c.expected.front());
    }
    // Both helpers from the shared test header must give the same names in the same order, so the
    // two ways of walking the rows cannot drift apart.
    EXPECT_EQ(namesByIndex(*rs), c.expected) << c.criteria;
    EXPECT_EQ(namesByCursor(*rs), c.expected) << c.criteria;
}

// The expected lists fix the rows in creation order as Smith, O'Brien, jones, Adams and Brown,
// with Ndx 1 to 5. Precedence example: "Ndx = 1 OR Ndx = 2 AND Days = 99" is read as Ndx = 1 OR
// (Ndx = 2 AND Days = 99). O'Brien's Days is 10, so only Smith passes. Text comparisons ignore
// case, as the 'JONES' and 'smith' cases show.
INSTANTIATE_TEST_SUITE_P(
    Criteria, RecordsetFilter,
    ::testing::Values(
        // Dates in every written form, and a quoted text that reads as a date.
        FilterCase{"Start_Date = #05 March 2020#", names({"Smith", "Brown"})},
        FilterCase{"Start_Date = #2020-03-05#", names({"Smith", "Brown"})},
        FilterCase{"Start_Date = #05/03/2020#", names({"Smith", "Brown"})},
        FilterCase{"Start_Date = '5 Mar 2020'", names({"Smith", "Brown"})},
        FilterCase{"Start_Date >= #2020-03-05#", names({"Smith", "jones", "Brown"})},
        FilterCase{"Start_Date < #05 March 2020#", names({"O'Brien"})},
        FilterCase{"Start_Date <= #2020-03-05# AND Start_Date > #2020-01-10#", names({"Smith", "Brown"})},
        // Null only meets "= Null".
        FilterCase{"Start_Date = Null", names({"Adams"})},
        FilterCase{"Start_Date <> Null", names({"Smith", "O'Brien", "jones", "Brown"})},
        FilterCase{"Reason <> 'Sick'", names({"O'Brien", "Brown"})},
        // Texts, apostrophes and case.
        FilterCase{"Name = 'O''Brien'", names({"O'Brien"})},
        FilterCase{"Name = 'JONES'", names({"jones"})},
        FilterCase{"name = 'smith'", names({"Smith"})},
        FilterCase{"Name > 'b' AND Name < 'k'", names({"jones", "Brown"})},
        FilterCase{"Name LIKE 'o''*'", names({"O'Brien"})},
        FilterCase{"Name LIKE '*O*'", names({"O'Brien", "jones", "Brown"})},
        FilterCase{"Name LIKE 'b%'", names({"Brown"})},
        FilterCase{"Name LIKE '%N'", names({"O'Brien", "Brown"})},
        FilterCase{"Name LIKE 'S*h'", names({"Smith"})},
        FilterCase{"Name LIKE 'Smit'", names({})},
        FilterCase{"Start_Date LIKE '*/03/2020'", names({"Smith", "Brown"})},
        // Numbers, including a quoted number against a number field.
        FilterCase{"Days > 2", names({"Smith", "O'Brien"})},
        FilterCase{"Days >= 1 AND Days <= 2.5", names({"Smith", "Brown"})},
        FilterCase{"Ndx = '2'", names({"O'Brien"})},
        FilterCase{"Ndx > -1", names({"Smith", "O'Brien", "jones", "Adams", "Brown"})},
        FilterCase{"Days = 0", names({"Adams"})},
        FilterCase{"Days > 100", names({})},
        // AND binds tighter than OR; parentheses change that.
        FilterCase{"Ndx = 1 OR Ndx = 2 AND Days = 99", names({"Smith"})},
        FilterCase{"(Ndx = 1 OR Ndx = 2) AND Days = 10", names({"O'Brien"})},
        FilterCase{"Reason = 'Sick' and Days = Null or Name = 'Adams'", names({"jones", "Adams"})},
        FilterCase{"((Ndx = 5))", names({"Brown"})},
        // Bracketed field names.
        FilterCase{"[Start_Date] = #2020-01-10#", names({"O'Brien"})},
        FilterCase{"[reason] = 'Other' OR [Ndx] = 4", names({"Adams", "Brown"})}));

TEST(RecordsetFilter, EmptyTextClearsTheFilter)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setFilter("Reason = 'Sick'"));
    ASSERT_EQ(rs->RecordCount(), 2);
    // An empty text is accepted and clears the filter, so all five rows come back in creation
    // order.
    ASSERT_TRUE(rs->setFilter(""));
    EXPECT_EQ(rs->Filter(), QString());
    EXPECT_EQ(namesByCursor(*rs), names({"Smith", "O'Brien", "jones", "Adams", "Brown"}));
}

// Every refused criteria text must leave the earlier filter, its row count and the cursor's
// bookmark exactly as they were.
TEST(RecordsetFilter, BadCriteriaAreRefusedAndChangeNothing)
{
    // #05/03/2020# matched 5 March above, so slashed dates are read day first. That makes
    // #31/02/2020# a day 31 of February, which does not exist, and the text is refused.
    const char* const bad[] = {
        "Nope = 1",                       // unknown field
        "Name = 'unterminated",           // open quote
        "Name",                           // no operator
        "Name = ",                        // no value
        "Name = Smith",                   // unquoted text
        "Start_Date = #31/02/2020#",      // no such date
        "Start_Date = 'not a date'",      // text that is no date against a date
        "Ndx = 'abc'",                    // text that is no number against a number
        "Name > Null",                    // Null takes = and <> only
        "Name LIKE Null",
        "Ndx LIKE 5",                     // LIKE takes a text pattern
        "(Ndx = 1",                       // unbalanced
        "Ndx = 1)",
        "Ndx = 1 AND",                    // dangling joiner
        "Ndx == 1",
        "Ndx = 1 Ndx = 2",                // missing joiner
        "[Ndx = 1",
    };
    auto rs = makePeople();
    ASSERT_TRUE(rs->setFilter("Reason = 'Sick'"));
    // Parking on the last visible row gives a bookmark other than the first row, so a refusal that
    // reset the cursor would be caught.
    rs->MoveLast();
    const auto before = rs->bookmark();
    for (const char* criteria : bad) {
        EXPECT_FALSE(rs->setFilter(QString::fromUtf8(criteria))) << criteria;
        EXPECT_EQ(rs->Filter(), QStringLiteral("Reason = 'Sick'")) << criteria;
        EXPECT_EQ(rs->RecordCount(), 2) << criteria;
        EXPECT_EQ(rs->bookmark(), before) << criteria;
    }
}

// One parameterised sort case: the sort text handed to setSort and the full visible order it
// should produce.
struct SortCase {
    const char* sort;
    QStringList expected;
};

class RecordsetSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(RecordsetSort, OrdersTheVisibleRows)
{
    const SortCase& c = GetParam();
    auto rs = makePeople();
    // As with the filter cases, this starts on the last row so that the reset to the first sorted
    // row is observable.
    rs->MoveLast();
    ASSERT_TRUE(rs->setSort(QString::fromUtf8(c.sort))) << c.sort;
    EXPECT_EQ(rs->Sort(), QString::fromUtf8(c.sort));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->value("Name").toString(), c.expected.front());
    EXPECT_EQ(namesByIndex(*rs), c.expected) << c.sort;
    EXPECT_EQ(namesByCursor(*rs), c.expected) << c.sort;
}

// Adams has a Null Start_Date, so it comes first ascending and last descending. Smith (Ndx 1) and
// Brown (Ndx 5) share 5 March. Under "Start_Date DESC" they keep creation order, Smith first, and
// adding "Ndx DESC" puts Brown first. The padded "  Reason , Ndx  " case shows that spaces around
// keys are ignored and that ascending is the default.
INSTANTIATE_TEST_SUITE_P(
    Keys, RecordsetSort,
    ::testing::Values(
        // Null first ascending; equal keys keep the order the rows were read in.
        SortCase{"Start_Date ASC", names({"Adams", "O'Brien", "Smith", "Brown", "jones"})},
        SortCase{"Start_Date", names({"Adams", "O'Brien", "Smith", "Brown", "jones"})},
        SortCase{"Start_Date DESC", names({"jones", "Smith", "Brown", "O'Brien", "Adams"})},
        SortCase{"Start_Date DESC, Ndx DESC", names({"jones", "Brown", "Smith", "O'Brien", "Adams"})},
        SortCase{"Name", names({"Adams", "Brown", "jones", "O'Brien", "Smith"})},
        SortCase{"Days desc", names({"O'Brien", "Smith", "Brown", "Adams", "jones"})},
        SortCase{"[Reason] ASC,name DESC", names({"Adams", "O'Brien", "Brown", "Smith", "jones"})},
        SortCase{"  Reason , Ndx  ", names({"Adams", "O'Brien", "Brown", "Smith", "jones"})}));

TEST(RecordsetSort, EmptyTextRestoresTheOriginalOrder)
{
    auto rs = makePeople();
    // Setting a sort and then clearing it must bring back creation order, not keep the last sorted
    // order.
    ASSERT_TRUE(rs->setSort("Name DESC"));
    ASSERT_TRUE(rs->setSort(""));
    EXPECT_EQ(namesByCursor(*rs), names({"Smith", "O'Brien", "jones", "Adams", "Brown"}));
}

TEST(RecordsetSort, BadSortIsRefusedAndChangesNothing)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setSort("Name"));
    // These are refused: an unknown field, an unknown direction word, a trailing comma, two
    // directions on one key and an unclosed bracket. Each leaves Sort() at "Name" and the visible
    // order unchanged.
    for (const char* sort : {"Nope", "Name UP", "Name,", "Name ASC DESC", "[Name"}) {
        EXPECT_FALSE(rs->setSort(QString::fromUtf8(sort))) << sort;
        EXPECT_EQ(rs->Sort(), QStringLiteral("Name")) << sort;
    }
    EXPECT_EQ(namesByIndex(*rs), names({"Adams", "Brown", "jones", "O'Brien", "Smith"}));
}

TEST(RecordsetSort, FilterAndSortCombine)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setSort("Start_Date DESC"));
    // The filter drops Adams (Null Start_Date) and jones (Null Days, per the "Days = Null" filter
    // case). The rows that remain stay in the earlier date-descending order, with Smith before
    // Brown on their shared date.
    ASSERT_TRUE(rs->setFilter("Start_Date <> Null AND Days <> Null"));
    EXPECT_EQ(namesByCursor(*rs), names({"Smith", "Brown", "O'Brien"}));
    // Changing the sort re-orders only the rows that passed the filter; the filter stays in force.
    ASSERT_TRUE(rs->setSort("Name"));
    EXPECT_EQ(namesByCursor(*rs), names({"Brown", "O'Brien", "Smith"}));
}

// Find from a position: skip 0 includes the current row, skip 1 starts at the next.
struct FindCase {
    // Only single comparisons are accepted here; the refusal test below shows that AND and OR are
    // rejected.
    const char* criterion;
    long skip;
    SearchDirection direction;
    long from;     // 1-based position to start on; 0 = BOF, 6 = EOF
    long expected; // position found, or adPosBOF / adPosEOF
};

class RecordsetFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(RecordsetFind, MovesToTheMatchingRow)
{
    const FindCase& c = GetParam();
    auto rs = makePeople();
    // setAbsolutePosition refuses 0 and 6, so BOF and EOF are reached by stepping off an end.
    if (c.from == 0) {
        rs->MoveFirst();
        rs->MovePrevious();
    } else if (c.from == 6) {
        rs->MoveLast();
        rs->MoveNext();
    } else {
        ASSERT_TRUE(rs->setAbsolutePosition(c.from));
    }
    // Find returns true even when nothing matches. A miss shows as the cursor parked at BOF or
    // EOF, depending on the direction.
    EXPECT_TRUE(rs->Find(QString::fromUtf8(c.criterion), c.skip, c.direction)) << c.criterion;
    EXPECT_EQ(rs->AbsolutePosition(), c.expected) << c.criterion << " skip " << c.skip << " from " << c.from;
    if (c.expected == adPosEOF) {
        EXPECT_TRUE(rs->EOF_());
    }
    if (c.expected == adPosBOF) {
        EXPECT_TRUE(rs->BOF());
    }
}

constexpr auto fwd = SearchDirection::adSearchForward;
constexpr auto back = SearchDirection::adSearchBackward;

// Trace {"Reason = 'Sick'", 1, fwd, 3, EOF}: the search starts on jones at 3, and skip 1 begins at
// 4. Adams and Brown are not Sick, so the cursor ends at EOF. In {"Reason = 'sick'", 2, fwd, 1,
// 3}, skip 2 begins at row 3, and the lower-case text still matches jones. In {"Start_Date =
// Null", 0, back, 6, 4}, the search runs backward from EOF and reaches Adams first.
INSTANTIATE_TEST_SUITE_P(
    Criteria, RecordsetFind,
    ::testing::Values(FindCase{"Reason = 'Sick'", 0, fwd, 1, 1},
                      FindCase{"Reason = 'Sick'", 1, fwd, 1, 3},
                      FindCase{"Reason = 'Sick'", 1, fwd, 3, adPosEOF},
                      FindCase{"Reason = 'Sick'", 0, back, 5, 3},
                      FindCase{"Reason = 'Sick'", 1, back, 3, 1},
                      FindCase{"Reason = 'Sick'", 1, back, 1, adPosBOF},
                      FindCase{"Reason = 'sick'", 2, fwd, 1, 3},
                      FindCase{"Name = 'O''Brien'", 0, fwd, 1, 2},
                      FindCase{"Start_Date = #05 March 2020#", 1, fwd, 1, 5},
                      FindCase{"Start_Date = Null", 0, back, 6, 4},
                      FindCase{"Name LIKE 'J*'", 0, fwd, 0, 3},
                      FindCase{"Days > 100", 0, fwd, 1, adPosEOF},
                      FindCase{"Days > 100", 0, back, 5, adPosBOF},
                      FindCase{"[Days] >= 10", 0, fwd, 6, adPosEOF}));

TEST(RecordsetFind, StartsFromABookmarkWhenGiven)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    const auto obrien = rs->bookmark();
    rs->MoveLast();
    // A bookmark argument sets the start row in place of the cursor, here the last row. With skip
    // 0, O'Brien itself is tested first but is not Sick, so forward reaches jones and backward
    // reaches Smith.
    ASSERT_TRUE(rs->Find("Reason = 'Sick'", 0, fwd, obrien));
    EXPECT_EQ(rs->value("Name").toString(), QStringLiteral("jones"));
    ASSERT_TRUE(rs->Find("Reason = 'Sick'", 0, back, obrien));
    EXPECT_EQ(rs->value("Name").toString(), QStringLiteral("Smith"));
}

TEST(RecordsetFind, WalksTheSortedAndFilteredOrder)
{
    auto rs = makePeople();
    // After setSort the cursor is on the first sorted row. Find then walks Adams, O'Brien and
    // Smith, so the first Sick row is Smith at position 3.
    ASSERT_TRUE(rs->setSort("Start_Date"));
    ASSERT_TRUE(rs->Find("Reason = 'Sick'"));
    EXPECT_EQ(rs->value("Name").toString(), QStringLiteral("Smith"));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    // With Smith filtered out, the new first row is Adams, and the walk over Adams, O'Brien and
    // Brown reaches jones.
    ASSERT_TRUE(rs->setFilter("Ndx <> 1"));
    ASSERT_TRUE(rs->Find("Reason = 'Sick'"));
    EXPECT_EQ(rs->value("Name").toString(), QStringLiteral("jones"));
    // A row outside the filter is never found.
    ASSERT_TRUE(rs->Find("Name = 'Smith'"));
    EXPECT_TRUE(rs->EOF_());
}

TEST(RecordsetFind, BadCriterionIsRefusedAndTheCursorStays)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    // These are refused: joined comparisons, an unknown field, an empty text and a comparison with
    // no value. A refused Find never moves the cursor off O'Brien at position 2.
    for (const char* criterion : {"Ndx = 1 AND Ndx = 2", "Ndx = 1 OR Ndx = 2", "Nope = 1", "", "Ndx ="}) {
        EXPECT_FALSE(rs->Find(QString::fromUtf8(criterion))) << criterion;
        EXPECT_EQ(rs->AbsolutePosition(), 2) << criterion;
    }
    // A negative skip and a bookmark that names no row are refused in the same way.
    EXPECT_FALSE(rs->Find("Ndx = 1", -1));
    EXPECT_FALSE(rs->Find("Ndx = 1", 0, fwd, 999)); // no such bookmark
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

} // namespace
