/*
 * Connects to an embedded SQLite file or a PostgreSQL server through a uniquely named Qt
 * connection, then reads rows into record sets, runs statements, writes record sets back and nests
 * transactions and savepoints. Public methods check the connection, bind parameters through Impl
 * and turn its results into record sets, Status or Result, keeping the reason in lastError and
 * counting failed reads. Transaction methods ask TransactionLevels which statement a begin, commit
 * or rollback needs. On PostgreSQL the BEGIN and any employee lock are held back (pendingBegin,
 * pendingLock) and sent later. A successful login must come before any other call, which otherwise
 * fails with "not logged on".
 */
#include "data/cls_server_exe.h"

#include "data/cls_server_exe_impl.h"
#include "data/migrations.h"
#include "data/schema_catalog.h"
#include "data/sql_text.h"
#include "data/batch_writer.h"

#include <QAtomicInt>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace osp {
namespace {

// Makes each connection name unique across every instance; atomic, so logins on different threads
// never get the same number.
QAtomicInt connectionCounter;

} // namespace


ClsServerExe::ClsServerExe() : d(std::make_unique<Impl>()) {}

// The cached statements and this object's QSqlDatabase handle are let go before removeDatabase,
// which expects no handle still referring to the connection.
ClsServerExe::~ClsServerExe()
{
    if (!d->connectionName.isEmpty()) {
        d->forgetPrepared();
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
    }
}

// Text form of login: "Success" or "Failure", with the reason left in lastError.
QString ClsServerExe::LoginDB(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd)
{
    return login(DSName, DBName, UName, Pwd) ? QStringLiteral("Success") : QStringLiteral("Failure");
}

// Falls back to a generic message when no reason was recorded.
Status ClsServerExe::failedWithLastError() const
{
    return Error(d->lastError.isEmpty() ? QStringLiteral("the database refused the statement") : d->lastError);
}

Status ClsServerExe::login(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd)
{
    // An empty data source or "sqlite" (any case, surrounding spaces ignored) picks the embedded
    // driver; anything else names a PostgreSQL host.
    const bool embedded = DSName.trimmed().isEmpty() || DSName.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    // fetchAndAddRelaxed returns the value before the increment, so the first name is
    // osp_connection_0.
    const QString name = QStringLiteral("osp_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    bool opened = false;
    QString failure;
    {
        // Kept in its own scope so this handle is destroyed before removeDatabase is called for a
        // failed attempt.
        QSqlDatabase db = QSqlDatabase::addDatabase(embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            failure = QStringLiteral("database driver not available");
        } else if (embedded) {
            if (DBName.trimmed().isEmpty()) {
                failure = QStringLiteral("no database file given");
            } else {
                db.setDatabaseName(DBName);
                // A writer waits this long for another program's write to finish.
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitSeconds * 1000));
                opened = db.open();
            }
        } else {
            // A data source "host:port", e.g. "db.local:5433", gives host db.local and port 5433;
            // only the last colon counts, and a colon at index 0 is not read as a port separator.
            // A port outside 1..65535 records a failure, so the connection is never opened.
            QString host = DSName.trimmed();
            int port = -1;
            const int colon = host.lastIndexOf(QLatin1Char(':'));
            if (colon > 0) {
                bool ok = false;
                port = host.mid(colon + 1).toInt(&ok);
                if (!ok || port <= 0 || port > 65535)
                    failure = QStringLiteral("bad port in data source");
                host = host.left(colon);
            }
            if (failure.isEmpty()) {
                db.setHostName(host);
                if (port > 0)
                    db.setPort(port);
                db.setDatabaseName(DBName);
                db.setUserName(UName);
                db.setPassword(Pwd);
                // libpq gives up on a host that does not answer within ten seconds.
                db.setConnectOptions(QStringLiteral("connect_timeout=10"));
                opened = db.open();
            }
        }
        // The driver's message is used only when no reason of our own was set first.
        if (!opened && failure.isEmpty())
            failure = describeSqlError(db.lastError());
        // WAL lets readers go on while another connection writes.
        if (opened && embedded) {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        } else if (opened) {
            // The schema check's "already exists" notices would reach the host's stderr through the driver.
            QSqlQuery quiet(db);
            quiet.exec(QStringLiteral("SET client_min_messages TO warning"));
            // A lock another session holds is waited for as long as SQLite waits, then refused.
            quiet.exec(QStringLiteral("SET lock_timeout = '%1s'").arg(kLockWaitSeconds));
        }
        if (!opened)
            db.close();
    }
    // A failed attempt leaves the previous connection, if any, in place and usable.
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        d->lastError = failure;
        return Error(failure);
    }
    // The new connection works: only now let the old one go.
    if (!d->connectionName.isEmpty()) {
        d->forgetPrepared();
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
    }
    d->connectionName = name;
    // The false argument fetches the connection without opening it again.
    d->db = QSqlDatabase::database(name, false);
    // Only the cache matching the driver gets the live connection; the other is detached with
    // nullptr.
    d->sqliteStatements.attach(embedded ? SqliteStatements::connectionOf(d->db) : nullptr);
    d->postgresStatements.attach(embedded ? nullptr : PgStatements::connectionOf(d->db));
    d->dialect = SqlDialect(embedded ? SqlDialect::Kind::SQLite : SqlDialect::Kind::PostgreSQL);
    // The new connection starts with no open level, no deferred BEGIN or lock and a zero statement
    // count; roundTrips is not reset.
    d->levels.reset();
    d->pendingBegin = false;
    d->pendingLock.reset();
    d->statements = 0;
    d->lastError.clear();
    return {};
}

