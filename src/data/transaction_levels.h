#pragma once

#include <vector>

namespace osp {

// The nesting of one connection's transactions, and the statement each step
// needs. Kept apart from the connection so the rules can be checked alone.
//
// An ordinary nested level is a savepoint, so it can roll back alone. An
// all-or-nothing transaction (one employee's work) writes everything or nothing
// anyway, so the levels inside it cost no statement: rolling one back marks the
// work as failed up to the nearest savepoint, and committing over a failure is
// refused so the caller rolls back. A level that must be able to fail alone
// inside it (a statement the host wrote) asks for a savepoint explicitly.
class TransactionLevels {
public:
    enum class Statement {
        None,              // nothing to send
        Begin,             // start the real transaction
        Commit,            // commit the real transaction
        Rollback,          // roll the real transaction back
        Savepoint,         // SAVEPOINT at savepointLevel()
        Release,           // RELEASE SAVEPOINT at savepointLevel()
        RollbackToRelease, // ROLLBACK TO and RELEASE SAVEPOINT at savepointLevel()
        Refused,           // the step cannot be taken (nothing open, or committing over a failure)
    };
    enum class Kind {
        Ordinary,     // nested: a savepoint, unless inside an all-or-nothing transaction
        AllOrNothing, // nested levels inside cost no statement
        Savepoint,    // always a savepoint when nested
    };

    // What opening a level needs; opened() once it was sent.
    Statement begin(Kind kind) const;
    void opened(Kind kind);
    // What committing the innermost level needs; closed() once it was sent.
    Statement commit() const;
    // What rolling the innermost level back needs; rolledBack() after sending it
    // (the level is gone even when the statement failed).
    Statement rollback() const;
    void closed();
    void rolledBack();

    int depth() const { return int(levels_.size()); }
    // The savepoint the last begin/commit/rollback answer names (its number).
    int savepointLevel() const { return savepointLevel_; }
    // True while a level without a savepoint rolled back inside the open work.
    bool failedInside() const { return failedDepth_ > 0; }
    void reset();

private:
    struct Level {
        bool savepoint = false;
        bool allOrNothing = false;
    };
    std::vector<Level> levels_;
    // The shallowest depth at which a level without a savepoint rolled back; 0 for none.
    int failedDepth_ = 0;
    mutable int savepointLevel_ = 0;
};

} // namespace osp
