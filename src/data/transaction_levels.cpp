/*
 * Decides, from a stack of open levels and the shallowest failed one, which statement each begin,
 * commit and rollback needs. Those three only answer; opened, closed and rolledBack change the
 * stack once the statement was sent.
 */
#include "data/transaction_levels.h"

namespace osp {

TransactionLevels::Statement TransactionLevels::begin(Kind kind) const
{
    if (levels_.empty())
        return Statement::Begin;
    // The savepoint takes the number of levels already open, so the first nested one is 1.
    savepointLevel_ = depth();
    if (kind == Kind::Savepoint || !levels_.back().allOrNothing)
        return Statement::Savepoint;
    return Statement::None;
}

void TransactionLevels::opened(Kind kind)
{
    const bool nested = !levels_.empty();
    Level level;
    // begin() is asked again only when nested, which also sets savepointLevel_.
    level.savepoint = nested && begin(kind) == Statement::Savepoint;
    level.allOrNothing = kind == Kind::AllOrNothing || (nested && levels_.back().allOrNothing);
    levels_.push_back(level);
}

TransactionLevels::Statement TransactionLevels::commit() const
{
    if (levels_.empty())
        return Statement::Refused;
    const int level = depth();
    // An all-or-nothing level 1 holding an ordinary level 2 that rolled back without a statement
    // has failedDepth_ 2; committing level 1 sees 2 > 1 and is refused.
    const bool failureInside = failedDepth_ > level;
    if (level == 1)
        return failureInside ? Statement::Refused : Statement::Commit;
    if (!levels_.back().savepoint)
        return Statement::None; // a failure inside stays with the level around it
    savepointLevel_ = level - 1;
    return failureInside ? Statement::Refused : Statement::Release;
}

TransactionLevels::Statement TransactionLevels::rollback() const
{
    if (levels_.empty())
        return Statement::Refused;
    if (depth() == 1)
        return Statement::Rollback;
    if (!levels_.back().savepoint)
        return Statement::None;
    savepointLevel_ = depth() - 1;
    return Statement::RollbackToRelease;
}

void TransactionLevels::closed()
{
    if (!levels_.empty())
        levels_.pop_back();
}

void TransactionLevels::rolledBack()
{
    if (levels_.empty())
        return;
    const int level = depth();
    if (level == 1) {
        reset();
        return;
    }
    if (levels_.back().savepoint) {
        // Every failure recorded lies inside this savepoint, which undid it.
        if (failedDepth_ > level)
            failedDepth_ = 0;
    } else if (failedDepth_ == 0 || level < failedDepth_) {
        // Only the shallowest failure is kept: one at 2 stays when a level at 3 fails as well.
        failedDepth_ = level;
    }
    levels_.pop_back();
}

void TransactionLevels::reset()
{
    levels_.clear();
    failedDepth_ = 0;
}

} // namespace osp