// Needs both a completed login and Qt still reporting the connection open.
bool ClsServerExe::isOpen() const { return !d->connectionName.isEmpty() && d->db.isOpen(); }

Status ClsServerExe::EnsureSchema()
{
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return failedWithLastError();
    }
    // Dropped before and after the migrations, so no statement prepared on one side of them is
    // reused on the other.
    d->forgetPrepared();
    const bool ok = runMigrations(*this);
    d->forgetPrepared();
    if (!ok)
        return failedWithLastError();
    return {};
}

RecordsetPtr ClsServerExe::Impl::recordsetOf(ClsServerExe& owner, Rows& read)
{
    const TableDef* table = read.layout.table;
    auto rs = std::make_shared<Recordset>();
    rs->copyFieldsFrom(*read.layout.prototype);
    for (std::vector<Value>& values : read.rows)
        rs->appendFetchedRow(std::move(values));
    if (table && !table->identityColumn().isEmpty() && rs->hasField(table->identityColumn())) {
        rs->setSource(table->name, table->identityColumn());
        const QString tableName = table->name;
        const QString keyName = table->identityColumn();
        ClsServerExe* server = &owner;
        rs->setResyncer([server, tableName, keyName](Recordset& target) {
            const int keyIndex = target.fieldIndex(keyName);
            for (int row = 0; row < target.visibleRowCount(); ++row) {
                const Value key = target.valueAt(row, keyIndex);
                if (key.isEmptyOrNull())
                    continue;
                RecordsetPtr fresh = server->FetchSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tableName, keyName), {key});
                if (!fresh || fresh->EOF_())
                    continue;
                std::vector<Value> values;
                // Copied by name, so the column order of the fresh row does not matter.
                for (int f = 0; f < target.FieldCount(); ++f)
                    values.push_back(fresh->value(target.field(f).name));
                target.refreshRow(target.bookmarkAt(row), std::move(values));
            }
            return true;
        });
    }
    rs->MoveFirst();
    // An empty result reports "Failure" in RetErrMsg even though the read itself succeeded.
    errMsg = rs->RecordCount() == 0 ? QStringLiteral("Failure") : QStringLiteral("Success");
    return rs;
}

// A null record set from Impl::fetch becomes an error carrying lastError.
Result<RecordsetPtr> ClsServerExe::fetch(const QString& sql, const QList<Value>& params)
{
    if (RecordsetPtr rs = d->fetch(*this, sql, params, false))
        return rs;
    return failedWithLastError().error();
}

