#pragma once

#include "data/column_kind.h"
#include "data/sql_dialect.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace osp {

// Statements on PostgreSQL through libpq itself, on the connection QtSql
// opened. QtSql sends every run of a prepared statement as an EXECUTE with the
// values written into its text, which the server parses again each time, after
// a round trip to prepare it. Here a statement runs in one round trip with its
// values as parameters; a read that comes again is prepared once on the
// server. The result's columns are described once and values go
// straight into the engine's types.
class PgStatements {
public:
    using Column = DriverColumn;

    // The result of one run, read in full.
    class Result {
    public:
        Result() = default;
        Result(Result&& other) noexcept;
        Result& operator=(Result&& other) noexcept;
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        ~Result();

        explicit operator bool() const { return result_ != nullptr; }
        const std::vector<Column>& columns() const { return columns_; }
        int rowCount() const { return rows_; }
        // Rows the statement inserted, changed or removed.
        int rowsAffected() const { return affected_; }
        // Row r's value of column i, as `kind` reads it.
        Value value(int r, int i, ColumnKind kind) const;

    private:
        friend class PgStatements;
        pg_result* result_ = nullptr;
        std::vector<Column> columns_;
        std::vector<unsigned> types_;
        const SqlDialect* dialect_ = nullptr;
        int rows_ = 0;
        int affected_ = 0;
    };

    // The libpq connection under a QtSql one (none for another driver).
    static pg_conn* connectionOf(const QSqlDatabase& db);

    PgStatements();
    ~PgStatements();
    PgStatements(const PgStatements&) = delete;
    PgStatements& operator=(const PgStatements&) = delete;

    // The connection to read on; statements of an earlier one are forgotten.
    void attach(pg_conn* connection);
    bool isAttached() const { return connection_ != nullptr; }
    // Whether the server holds a transaction open on the connection (a failed one included).
    bool inTransaction() const;
    // Forgets every kept statement, and lets the server drop them when it can.
    void clear();

    // Whether this text is a single SELECT, INSERT, UPDATE or DELETE the reader
    // can run, with values it can send.
    static bool suits(const QString& sql, const QList<QVariant>& bound);
    // The text with each ? outside quotes numbered as PostgreSQL wants it ($1, $2, ...).
    static QString numberedPlaceholders(const QString& sql, int* count);
    // A value as the text PostgreSQL reads for a parameter (null: no text).
    static QByteArray parameterText(const QVariant& value, bool* isNull);

    // Runs the statement with the values bound in order; empty (with *error) on failure.
    Result run(const QString& sql, const QList<QVariant>& bound, const SqlDialect& dialect, QSqlError* error);

    // One statement of several sent together.
    struct Request {
        const QString* sql;
        const QList<QVariant>* bound;
    };
    // Runs the statements in order, sent together and answered in one round trip
    // (libpq's pipeline mode). Every result, or none (with *error and *failedAt)
    // when one failed: the server then skips those after it. Outside a transaction
    // they run as one.
    std::vector<Result> runTogether(const std::vector<Request>& requests, const SqlDialect& dialect, QSqlError* error,
                                    int* failedAt = nullptr);
    // Reads that may each fail without failing the transaction or one another: inside
    // one, each runs behind its own savepoint, all sent together in one round trip
    // while none fails; a failed read is undone (a round trip more) and those after
    // it are sent again. Every read's result, empty (with its error in *errors)
    // where it failed.
    std::vector<Result> runEachBehindSavepoint(const std::vector<Request>& reads, const SqlDialect& dialect,
                                               std::vector<QSqlError>* errors, int* roundTrips = nullptr);

private:
    // runTogether, keeping the results of the statements before a failed one.
    std::vector<Result> runPipeline(const std::vector<Request>& requests, const SqlDialect& dialect, QSqlError* error,
                                    int* failedAt);
    struct Kept;
    struct Values;
    Kept* prepare(const QString& sql, QSqlError* error);
    Kept* statementFor(const QString& sql, int boundCount, Kept& once, QSqlError* error);
    Result resultOf(Kept& kept, pg_result* ran, const SqlDialect& dialect, QSqlError* error);
    bool notConnected(QSqlError* error) const;
    pg_conn* connection_ = nullptr;
    quint64 clock_ = 0;
    quint64 names_ = 0;
    std::unordered_map<QString, std::unique_ptr<Kept>> kept_;
    // Reads run once: a read is prepared on the server when it comes again.
    QSet<QString> seen_;
};

} // namespace osp
