#pragma once

// The inside of the data server, shared by the pieces of the data layer that
// talk to the driver (the server itself and the batch writer).

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "data/sql_error_text.h"
#include "data/sql_text.h"
#include "data/pg_statements.h"
#include "data/sqlite_statements.h"

#include <QHash>
#include <optional>
#include <unordered_map>
#include <utility>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <vector>

namespace osp {

struct ResultColumn {
    QString name;
    ColumnKind kind;
};


inline ColumnKind kindFromField(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Double;
    case QMetaType::QDate:
        return ColumnKind::Date;
    case QMetaType::QDateTime:
        return ColumnKind::DateTime;
    case QMetaType::QString:
        return ColumnKind::Text;
    default:
        return ColumnKind::Unknown;
    }
}

// What a statement's result columns are: worked out the first time a kept
// statement runs and kept with it, since the text (and so the columns) of a
// kept statement never changes. Columns the schema does not name take their
// type from the driver, which may judge it by the first row's value: a layout
// with such a column is worked out again on every run.
struct ResultLayout {
    bool described = false;
    bool stable = false;               // every column's kind comes from the schema
    const TableDef* table = nullptr;   // the one table a SELECT * reads, or none
    std::vector<ResultColumn> columns;
    std::shared_ptr<Recordset> prototype; // no rows: the fields a fetched record set starts from
};

// One statement prepared on the connection, with its result layout.
struct PreparedStatement {
    explicit PreparedStatement(const QSqlDatabase& db) : query(db)
    {
        // Forward only saves SQLite a copy of the rows. PostgreSQL's driver would read
        // them one at a time instead, and leave libpq in that mode for the next
        // statement sent together with others (PgStatements::runTogether).
        query.setForwardOnly(db.driverName() != QLatin1String("QPSQL"));
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    QSqlQuery query;
    ResultLayout layout;
    quint64 lastUse = 0;
};

// A statement lent out of the server's cache for one run. Move-only: whoever
// holds it reads the result; when it goes out of scope the statement is
// finished (no cursor stays open) and goes back to the cache. A statement in
// use is out of the cache, so a nested run of the same text prepares its own.
class StatementLease {
public:
    StatementLease() = default;
    StatementLease(ClsServerExe::Impl* owner, QString sql, std::unique_ptr<PreparedStatement> statement, quint64 generation)
        : owner_(owner), sql_(std::move(sql)), statement_(std::move(statement)), generation_(generation)
    {
    }
    StatementLease(StatementLease&& other) noexcept { *this = std::move(other); }
    StatementLease& operator=(StatementLease&& other) noexcept
    {
        if (this != &other) {
            release();
            owner_ = std::exchange(other.owner_, nullptr);
            sql_ = std::move(other.sql_);
            statement_ = std::move(other.statement_);
            generation_ = other.generation_;
        }
        return *this;
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    ~StatementLease() { release(); }

    explicit operator bool() const { return bool(statement_); }
    QSqlQuery& operator*() const { return statement_->query; }
    QSqlQuery* operator->() const { return &statement_->query; }
    ResultLayout& layout() const { return statement_->layout; }
    // Finishes the statement and gives it back now.
    inline void release();

private:
    ClsServerExe::Impl* owner_ = nullptr;
    QString sql_; // "" for a statement that is not kept
    std::unique_ptr<PreparedStatement> statement_;
    quint64 generation_ = 0;
};

struct ClsServerExe::Impl {
    QString connectionName;
    QSqlDatabase db;
    SqlDialect dialect{SqlDialect::Kind::SQLite};
    QString errMsg;
    QString lastError;
    TransactionLevels levels;
    qint64 statements = 0;
    // Times the program waited for the database's answer (several statements sent together count once).
    qint64 roundTrips = 0;
    qint64 failedReads = 0;
    QString lastFailedRead;
    int rowsAffected = 0;