RecordsetPtr ClsServerExe::FetchSQL(const QString& sql, const QList<Value>& params) { return d->fetch(*this, sql, params, false); }

// Same as FetchSQL but runs through runRowsBehindSavepoint instead of runRows.
RecordsetPtr ClsServerExe::FetchSQLBehindSavepoint(const QString& sql, const QList<Value>& params)
{
    return d->fetch(*this, sql, params, true);
}

Result<RecordsetPtr> ClsServerExe::fetchBehindSavepoint(const QString& sql, const QList<Value>& params)
{
    if (RecordsetPtr rs = d->fetch(*this, sql, params, true))
        return rs;
    return failedWithLastError().error();
}

// True only on a PostgreSQL connection, the only one that attaches the PostgreSQL statement cache.
bool ClsServerExe::sendsReadsTogether() const { return d->postgresStatements.isAttached(); }

// Each read gets its own slot: one failing puts an error in its slot and the others still deliver
// rows; lastError ends as the last failure's reason. countFailures decides whether failures reach
// failedReadCount and so a ReadFailureWatch. When not logged on, every slot fails.
std::vector<Result<RecordsetPtr>> ClsServerExe::fetchEachBehindSavepoint(const std::vector<Read>& reads, bool countFailures)
{
    auto failed = [&] {
        if (countFailures)
            d->failedRead();
        return failedWithLastError().error();
    };
    d->errMsg.clear();
    std::vector<Result<RecordsetPtr>> out;
    out.reserve(reads.size());
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        for (std::size_t i = 0; i < reads.size(); ++i)
            out.push_back(failed());
        return out;
    }
    std::vector<Impl::Read> bound;
    bound.reserve(reads.size());
    for (const Read& read : reads)
        bound.push_back({read.sql, d->bindAll(read.params)});
    std::vector<Impl::Rows> rows;
    std::vector<std::optional<QString>> failures;
    // Both outputs are indexed like reads; a filled failures entry means rows at that index is not
    // used.
    d->runRowsEachBehindSavepoint(bound, &rows, &failures);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (failures[i]) {
            d->lastError = *failures[i];
            out.push_back(failed());
        } else {
            out.push_back(d->recordsetOf(*this, rows[i]));
        }
    }
    return out;
}

RecordsetPtr ClsServerExe::Impl::fetch(ClsServerExe& owner, const QString& sql, const QList<Value>& params, bool behindSavepoint)
{
    errMsg.clear();
    if (!owner.isOpen()) {
        lastError = QStringLiteral("not logged on");
        return failedRead();
    }
    Rows read;
    const QList<QVariant> bound = bindAll(params);
    if (!(behindSavepoint ? runRowsBehindSavepoint(sql, bound, &read) : runRows(sql, bound, nullptr, &read)))
        return failedRead();
    return recordsetOf(owner, read);
}

// Gives an empty record set with the table's columns, for adding rows. The name is checked against
// the catalog first and the catalog's own spelling goes into the SQL. The layout is read once with
// a query matching no row, then kept per table, so later calls make no round trip.
RecordsetPtr ClsServerExe::NewRowsOf(const QString& table)
{
    d->errMsg.clear();
    const TableDef* known = SchemaCatalog::instance().table(table);
    if (!known) {
        d->lastError = QStringLiteral("no such table: ") + table;
        return d->failedRead();
    }
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return d->failedRead();
    }
    if (auto kept = d->newRowLayouts.find(known->name); kept != d->newRowLayouts.end()) {
        Impl::Rows none;
        none.layout = kept->second;
        return d->recordsetOf(*this, none);
    }
    Impl::Rows none;
    // Passing the known table sets layout.table, which lets recordsetOf make the result updatable.
    if (!d->runRows(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(known->name), {}, known, &none))
        return d->failedRead();
    d->newRowLayouts.emplace(known->name, none.layout);
    return d->recordsetOf(*this, none);
}

