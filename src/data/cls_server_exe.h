#pragma once

#include "data/recordset.h"
#include "data/sql_dialect.h"
#include "data/sql_error_text.h"
#include "data/transaction_levels.h"
#include "util/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace osp {

class BatchWriter;
class StatementLease;

// The one data-access object: owns the connection (an embedded SQLite file or a
// PostgreSQL server) and runs every statement with bound values. Nothing escapes:
// each operation hands back a Result whose error is the one line lastError also
// keeps. The older names (LoginDB, FetchSQL, ExecuteSQL, BatchUpdate2) are thin
// wrappers that answer "Success"/"Failure" or none, kept for their many callers.
class ClsServerExe {
public:
    ClsServerExe();
    ~ClsServerExe();
    ClsServerExe(const ClsServerExe&) = delete;
    ClsServerExe& operator=(const ClsServerExe&) = delete;

    // DSName "" or "sqlite": DBName is the path of an SQLite file (created when
    // missing). Otherwise DSName is a PostgreSQL host, optionally "host:port",
    // DBName the database, UName/Pwd the account. The password goes to the
    // driver as its own argument, never into a connection string or a message.
    // Any previous connection is replaced only when the new one opens.
    [[nodiscard]] Status login(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd);
    // login as a text: "Success" or "Failure" (lastError says why).
    QString LoginDB(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd);
    bool isOpen() const;
    // Creates or upgrades the tables of every registered schema component.
    [[nodiscard]] Status EnsureSchema();

    // A record set of the rows, or why the statement failed. RetErrMsg becomes
    // "Success", or "Failure" for a failure or an empty result.
    [[nodiscard]] Result<RecordsetPtr> fetch(const QString& sql, const QList<Value>& params = {});
    // fetch, with none for a failure.
    RecordsetPtr FetchSQL(const QString& sql, const QList<Value>& params = {});
    // One read of several (FetchSQLs).
    struct Read {
        QString sql;
        QList<Value> params;
    };
    // Several reads at once: on PostgreSQL they are sent together and answered in
    // one round trip. A record set for every read, in order, or none at all
    // (lastError says why) when any of them failed.
    std::vector<RecordsetPtr> FetchSQLs(const std::vector<Read>& reads);
    // FetchSQLs, with why when any of them failed.
    [[nodiscard]] Result<std::vector<RecordsetPtr>> fetchTogether(const std::vector<Read>& reads);
    // A read that may fail, such as a statement a host supplied, without failing
    // the transaction around it: on PostgreSQL it runs behind a savepoint, sent
    // with it in one round trip. As fetch otherwise.
    [[nodiscard]] Result<RecordsetPtr> fetchBehindSavepoint(const QString& sql, const QList<Value>& params = {});
    // fetchBehindSavepoint, with none for a failure.
    RecordsetPtr FetchSQLBehindSavepoint(const QString& sql, const QList<Value>& params = {});
    // Reads that may each fail, as fetchBehindSavepoint, without failing one
    // another: on PostgreSQL they are sent together, each behind its own savepoint,
    // in one round trip while none fails. Each read's record set, or why it failed.
    // Reads made on a guess (countFailures false) are not counted as failed reads
    // when they fail: a ReadFailureWatch does not see them.
    [[nodiscard]] std::vector<Result<RecordsetPtr>> fetchEachBehindSavepoint(const std::vector<Read>& reads,
                                                                             bool countFailures = true);
    // Whether reads asked for together cost about what one costs (PostgreSQL: one
    // round trip). Elsewhere each read costs the same, together or alone.
    bool sendsReadsTogether() const;
    // A record set with every column of one of the schema's tables and no rows, to
    // add rows to. Its columns are read once per connection; after that no
    // statement is sent. None for a table the schema does not know.
    RecordsetPtr NewRowsOf(const QString& table);
    // Runs a statement that returns no rows: the number of rows it changed, or why it failed.
    [[nodiscard]] Result<int> execute(const QString& sql, const QList<Value>& params = {});
    // execute as a text: "Success" or "Failure".
    QString ExecuteSQL(const QString& sql, const QList<Value>& params = {});
    // Rows the last successful execute changed.
    int rowsAffected() const;
    // Writes every pending insert, update and delete of the record set in one
    // transaction, reading identities and database-kept columns back. Returns the
    // same record set, or none when anything failed (then nothing was written and
    // the record set keeps its pending changes). A row changed or removed by
    // someone else since it was read makes the batch fail.
    [[nodiscard]] Result<RecordsetPtr> batchUpdate(const RecordsetPtr& rstBatch);
    // batchUpdate of several record sets in order, as one: every set is written or
    // none, each keeping its pending changes on failure. On PostgreSQL all their
    // statements go to the server together, in one round trip.
    [[nodiscard]] Status batchUpdateTogether(const std::vector<RecordsetPtr>& sets);
    // batchUpdate, with none for a failure.
    RecordsetPtr BatchUpdate2(const RecordsetPtr& rstBatch);
    QString RetErrMsg() const;
    // Why the last operation failed, as one line (describeSqlError; never holds secrets).
    QString lastError() const;

