/*
 * Times the engine's own bulk write of the daily breakdown rows, without Qt SQL. On PostgreSQL the
 * rows leave DB_OSP_DAILY_BREAKDOWN by COPY TO STDOUT and go into the raw copy table by COPY FROM
 * STDIN over a second libpq connection; on any other driver the SQLite library writes them with
 * multi-row INSERT statements. Each path reads the rows untimed, empties the copy and times one
 * transaction. measureWriteFloor chooses the path by driver name and then counts the copy's rows
 * through the component's connection, turning a short write into a failure. unique_ptr deleters
 * free every libpq and SQLite handle on every return.
 */
#include "write_floor.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "data/schema_catalog.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace osp::bench {
namespace {

// Every column except the identity and database-kept ones, in catalogue order, so both paths write
// the same columns.
QStringList writtenColumns()
{
    QStringList names;
    if (const TableDef* table = SchemaCatalog::instance().table(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")))
        for (const ColumnDef& column : table->columns)
            if (!column.isReadOnly())
                names << column.name;
    return names;
}

double secondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// ---- PostgreSQL: COPY through libpq ---------------------------------------------------

struct PgConnectionDeleter {
    // unique_ptr never calls this for null, so only real connections reach PQfinish.
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionDeleter>;

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// A second connection with the component's own log-on; the values go to libpq
// as keyword parameters, never pasted into a connection string.
PgConnection connectLike(const QSqlDatabase& db, QString* why)
{
    const QByteArray host = db.hostName().toUtf8();
    // QSqlDatabase reports -1 when no port is set; libpq then gets PostgreSQL's usual 5432.
    const QByteArray port = QByteArray::number(db.port() > 0 ? db.port() : 5432);
    const QByteArray name = db.databaseName().toUtf8();
    const QByteArray user = db.userName().toUtf8();
    const QByteArray password = db.password().toUtf8();
    // Both arrays end in nullptr as libpq requires; with the final 0 the dbname value is taken as
    // a name, not expanded as a connection string.
    const char* keywords[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(), user.constData(),
                            password.constData(), "10", nullptr};
    // Null only when libpq ran out of memory, hence that message below.
    PgConnection connection(PQconnectdbParams(keywords, values, 0));
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
        *why = QStringLiteral("libpq could not connect: ") +
               QString::fromUtf8(connection ? PQerrorMessage(connection.get()) : "out of memory").trimmed();
        return nullptr;
    }
    return connection;
}

bool runCommand(PGconn* connection, const QByteArray& sql, QString* why)
{
    PgResult result(PQexec(connection, sql.constData()));
    // PQresultStatus on a null result reports a fatal error, so a lost result also ends up as a
    // failure here.
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK || PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        return true;
    *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    return false;
}

// The rows in COPY's own text form, exactly as the server will read them back.
bool copyOut(PGconn* connection, const QByteArray& sql, QByteArray* rows, long* count, QString* why)
{
    PgResult start(PQexec(connection, sql.constData()));
    // Any status but PGRES_COPY_OUT means the server did not start the copy.
    if (PQresultStatus(start.get()) != PGRES_COPY_OUT) {
        *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return false;
    }
    char* line = nullptr;
    int length = 0;
    // In blocking mode each call returns one row's length, -1 at the end or -2 on error, so count
    // is the number of rows; each buffer is freed once appended.
    while ((length = PQgetCopyData(connection, &line, 0)) > 0) {
        rows->append(line, length);
        PQfreemem(line);
        ++*count;
    }
    // After the data, PQgetResult carries the copy's final status, which must be checked even when
    // every row arrived.
    PgResult end(PQgetResult(connection));
    if (length == -2 || PQresultStatus(end.get()) != PGRES_COMMAND_OK) {
        *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return false;
    }
    return true;
}

bool copyIn(PGconn* connection, const QByteArray& sql, const QByteArray& rows, QString* why)
{
    PgResult start(PQexec(connection, sql.constData()));
    if (PQresultStatus(start.get()) != PGRES_COPY_IN) {
        *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return false;
    }
    // Sent in 1 MiB pieces because PQputCopyData takes an int length: 2.5 MiB goes as 1, 1 and 0.5
    // MiB.
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype at = 0; at < rows.size(); at += kChunk) {
        const int size = int(std::min(kChunk, rows.size() - at));
        if (PQputCopyData(connection, rows.constData() + at, size) != 1) {
            *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            return false;
        }
    }
    // A null message ends the copy normally instead of aborting it.
    if (PQputCopyEnd(connection, nullptr) != 1) {
        *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return false;
    }
    bool ok = true;
    // Results are read until null so the connection is free for the next command; any failed one
    // marks the copy failed.
    while (PGresult* raw = PQgetResult(connection)) {
        PgResult result(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
            *why = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
            ok = false;
        }
    }
    return ok;
}

WriteFloorResult postgresFloor(const QSqlDatabase& db, const QStringList& columns)
{
    WriteFloorResult result;
    result.method = QStringLiteral("COPY through libpq");
    PgConnection connection = connectLike(db, &result.why);
    if (!connection)
        return result;
    const QByteArray list = columns.join(QStringLiteral(", ")).toLatin1();
    const QByteArray table = QByteArray(kRawTable);
    QByteArray rows;
    long count = 0;
    // Ordered by Ndx, like the raw write limit, so both read the rows in the same order.
    if (!copyOut(connection.get(), "COPY (SELECT " + list + " FROM DB_OSP_DAILY_BREAKDOWN ORDER BY Ndx) TO STDOUT",
                 &rows, &count, &result.why))
        return result;
    // Emptied outside the timed part; in autocommit this delete is already committed before BEGIN.
    if (!runCommand(connection.get(), "DELETE FROM " + table, &result.why))
        return result;

    QElapsedTimer timer;
    timer.start();
    // The explicit transaction puts the server's commit inside the timer.
    if (!runCommand(connection.get(), "BEGIN", &result.why))
        return result;
    if (!copyIn(connection.get(), "COPY " + table + " (" + list + ") FROM STDIN", rows, &result.why)) {
        QString ignored;
        // The rollback's own message goes to ignored so why keeps the copy's error.
        runCommand(connection.get(), "ROLLBACK", &ignored);
        return result;
    }
    if (!runCommand(connection.get(), "COMMIT", &result.why))
        return result;
    result.seconds = secondsSince(timer);
    result.rows = count;
    result.ok = true;
    return result;
}

// ---- SQLite: multi-row VALUES through the SQLite library ---------------------------------

struct SqliteDeleter {
    // One deleter type with an overload per handle kind; sqlite3_close_v2 defers the close until
    // outstanding statements are finalized.
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteDeleter>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteDeleter>;
using SqliteValue = std::unique_ptr<sqlite3_value, SqliteDeleter>;

QString sqliteError(sqlite3* handle) { return QString::fromUtf8(sqlite3_errmsg(handle)); }

bool execSqlite(sqlite3* handle, const QByteArray& sql, QString* why)
{
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *why = sqliteError(handle);
    return false;
}

SqliteStatement prepareSqlite(sqlite3* handle, const QByteArray& sql, QString* why)
{
    sqlite3_stmt* statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT hints that the statement will be reused many times; finalizing a
    // null statement after a failure is a no-op.
    if (sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        *why = sqliteError(handle);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return SqliteStatement(statement);
}

// What the component's connection runs with, so the floor pays the same for durability.
QByteArray pragmaOf(const QSqlDatabase& db, const char* name)
{
    // Read through the component's own connection, so the floor copies its settings.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && query.next())
        return query.value(0).toString().toLatin1();
    return QByteArray();
}

// For columns "a, b, c", 3 and 2 this gives INSERT INTO BENCH_RAW_DAILY_BREAKDOWN (a, b, c) VALUES
// (?,?,?),(?,?,?).
QByteArray insertSql(const QByteArray& columns, int columnCount, int rowCount)
{
    QByteArray row = "(";
    for (int c = 0; c < columnCount; ++c)
        row += c ? ",?" : "?";
    row += ")";
    QByteArray sql = "INSERT INTO " + QByteArray(kRawTable) + " (" + columns + ") VALUES ";
    for (int r = 0; r < rowCount; ++r) {
        if (r)
            sql += ",";
        sql += row;
    }
    return sql;
}

// Binds rows [first, first + count) to the statement's placeholders and runs it once.
bool insertRows(sqlite3* handle, sqlite3_stmt* statement, const std::vector<SqliteValue>& values, int columnCount,
                size_t first, int count, QString* why)
{
    // Parameters count from 1 and values is row-major, so row r column c is at r * columnCount +
    // c: with 10 columns, first 500 and count 500, values 5000 to 9999 bind to parameters 1 to
    // 5000.
    int parameter = 1;
    for (size_t v = first * columnCount; v < (first + count) * columnCount; ++v)
        sqlite3_bind_value(statement, parameter++, values[v].get());
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done)
        *why = sqliteError(handle);
    // The reset lets the same statement run again; the next call rebinds every parameter.
    sqlite3_reset(statement);
    return done;
}

WriteFloorResult sqliteFloor(const QSqlDatabase& db, const QStringList& columns)
{
    WriteFloorResult result;
    result.method = QStringLiteral("multi-row VALUES through the SQLite library");
    // Read before this handle opens, through the component's connection.
    const QByteArray journal = pragmaOf(db, "journal_mode");
    const QByteArray synchronous = pragmaOf(db, "synchronous");
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails instead of creating an empty database.
    const int opened = sqlite3_open_v2(db.databaseName().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before the check because SQLite returns a handle even on failure, and its error text
    // is read from it.
    SqliteHandle handle(raw);
    if (opened != SQLITE_OK) {
        result.why = QStringLiteral("SQLite could not open the database: ") + sqliteError(raw);
        return result;
    }
    // Waits up to 10 s for locks held by the component's own connection instead of failing at
    // once.
    sqlite3_busy_timeout(handle.get(), 10000);
    if ((!journal.isEmpty() && !execSqlite(handle.get(), "PRAGMA journal_mode=" + journal, &result.why)) ||
        (!synchronous.isEmpty() && !execSqlite(handle.get(), "PRAGMA synchronous=" + synchronous, &result.why)))
        return result;

    const QByteArray list = columns.join(QStringLiteral(", ")).toLatin1();
    const int columnCount = int(columns.size());
    std::vector<SqliteValue> values;
    {
        SqliteStatement read =
            prepareSqlite(handle.get(), "SELECT " + list + " FROM DB_OSP_DAILY_BREAKDOWN ORDER BY Ndx", &result.why);
        if (!read)
            return result;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(read.get())) == SQLITE_ROW)
            for (int c = 0; c < columnCount; ++c)
                values.emplace_back(sqlite3_value_dup(sqlite3_column_value(read.get(), c)));
        if (step != SQLITE_DONE) {
            result.why = sqliteError(handle.get());
            return result;
        }
    }
    // columnCount is at least 1 because measureWriteFloor rejects an empty column list.
    const size_t rows = values.size() / size_t(columnCount);
    if (!execSqlite(handle.get(), "DELETE FROM " + QByteArray(kRawTable), &result.why))
        return result;

    // As many rows per statement as the library's placeholder limit allows, within reason.
    const int perStatement = std::max(1, std::min(500, sqlite3_limit(handle.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1) / columnCount));
    QElapsedTimer timer;
    timer.start();
    if (!execSqlite(handle.get(), "BEGIN", &result.why))
        return result;
    bool ok = true;
    size_t row = 0;
    // Full statements cover every whole batch, then one tail statement covers the rest: 1234 rows
    // at 500 give two full runs of 500 and a tail of 234.
    if (rows >= size_t(perStatement)) {
        SqliteStatement full = prepareSqlite(handle.get(), insertSql(list, columnCount, perStatement), &result.why);
        ok = bool(full);
        for (; ok && row + perStatement <= rows; row += perStatement)
            ok = insertRows(handle.get(), full.get(), values, columnCount, row, perStatement, &result.why);
    }
    if (ok && row < rows) {
        const int rest = int(rows - row);
        SqliteStatement tail = prepareSqlite(handle.get(), insertSql(list, columnCount, rest), &result.why);
        ok = tail && insertRows(handle.get(), tail.get(), values, columnCount, row, rest, &result.why);
    }
    // On any failure the transaction is rolled back; why keeps the first error.
    if (!ok) {
        QString ignored;
        execSqlite(handle.get(), "ROLLBACK", &ignored);
        return result;
    }
    if (!execSqlite(handle.get(), "COMMIT", &result.why))
        return result;
    result.seconds = secondsSince(timer);
    result.rows = long(rows);
    result.ok = true;
    return result;
}

} // namespace

WriteFloorResult measureWriteFloor(ClsServerExe& server)
{
    const QStringList columns = writtenColumns();
    if (columns.isEmpty()) {
        WriteFloorResult result;
        result.why = QStringLiteral("the daily breakdown table is not in the schema");
        return result;
    }
    const QSqlDatabase db = server.database();
    // Any driver other than QPSQL is taken to be SQLite.
    WriteFloorResult result =
        db.driverName() == QLatin1String("QPSQL") ? postgresFloor(db, columns) : sqliteFloor(db, columns);
    // A floor that wrote fewer rows than it timed would flatter every ratio.
    if (result.ok) {
        // Counted after the commit through the component's connection, independently of the path
        // that wrote the rows.
        RecordsetPtr written = server.FetchSQL(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(kRawTable)));
        // No row gives -1, which never equals a row count, so the result fails.
        const long count = written && !written->EOF_() ? written->value(0).toLong() : -1;
        if (count != result.rows) {
            result.ok = false;
            result.why = QStringLiteral("the copy holds %1 rows after writing %2").arg(count).arg(result.rows);
        }
    }
    return result;
}

} // namespace osp::bench