// All reads run together; on any failure the result is empty rather than partial.
std::vector<RecordsetPtr> ClsServerExe::FetchSQLs(const std::vector<Read>& reads)
{
    d->errMsg.clear();
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        d->failedRead();
        return {};
    }
    std::vector<Impl::Read> bound;
    bound.reserve(reads.size());
    for (const Read& read : reads)
        bound.push_back({read.sql, d->bindAll(read.params)});
    std::vector<Impl::Rows> rows;
    if (!d->runRowsTogether(bound, &rows)) {
        d->failedRead();
        return {};
    }
    std::vector<RecordsetPtr> out;
    out.reserve(rows.size());
    for (Impl::Rows& read : rows)
        out.push_back(d->recordsetOf(*this, read));
    return out;
}

Result<std::vector<RecordsetPtr>> ClsServerExe::fetchTogether(const std::vector<Read>& reads)
{
    std::vector<RecordsetPtr> read = FetchSQLs(reads);
    // A size mismatch means failure; an empty list of reads succeeds with an empty result.
    if (read.size() != reads.size())
        return failedWithLastError().error();
    return read;
}

Result<int> ClsServerExe::execute(const QString& sql, const QList<Value>& params)
{
    // Reset first, so after a failure rowsAffected reads 0.
    d->rowsAffected = 0;
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return failedWithLastError().error();
    }
    Impl::Rows ran;
    if (!d->runRows(sql, d->bindAll(params), nullptr, &ran))
        return failedWithLastError().error();
    d->rowsAffected = ran.rowsAffected;
    return ran.rowsAffected;
}

QString ClsServerExe::ExecuteSQL(const QString& sql, const QList<Value>& params)
{
    return execute(sql, params) ? QStringLiteral("Success") : QStringLiteral("Failure");
}

int ClsServerExe::rowsAffected() const { return d->rowsAffected; }

// Null on failure, with the reason in lastError.
RecordsetPtr ClsServerExe::BatchUpdate2(const RecordsetPtr& rs) { return batchUpdate(rs).valueOr(nullptr); }

Result<RecordsetPtr> ClsServerExe::batchUpdate(const RecordsetPtr& rs)
{
    if (!rs)
        return Error(QStringLiteral("no record set to write"));
    if (const Status written = batchUpdateTogether({rs}); !written)
        return written.error();
    return rs;
}

// Plans every record set's writer before anything is sent, so an unwritable row or a record set
// without table, key or write access fails with no transaction begun. All planned statements then
// run in one go inside one transaction level, each writer checks its own slice, and only after
// CommitTrans succeeds are read-backs applied and changes accepted. Null record sets and record
// sets with nothing pending are skipped; if none remain, nothing is sent.
Status ClsServerExe::batchUpdateTogether(const std::vector<RecordsetPtr>& sets)
{
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return failedWithLastError();
    }
    std::vector<std::pair<Recordset*, std::unique_ptr<BatchWriter>>> writers;
    std::vector<Impl::Read> statements;
    for (const RecordsetPtr& rs : sets) {
        if (!rs)
            continue;
        // An edit still open is part of the batch, as it would be sent by the record set itself.
        if (rs->EditMode() != EditModeEnum::adEditNone)
            rs->Update();
        const std::vector<Recordset::PendingRow> pending = rs->pendingRows();
        if (pending.empty())
            continue;
        const TableDef* table = SchemaCatalog::instance().table(rs->sourceTable());
        const QString keyName = rs->keyField();
        if (!table || keyName.isEmpty() || rs->isReadOnly()) {
            d->lastError = QStringLiteral("record set is not updatable");
            return failedWithLastError();
        }
        auto writer = std::make_unique<BatchWriter>(*d, *rs, *table, keyName);
        if (!writer->plan(pending))
            return failedWithLastError();
        // Concatenated in writer order; the check loop below relies on this order and on each
        // writer's statement count.
        statements.insert(statements.end(), writer->statements().begin(), writer->statements().end());
        writers.emplace_back(rs.get(), std::move(writer));
    }
    if (writers.empty())
        return {};
    if (Status begun = BeginTrans(); !begun)
        return begun;
    std::vector<Impl::Rows> ran;
    bool ok = d->runRowsTogether(statements, &ran);
    // With writers of 3 and 2 statements, the first checks ran[0..3) and the second ran[3..5); the
    // loop stops at the first failed check or if running failed.
    for (std::size_t at = 0, w = 0; ok && w < writers.size(); ++w) {
        BatchWriter& writer = *writers[w].second;
        const std::size_t count = writer.statements().size();
        std::vector<Impl::Rows> own(std::make_move_iterator(ran.begin() + std::ptrdiff_t(at)),
                                    std::make_move_iterator(ran.begin() + std::ptrdiff_t(at + count)));
        ok = writer.check(own);
        at += count;
    }
    // The reason is saved because the rollback may replace lastError. Record sets keep their
    // pending rows, so the write can be tried again.
    if (!ok || !CommitTrans()) {
        const QString reason = d->lastError;
        RollbackTrans();
        d->lastError = reason;
        return failedWithLastError();
    }
    for (auto& [rs, writer] : writers) {
        writer->applyReadBacks();
        rs->acceptChanges();
    }
    return {};
}

