/*
 * Tests TransactionLevels by replaying scripted begin, commit and rollback steps through play,
 * then comparing the statements asked for and the final depth with an expected string. play drives
 * each begin as begin(kind) then opened(kind), and each commit as commit() then closed(), with
 * closed() skipped when the commit is refused. Each rollback is rollback() then rolledBack(),
 * always both. The cases cover nesting of ordinary, all-or-nothing and savepoint levels, and how a
 * failed inner level refuses the commits above it until a savepoint or the outermost rollback
 * clears it.
 */
#include "data/transaction_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace osp;
using Statement = TransactionLevels::Statement;
using Kind = TransactionLevels::Kind;

namespace {

// Steps: "o" ordinary begin, "a" all-or-nothing begin, "s" savepoint begin,
// "c" commit, "r" rollback. A refused commit leaves the level open, as the
// connection does.
std::string play(const std::vector<std::string>& steps)
{
    TransactionLevels levels;
    std::string sent;
    // The savepoint, release and rollback-to names carry savepointLevel() as read when name runs.
    // That is after the step's opened, closed or rolledBack call, so the number shows the level
    // state once the step is done.
    auto name = [&](Statement s) -> std::string {
        switch (s) {
        case Statement::None: return "-";
        case Statement::Begin: return "B";
        case Statement::Commit: return "C";
        case Statement::Rollback: return "R";
        case Statement::Savepoint: return "S" + std::to_string(levels.savepointLevel());
        case Statement::Release: return "L" + std::to_string(levels.savepointLevel());
        case Statement::RollbackToRelease: return "T" + std::to_string(levels.savepointLevel());
        case Statement::Refused: return "X";
        }
        return "?";
    };
    for (const std::string& step : steps) {
        // A step other than the five known letters keeps Refused and touches no level, so it
        // prints as "X".
        Statement s = Statement::Refused;
        if (step == "o" || step == "a" || step == "s") {
            const Kind kind = step == "o" ? Kind::Ordinary : step == "a" ? Kind::AllOrNothing : Kind::Savepoint;
            s = levels.begin(kind);
            levels.opened(kind);
        } else if (step == "c") {
            s = levels.commit();
            if (s != Statement::Refused)
                levels.closed();
        } else if (step == "r") {
            s = levels.rollback();
            // rolledBack runs even when the rollback was refused, as in the "nothing open" case,
            // whose "X X" still ends at depth 0.
            levels.rolledBack();
        }
        sent += name(s) + " ";
    }
    // Each name is followed by a space, so the steps "o", "c" give "B C depth 0".
    return sent + "depth " + std::to_string(levels.depth());
}

struct Case {
    const char* what;
    std::vector<std::string> steps;
    const char* sent;
};

class TransactionLevelsTest : public ::testing::TestWithParam<Case> {};

TEST_P(TransactionLevelsTest, SendsWhatEachStepNeeds)
{
    EXPECT_EQ(play(GetParam().steps), GetParam().sent) << GetParam().what;
}

// In the savepoint case the steps a, s, o, r, c, r, c give B, S1, -, -, X, T1, C. The inner
// rollback fails the savepoint level, its commit is refused, rolling back to S1 clears the
// failure, and the outer commit is sent. In "a level opened after a failure", the last commit is
// refused and not closed, so depth stays 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, TransactionLevelsTest,
    ::testing::Values(
        Case{"ordinary nesting uses savepoints", {"o", "o", "o", "c", "r", "c"}, "B S1 S2 L2 T1 C depth 0"},
        Case{"inside all-or-nothing, levels are free", {"a", "o", "o", "c", "c", "c"}, "B - - - - C depth 0"},
        Case{"an inner rollback refuses the outer commit", {"a", "o", "r", "c", "r"}, "B - - X R depth 0"},
        Case{"the failure passes up through plain levels", {"a", "o", "o", "r", "c", "c", "r"}, "B - - - - X R depth 0"},
        Case{"a savepoint inside undoes the failure", {"a", "s", "o", "r", "c", "r", "c"}, "B S1 - - X T1 C depth 0"},
        Case{"a level opened after a failure is not failed", {"a", "o", "r", "o", "c", "c"}, "B - - - - X depth 1"},
        Case{"all-or-nothing nested in ordinary is a savepoint", {"o", "a", "o", "r", "c", "r", "c"},
             "B S1 - - X T1 C depth 0"},
        Case{"a rollback of the outermost forgets the failure", {"a", "o", "r", "r", "a", "c"}, "B - - R B C depth 0"},
        Case{"nothing open: commit and rollback refused", {"c", "r"}, "X X depth 0"}));

} // namespace
