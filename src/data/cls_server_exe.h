#pragma once

#include "data/recordset.h"
#include "data/sql_dialect.h"
#include "data/sql_error_text.h"
#include "data/transaction_levels.h"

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
// failures come back as "Failure", none or false.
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
    QString LoginDB(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd);
    bool isOpen() const;
    // Creates or upgrades the tables of every registered schema component.
    bool EnsureSchema();

    // A record set of the rows (none when the statement failed). errMsg becomes
    // "Success", or "Failure" for a failure or an empty result.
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
    // A read that may fail, such as a statement a host supplied, without failing
    // the transaction around it: on PostgreSQL it runs behind a savepoint, sent
    // with it in one round trip. As FetchSQL otherwise.
    RecordsetPtr FetchSQLBehindSavepoint(const QString& sql, const QList<Value>& params = {});
    // A record set with every column of one of the schema's tables and no rows, to
    // add rows to. Its columns are read once per connection; after that no
    // statement is sent. None for a table the schema does not know.
    RecordsetPtr NewRowsOf(const QString& table);
    // "Success" or "Failure".
    QString ExecuteSQL(const QString& sql, const QList<Value>& params = {});
    // Rows the last successful ExecuteSQL changed.
    int rowsAffected() const;
    // Writes every pending insert, update and delete of the record set in one
    // transaction, reading identities and database-kept columns back. Returns the
    // same record set, or none when anything failed (then nothing was written and
    // the record set keeps its pending changes). A row changed or removed by
    // someone else since it was read makes the batch fail.
    RecordsetPtr BatchUpdate2(const RecordsetPtr& rstBatch);
    QString RetErrMsg() const;
    // Why the last operation failed, as one line (describeSqlError; never holds secrets).
    QString lastError() const;

    // Transactions nest: the outermost is a real transaction, inner ones savepoints.
    // On SQLite the outermost takes the database's write lock at once, waiting up
    // to kLockWaitSeconds for another program to finish: only writes use them.
    bool BeginTrans();
    // A transaction whose work is kept whole or not at all (one employee's): the
    // transactions opened inside it send no statement, and when one of them rolls
    // back the whole can no longer be committed, only rolled back. Nested in an
    // ordinary transaction it is a savepoint of its own.
    bool BeginAllOrNothingTrans();
    // A savepoint even inside an all-or-nothing transaction, for a step that may
    // fail without failing the work around it. Closed by CommitTrans or RollbackTrans.
    bool BeginSavepoint();
    bool CommitTrans();
    bool RollbackTrans();
    int transactionDepth() const;
    // Inside a transaction: holds the employee until the transaction ends, so
    // that two programs working on the same employee take turns (PostgreSQL: an
    // advisory lock on the employee, waited for up to kLockWaitSeconds; SQLite:
    // the transaction's write lock does it already). False with lastError.
    bool LockEmployee(qint32 masterId);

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
    bool beginLevel(TransactionLevels::Kind kind);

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