// The "Success"/"Failure" text of the last read, separate from lastError.
QString ClsServerExe::RetErrMsg() const { return d->errMsg; }
QString ClsServerExe::lastError() const { return d->lastError; }

Status ClsServerExe::BeginTrans() { return beginLevel(TransactionLevels::Kind::Ordinary); }
Status ClsServerExe::BeginAllOrNothingTrans() { return beginLevel(TransactionLevels::Kind::AllOrNothing); }
Status ClsServerExe::BeginSavepoint() { return beginLevel(TransactionLevels::Kind::Savepoint); }

// levels.begin says which statement this level needs; for any other answer nothing is sent but the
// level is still recorded. opened runs only after the statement succeeded, so a failed begin
// leaves the depth unchanged.
Status ClsServerExe::beginLevel(TransactionLevels::Kind kind)
{
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return failedWithLastError();
    }
    bool ok = true;
    switch (d->levels.begin(kind)) {
    case TransactionLevels::Statement::Begin:
        if (d->dialect.isSQLite()) {
            // The write lock is taken at the start: a transaction that read first and
            // wrote later would be refused at once, without waiting, when another
            // program wrote meanwhile; this way it waits its turn (the busy timeout).
            ok = d->exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            // Sent with the transaction's first statement.
            d->pendingBegin = true;
        }
        break;
    case TransactionLevels::Statement::Savepoint:
        // The name carries the level number, e.g. osp_sp_2, so the matching release or rollback
        // names the same savepoint through savepointLevel.
        ok = d->exec(QStringLiteral("SAVEPOINT osp_sp_%1").arg(d->levels.savepointLevel()));
        break;
    default:
        break;
    }
    if (!ok)
        return failedWithLastError();
    d->levels.opened(kind);
    return {};
}

// levels.closed runs only on success, so a failed commit leaves the level open for RollbackTrans.
Status ClsServerExe::CommitTrans()
{
    bool ok = true;
    switch (d->levels.commit()) {
    case TransactionLevels::Statement::Refused:
        if (d->levels.depth() > 0)
            d->lastError = QStringLiteral("a step inside the transaction failed, so it cannot be committed");
        else
            d->lastError = QStringLiteral("no transaction is open");
        return failedWithLastError();
    case TransactionLevels::Statement::Commit:
        // Nothing was sent after the lock was asked for: there is nothing it need guard.
        d->pendingLock.reset();
        // Nothing sent at all: there is no transaction on the server to commit.
        ok = std::exchange(d->pendingBegin, false) || d->driverStep(&QSqlDatabase::commit);
        break;
    case TransactionLevels::Statement::Release: {
        // endingSavepoint reads true only while the RELEASE runs and is restored afterwards.
        const QScopedValueRollback ending(d->endingSavepoint, true);
        ok = d->exec(QStringLiteral("RELEASE SAVEPOINT osp_sp_%1").arg(d->levels.savepointLevel()));
        break;
    }
    default:
        break;
    }
    if (!ok)
        return failedWithLastError();
    d->levels.closed();
    return {};
}