    // Prepared statements by their text, reused: parsing and preparing a statement
    // again costs more than running it. The least recently used go first.
    static constexpr std::size_t kPreparedLimit = 64;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>> prepared;
    quint64 useClock = 0;
    // Statements with values go through each database's own library; the layouts of their results, by text.
    SqliteStatements sqliteStatements;
    PgStatements postgresStatements;
    std::unordered_map<QString, ResultLayout> nativeLayouts;
    // The same layouts by what they are made of (the table, and each column's name
    // and kind as the driver gave them): a host's statement differs from one run to
    // the next only in the values written into its text, and gives the same columns.
    std::unordered_map<QString, ResultLayout> layoutsByColumns;
    // The columns of tables rows are added to (NewRowsOf), by table.
    std::unordered_map<QString, ResultLayout> newRowLayouts;
    // Bumped when the kept statements are dropped: one lent out before is not taken back.
    quint64 generation = 0;

    // Drops every prepared statement (before the connection closes or changes,
    // and when a table changes).
    void forgetPrepared()
    {
        prepared.clear();
        sqliteStatements.clear();
        postgresStatements.clear();
        nativeLayouts.clear();
        layoutsByColumns.clear();
        newRowLayouts.clear();
        ++generation;
    }
    static bool changesSchema(const QString& sql)
    {
        const QString head = sql.trimmed().left(6).toUpper();
        return head.startsWith(QLatin1String("ALTER")) || head.startsWith(QLatin1String("DROP"))
            || head.startsWith(QLatin1String("CREATE"));
    }

    void giveBack(const QString& sql, std::unique_ptr<PreparedStatement> statement, quint64 lentAt)
    {
        if (sql.isEmpty() || lentAt != generation || prepared.count(sql))
            return;
        if (prepared.size() >= kPreparedLimit) {
            auto oldest = prepared.begin();
            for (auto p = prepared.begin(); p != prepared.end(); ++p)
                if (p->second->lastUse < oldest->second->lastUse)
                    oldest = p;
            prepared.erase(oldest);
        }
        prepared.emplace(sql, std::move(statement));
    }

    // A NUL would end the text early in SQLite and fail in PostgreSQL: refused alike.
    bool holdsNul(const QList<QVariant>& bound)
    {
        for (const QVariant& value : bound) {
            if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
                lastError = QStringLiteral("a text value may not contain a NUL character");
                return true;
            }
        }
        return false;
    }