    // Transactions nest: the outermost is a real transaction, inner ones savepoints.
    // On SQLite the outermost takes the database's write lock at once, waiting up
    // to kLockWaitSeconds for another program to finish: only writes use them.
    // Each fails with the reason lastError also keeps ("not logged on" without a connection).
    [[nodiscard]] Status BeginTrans();
    // A transaction whose work is kept whole or not at all (one employee's): the
    // transactions opened inside it send no statement, and when one of them rolls
    // back the whole can no longer be committed, only rolled back. Nested in an
    // ordinary transaction it is a savepoint of its own.
    [[nodiscard]] Status BeginAllOrNothingTrans();
    // A savepoint even inside an all-or-nothing transaction, for a step that may
    // fail without failing the work around it. Closed by CommitTrans or RollbackTrans.
    [[nodiscard]] Status BeginSavepoint();
    [[nodiscard]] Status CommitTrans();
    // False when the rollback itself failed. A plain bool, not a Result: it runs on
    // the way out of a failure, where the first error is the one to report.
    bool RollbackTrans();
    int transactionDepth() const;
    // Inside a transaction: holds the employee until the transaction ends, so
    // that two programs working on the same employee take turns (PostgreSQL: an
    // advisory lock on the employee, waited for up to kLockWaitSeconds; SQLite:
    // the transaction's write lock does it already).
    [[nodiscard]] Status LockEmployee(qint32 masterId);
    // LockEmployee, with the lock sent before the next statement of the
    // transaction instead of on its own: on PostgreSQL in the same round trip
    // when that is a group of reads sent together. A failure to take it is that
    // statement's failure. Nothing is held until a statement follows.
    [[nodiscard]] Status LockEmployeeWithNextStatement(qint32 masterId);

    const SqlDialect& dialect() const;
    QSqlDatabase database() const;
    // Statements sent to the database since the connection opened (for tests and benchmarks).
    qint64 statementCount() const;
    // Times the program waited for the database's answer: statements sent together count once.
    qint64 roundTripCount() const;
    // Reads (FetchSQL) that failed since the connection opened, and the last one's reason.
    qint64 failedReadCount() const;
    QString lastFailedRead() const;

private:
    Status beginLevel(TransactionLevels::Kind kind);
    // The error lastError now holds, as a failed Status.
    Status failedWithLastError() const;

    friend class BatchWriter;
    friend class StatementLease;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Tells whether any read through the server failed since the watch was made. Many readers answer "none" both for "there is none" and for "it could
// not be read"; an operation that calculates from what it read checks this
// before it writes, so that a failed read is never taken for an empty one.
class ReadFailureWatch {
public:
    // No server (not logged on): nothing can fail.
    explicit ReadFailureWatch(const ClsServerExe* server);
    bool failed() const;
    QString reason() const;

private:
    const ClsServerExe* server_;
    qint64 start_ = 0;
};

std::unique_ptr<ClsServerExe> CreateDataServer();

} // namespace osp