// A refused rollback returns false without touching the levels; otherwise rolledBack always pops
// the level, even when the statements failed.
bool ClsServerExe::RollbackTrans()
{
    bool ok = true;
    switch (d->levels.rollback()) {
    case TransactionLevels::Statement::Refused:
        return false;
    case TransactionLevels::Statement::Rollback:
        d->pendingLock.reset();
        // The error that led to the rollback stays the one to report.
        ok = std::exchange(d->pendingBegin, false) || d->driverStep(&QSqlDatabase::rollback, false);
        break;
    case TransactionLevels::Statement::RollbackToRelease: {
        // A lock this level asked for goes with it, unsent.
        if (d->pendingLock && d->pendingLock->depth >= d->levels.depth())
            d->pendingLock.reset();
        const QScopedValueRollback ending(d->endingSavepoint, true);
        const int level = d->levels.savepointLevel();
        // ROLLBACK TO keeps the savepoint, so RELEASE follows to drop it; it is skipped when the
        // rollback itself failed.
        ok = d->exec(QStringLiteral("ROLLBACK TO SAVEPOINT osp_sp_%1").arg(level))
            && d->exec(QStringLiteral("RELEASE SAVEPOINT osp_sp_%1").arg(level));
        break;
    }
    default:
        break;
    }
    d->levels.rolledBack();
    return ok;
}

int ClsServerExe::transactionDepth() const { return d->levels.depth(); }

// Asks for the lock, then sends it at once instead of with the next statement.
Status ClsServerExe::LockEmployee(qint32 masterId)
{
    if (const Status asked = LockEmployeeWithNextStatement(masterId); !asked)
        return asked;
    // Held until the transaction ends; taken again by the same session, it is granted at once.
    if (!d->sendPending())
        return failedWithLastError();
    return {};
}

Status ClsServerExe::LockEmployeeWithNextStatement(qint32 masterId)
{
    // Refused outside any transaction level.
    if (d->levels.depth() <= 0) {
        d->lastError = QStringLiteral("an employee is locked inside a transaction only");
        return failedWithLastError();
    }
    // SQLite: the transaction holds the database's write lock already.
    if (d->dialect.isSQLite())
        return {};
    // One still waiting (another employee's, nested) goes first, so it is not lost.
    if (!d->sendWaitingLock())
        return failedWithLastError();
    // Bound values are the lock class and the employee id; the depth lets a rollback of this
    // level, or a deeper one, discard it.
    d->pendingLock = Impl::PendingLock{{QVariant(kEmployeeLockClass), QVariant(int(masterId))}, d->levels.depth()};
    return {};
}

const SqlDialect& ClsServerExe::dialect() const { return d->dialect; }
QSqlDatabase ClsServerExe::database() const { return d->db; }
qint64 ClsServerExe::statementCount() const { return d->statements; }
qint64 ClsServerExe::roundTripCount() const { return d->roundTrips; }
qint64 ClsServerExe::failedReadCount() const { return d->failedReads; }
QString ClsServerExe::lastFailedRead() const { return d->lastFailedRead; }

// Takes the failed-read count at construction; failed() is true once any read failure has been
// counted since. A null server never reports a failure.
ReadFailureWatch::ReadFailureWatch(const ClsServerExe* server)
    : server_(server), start_(server ? server->failedReadCount() : 0)
{
}

bool ReadFailureWatch::failed() const { return server_ && server_->failedReadCount() != start_; }

QString ReadFailureWatch::reason() const
{
    const QString why = server_ ? server_->lastFailedRead() : QString();
    return why.isEmpty() ? QStringLiteral("a read from the database failed")
                         : QStringLiteral("a read from the database failed: %1").arg(why);
}

// Returns a server that is not logged on yet.
std::unique_ptr<ClsServerExe> CreateDataServer() { return std::make_unique<ClsServerExe>(); }

} // namespace osp
