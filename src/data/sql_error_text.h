#pragma once

#include <QString>

class QSqlError;

namespace osp {

// How long a writer waits for a lock another program holds before it gives up
// (SQLite's busy timeout, PostgreSQL's lock_timeout).
constexpr int kLockWaitSeconds = 10;

// The first key of the advisory locks that serialise work on one employee
// across programs on PostgreSQL (the second key is the Master_Id).
constexpr int kEmployeeLockClass = 0x4F5350; // "OSP"

// A driver error as one line a person can act on: what kind of trouble it is
// ("the database is read-only", "the server refused the account or
// password", ...) followed by the database's own words. Never holds a password:
// the drivers do not repeat it.
QString describeSqlError(const QSqlError& error);

} // namespace osp