    // An employee's lock asked for and not sent yet (PostgreSQL): it goes before
    // the next statement of the transaction, in the same round trip when that is
    // a group of reads. `depth` is the transaction level that asked for it.
    struct PendingLock {
        QList<QVariant> bound;
        int depth = 0;
    };
    std::optional<PendingLock> pendingLock;
    // Set while a savepoint is released or rolled back: such a statement does not
    // send the lock (taken inside a savepoint rolled back, it would be let go).
    bool endingSavepoint = false;
    static QString employeeLockSql()
    {
        return QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), CAST(? AS INTEGER))");
    }
    // A transaction begun and not yet told to the server (PostgreSQL): BEGIN goes
    // with the transaction's first statement, in the same round trip when that is
    // a group of reads. A transaction that ends with nothing sent costs nothing.
    bool pendingBegin = false;
    bool sendPendingBegin() { return !std::exchange(pendingBegin, false) || driverStep(&QSqlDatabase::transaction); }

    // Sends the pending BEGIN and lock, if any, alone; false (lastError says why)
    // when that failed.
    bool sendPending() { return sendPendingBegin() && sendWaitingLock(); }
    // Sends a lock asked for and not sent yet, if any, alone (with the BEGIN it needs).
    bool sendWaitingLock()
    {
        if (!pendingLock || endingSavepoint)
            return true;
        if (!sendPendingBegin())
            return false;
        const QList<QVariant> bound = pendingLock->bound;
        pendingLock.reset();
        Rows held;
        return runRows(employeeLockSql(), bound, nullptr, &held);
    }

    // Runs the statement; the lease holds its result (a kept prepared statement,
    // or one made for this statement alone), empty when it failed.
    StatementLease run(const QString& sql, const QList<QVariant>& bound)
    {
        if (!sendPending())
            return {};
        ++statements;
        ++roundTrips;
        if (holdsNul(bound))
            return {};
        // Statements without values run as they are (PostgreSQL cannot prepare DDL).
        if (bound.isEmpty()) {
            auto once = std::make_unique<PreparedStatement>(db);
            // A changed table may change what a kept statement returns (PostgreSQL refuses to run it then).
            if (changesSchema(sql))
                forgetPrepared();
            if (!once->query.exec(sql)) {
                lastError = describeSqlError(once->query.lastError());
                return {};
            }
            return StatementLease(this, QString(), std::move(once), generation);
        }
        std::unique_ptr<PreparedStatement> statement;
        if (auto kept = prepared.find(sql); kept != prepared.end()) {
            statement = std::move(kept->second);
            prepared.erase(kept);
        } else {
            statement = std::make_unique<PreparedStatement>(db);
            if (!statement->query.prepare(sql)) {
                lastError = describeSqlError(statement->query.lastError());
                return {};
            }
        }
        statement->lastUse = ++useClock;
        for (int i = 0; i < bound.size(); ++i)
            statement->query.bindValue(i, bound.at(i));
        const bool ran = statement->query.exec();
        // A statement that failed is not kept: it may hold values of this run that the next would send again.
        StatementLease lease(this, ran ? sql : QString(), std::move(statement), generation);
        if (!ran) {
            lastError = describeSqlError(lease->lastError());
            return {};
        }
        return lease;
    }

    QList<QVariant> bindAll(const QList<Value>& params) const
    {
        QList<QVariant> out;
        out.reserve(params.size());
        for (const Value& v : params)
            out.append(dialect.toDb(v));
        return out;
    }

    // The result columns of the statement just run, with their kinds; `stable`
    // (when given) tells whether the schema named every one.
    static std::vector<ResultColumn> describe(const std::vector<DriverColumn>& driverColumns, const QString& table, bool* stable = nullptr)
    {
        const SchemaCatalog& catalog = SchemaCatalog::instance();
        const TableDef* source = table.isEmpty() ? nullptr : catalog.table(table);
        std::vector<ResultColumn> columns;
        columns.reserve(driverColumns.size());
        bool fromSchema = true;
        for (const DriverColumn& column : driverColumns) {
            const QString name = catalog.canonicalName(column.name);
            const ColumnDef* def = source ? source->column(name) : nullptr;
            ColumnKind kind = def ? def->kind : catalog.unambiguousKind(name);
            if (kind == ColumnKind::Unknown) {
                kind = column.driverKind;
                fromSchema = false;
            }
            columns.push_back({name, kind});
        }
        if (stable)
            *stable = fromSchema;
        return columns;
    }
    static std::vector<DriverColumn> driverColumnsOf(const QSqlRecord& record)
    {
        std::vector<DriverColumn> columns;
        columns.reserve(std::size_t(record.count()));
        for (int i = 0; i < record.count(); ++i)
            columns.push_back({record.fieldName(i), kindFromField(record.field(i))});
        return columns;
    }

    // Works the layout out from the driver's columns, unless it is kept from an
    // earlier run or was made for another text with the same columns.
    const ResultLayout& describeLayout(ResultLayout& layout, const std::vector<DriverColumn>& driverColumns, const TableDef* table)
    {
        if (layout.described && layout.stable)
            return layout;
        QString made = table ? table->name : QString();
        for (const DriverColumn& column : driverColumns)
            made += QLatin1Char('\x1f') + column.name + QLatin1Char('\x1e') + QString::number(int(column.driverKind));
        if (const auto known = layoutsByColumns.find(made); known != layoutsByColumns.end()) {
            layout = known->second;
            return layout;
        }
        layout.table = table;
        layout.prototype = std::make_shared<Recordset>();
        layout.columns = describe(driverColumns, table ? table->name : QString(), &layout.stable);
        for (const ResultColumn& column : layout.columns) {
            const ColumnDef* def = table ? table->column(column.name) : nullptr;
            const bool readOnly = !table || !def || def->isReadOnly();
            ValueType type = valueTypeFor(column.kind);
            if (type == ValueType::Empty)
                type = ValueType::String;
            layout.prototype->appendField(column.name, type, readOnly);
        }
        layout.described = true;
        if (layoutsByColumns.size() >= kPreparedLimit * 4)
            layoutsByColumns.clear();
        layoutsByColumns.emplace(std::move(made), layout);
        return layout;
    }

    // The layout of a result read through a database's own library, kept by its
    // text. `table` is the table the rows belong to; without one, the table a
    // SELECT * reads, found from the text.
    const ResultLayout& nativeLayout(const QString& sql, const std::vector<DriverColumn>& driverColumns, const TableDef* table)
    {
        // Texts made for one run (a host's own SQL, a batch of rows) would pile up: past a bound, start afresh.
        if (nativeLayouts.size() >= kPreparedLimit * 4 && !nativeLayouts.count(sql))
            nativeLayouts.clear();
        ResultLayout& kept = nativeLayouts[sql];
        if (kept.described && kept.stable)
            return kept;
        return describeLayout(kept, driverColumns, table ? table : tableReadBy(sql));
    }
    static const TableDef* tableReadBy(const QString& sql)
    {
        const SingleTableSource source = singleTableSource(sql);
        return source.table.isEmpty() ? nullptr : SchemaCatalog::instance().table(source.table);
    }

    // Every row a statement gave back, each value as its column's kind reads it.
    struct Rows {
        // A copy: the layout it came from may go with its statement.
        ResultLayout layout;
        std::vector<std::vector<Value>> rows;
        int rowsAffected = 0;
    };
    // Runs a statement and reads all it gives back, through the database's own
    // library where it can, else through QtSql. False (lastError says why) on failure.
    static void readRows(Rows* out, auto&& hasRow, auto&& advance, auto&& valueOf)
    {
        const std::vector<ResultColumn>& columns = out->layout.columns;
        const int count = int(columns.size());
        for (bool row = hasRow(); row; row = advance()) {
            std::vector<Value> values;
            values.reserve(std::size_t(count));
            for (int i = 0; i < count; ++i)
                values.push_back(valueOf(i, columns[std::size_t(i)].kind));
            out->rows.push_back(std::move(values));
        }
    }
    void rowsOf(const QString& sql, const PgStatements::Result& result, const TableDef* table, Rows* out)
    {
        out->layout = nativeLayout(sql, result.columns(), table);
        int row = 0;
        readRows(out, [&] { return row < result.rowCount(); }, [&] { return ++row < result.rowCount(); },
                 [&](int i, ColumnKind kind) { return result.value(row, i, kind); });
        out->rowsAffected = result.rowsAffected();
    }

    bool runRows(const QString& sql, const QList<QVariant>& bound, const TableDef* table, Rows* out)
    {
        if (!sendPending())
            return false;
        if (sqliteStatements.isAttached() && SqliteStatements::suits(sql)) {
            ++statements;
            ++roundTrips;
            if (holdsNul(bound))
                return false;
            QSqlError error;
            SqliteStatements::Run run = sqliteStatements.run(sql, bound, dialect, &error);
            if (!run) {
                lastError = describeSqlError(error);
                return false;
            }
            out->layout = nativeLayout(sql, run.columns(), table);
            readRows(out, [&] { return run.hasRow(); }, [&] { return run.next(); },
                     [&](int i, ColumnKind kind) { return run.value(i, kind); });
            // A damaged page can end the rows early: that is a failure, not fewer rows.
            if (run.failed()) {
                lastError = describeSqlError(run.failure());
                return false;
            }
            out->rowsAffected = run.changes();
            return true;
        }
        if (postgresStatements.isAttached() && PgStatements::suits(sql, bound)) {
            ++statements;
            ++roundTrips;
            if (holdsNul(bound))
                return false;
            QSqlError error;
            const PgStatements::Result result = postgresStatements.run(sql, bound, dialect, &error);
            if (!result) {
                lastError = describeSqlError(error);
                return false;
            }
            rowsOf(sql, result, table, out);
            return true;
        }
        StatementLease ran = run(sql, bound);
        if (!ran)
            return false;
        QSqlQuery& query = *ran;
        out->layout = layoutOf(ran, table ? table : tableReadBy(sql));
        readRows(out, [&] { return query.next(); }, [&] { return query.next(); },
                 [&](int i, ColumnKind kind) { return dialect.fromDb(query.value(i), kind); });
        if (query.lastError().isValid()) {
            lastError = query.lastError().text();
            return false;
        }
        out->rowsAffected = query.numRowsAffected();
        return true;
    }

    // Counts a failed read and keeps its reason: a read's failure is never taken for an empty result.
    RecordsetPtr failedRead()
    {
        errMsg = QStringLiteral("Failure");
        ++failedReads;
        lastFailedRead = lastError;
        return nullptr;
    }

    // The record set of a read's rows, able to read its rows again by key.
    RecordsetPtr recordsetOf(ClsServerExe& owner, Rows& read);
    // A read in full as a record set (FetchSQL; behind a savepoint, FetchSQLBehindSavepoint).
    RecordsetPtr fetch(ClsServerExe& owner, const QString& sql, const QList<Value>& params, bool behindSavepoint);

    // One statement of several run together (a read, or a write whose rows come back).
    struct Read {
        QString sql;
        QList<QVariant> bound;
        const TableDef* table = nullptr; // the table its rows are typed by, when known
    };
    // Runs the statements in order; on PostgreSQL they are sent together and answered
    // in one round trip. False (lastError says why) when any failed.
    bool runRowsTogether(const std::vector<Read>& reads, std::vector<Rows>* out)
    {
        out->assign(reads.size(), Rows{});
        bool together = postgresStatements.isAttached() && reads.size() > 1;
        for (const Read& read : reads)
            together = together && PgStatements::suits(read.sql, read.bound) && !holdsNul(read.bound);
        if (!together) {
            for (std::size_t i = 0; i < reads.size(); ++i)
                if (!runRows(reads[i].sql, reads[i].bound, reads[i].table, &(*out)[i]))
                    return false;
            return true;
        }
        // A pending BEGIN and lock on the employee go first, in the same round trip.
        static const QString beginSql = QStringLiteral("BEGIN");
        static const QList<QVariant> none;
        const bool begin = std::exchange(pendingBegin, false);
        const QString lockSql = employeeLockSql();
        std::optional<PendingLock> lock;
        lock.swap(pendingLock);
        std::vector<PgStatements::Request> requests;
        requests.reserve(reads.size() + 2);
        if (begin)
            requests.push_back({&beginSql, &none});
        if (lock)
            requests.push_back({&lockSql, &lock->bound});
        for (const Read& read : reads)
            requests.push_back({&read.sql, &read.bound});
        statements += qint64(requests.size());
        ++roundTrips;
        QSqlError error;
        const std::vector<PgStatements::Result> results = postgresStatements.runTogether(requests, dialect, &error);
        if (results.empty()) {
            lastError = describeSqlError(error);
            // Failed before anything was sent: the transaction is still to begin.
            if (begin && !postgresStatements.inTransaction())
                pendingBegin = true;
            return false;
        }
        const std::size_t first = (begin ? 1 : 0) + (lock ? 1 : 0);
        for (std::size_t i = 0; i < reads.size(); ++i)
            rowsOf(reads[i].sql, results[first + i], reads[i].table, &(*out)[i]);
        return true;
    }

    // A read that may fail without failing the transaction around it. PostgreSQL
    // refuses every later statement of a transaction in which one failed, so there
    // it runs behind a savepoint, sent with the read in one round trip. On SQLite a
    // failed read leaves the transaction as it was.
    bool runRowsBehindSavepoint(const QString& sql, const QList<QVariant>& bound, Rows* out)
    {
        std::vector<Rows> rows;
        std::vector<std::optional<QString>> failures;
        runRowsEachBehindSavepoint({{sql, bound}}, &rows, &failures);
        if (failures[0]) {
            lastError = *failures[0];
            return false;
        }
        *out = std::move(rows[0]);
        return true;
    }

    // Reads that may each fail (statements a host supplied) without failing the
    // transaction or one another. On PostgreSQL inside a transaction they are sent
    // together, each behind its own savepoint: one round trip while none fails.
    // (*failures)[i] holds why read i failed; out[i] its rows otherwise.
    void runRowsEachBehindSavepoint(const std::vector<Read>& reads, std::vector<Rows>* out,
                                    std::vector<std::optional<QString>>* failures)
    {
        out->assign(reads.size(), Rows{});
        failures->assign(reads.size(), std::nullopt);
        // The lock belongs to the transaction, not to the savepoints.
        if (!sendPending()) {
            failures->assign(reads.size(), lastError);
            return;
        }
        const bool guarded = postgresStatements.isAttached() && levels.depth() > 0;
        bool together = guarded;
        for (const Read& read : reads)
            together = together && PgStatements::suits(read.sql, read.bound) && !holdsNul(read.bound);
        if (!together) {
            for (std::size_t i = 0; i < reads.size(); ++i) {
                const bool read = guarded ? runRowsBehindQtSqlSavepoint(reads[i].sql, reads[i].bound, &(*out)[i])
                                          : runRows(reads[i].sql, reads[i].bound, nullptr, &(*out)[i]);
                if (!read)
                    (*failures)[i] = lastError;
            }
            return;
        }
        std::vector<PgStatements::Request> requests;
        requests.reserve(reads.size());
        for (const Read& read : reads)
            requests.push_back({&read.sql, &read.bound});
        statements += 3 * qint64(reads.size());
        std::vector<QSqlError> errors;
        int trips = 0;
        const std::vector<PgStatements::Result> results = postgresStatements.runEachBehindSavepoint(requests, dialect, &errors, &trips);
        roundTrips += trips;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            if (results[i]) {
                rowsOf(reads[i].sql, results[i], nullptr, &(*out)[i]);
            } else {
                lastError = describeSqlError(errors[i]);
                (*failures)[i] = lastError;
            }
        }
    }

    // A read behind a savepoint made through QtSql: for a statement libpq is not given.
    bool runRowsBehindQtSqlSavepoint(const QString& sql, const QList<QVariant>& bound, Rows* out)
    {
        if (!exec(QStringLiteral("SAVEPOINT osp_guarded_read")))
            return false;
        if (runRows(sql, bound, nullptr, out))
            return exec(QStringLiteral("RELEASE SAVEPOINT osp_guarded_read"));
        const QString failure = lastError;
        if (exec(QStringLiteral("ROLLBACK TO SAVEPOINT osp_guarded_read")))
            exec(QStringLiteral("RELEASE SAVEPOINT osp_guarded_read"));
        lastError = failure;
        return false;
    }

    // The lease's layout, worked out now unless it is kept from an earlier run.
    const ResultLayout& layoutOf(StatementLease& lease, const TableDef* table)
    {
        ResultLayout& layout = lease.layout();
        if (layout.described && layout.stable)
            return layout;
        return describeLayout(layout, driverColumnsOf(lease->record()), table);
    }

    // A step of the transaction the driver runs itself: counted like a statement,
    // and its error kept when it fails (unless the caller keeps an earlier one).
    bool driverStep(bool (QSqlDatabase::*step)(), bool keepError = true)
    {
        ++statements;
        ++roundTrips;
        const bool ok = (db.*step)();
        if (!ok && keepError)
            lastError = describeSqlError(db.lastError());
        return ok;
    }

    bool exec(const QString& sql, const QList<QVariant>& bound = {})
    {
        StatementLease query = run(sql, bound);
        return bool(query);
    }
};

void StatementLease::release()
{
    if (!statement_)
        return;
    statement_->query.finish();
    if (owner_)
        owner_->giveBack(sql_, std::move(statement_), generation_);
    statement_.reset();
    owner_ = nullptr;
}

} // namespace osp
