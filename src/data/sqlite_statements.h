#pragma once

#include "data/column_kind.h"
#include "data/sql_dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace osp {

// Reads on an embedded database through the SQLite library itself, on the
// connection QtSql opened. QtSql re-describes the columns on every run and
// hands each value over as a QVariant; a read of an employee's day rows spends
// more time there than in SQLite. Here a statement is prepared once, its
// columns are described once, and values go straight into the engine's types.
class SqliteStatements {
public:
    using Column = DriverColumn;

    // One run of a kept statement: columns, then the rows one by one. The
    // statement is reset when the run ends, so no read lock stays open.
    class Run {
    public:
        Run() = default;
        Run(Run&& other) noexcept;
        Run& operator=(Run&& other) noexcept;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

        explicit operator bool() const { return statement_ != nullptr; }
        // The result's columns (kinds from the declared type, else from the first row's values).
        const std::vector<Column>& columns() const;
        // Whether there is a row to read (the first is stepped to already).
        bool hasRow() const { return row_; }
        // The current row's value of column i, as `kind` reads it.
        Value value(int i, ColumnKind kind) const;
        // Goes to the next row; false at the end or on a failure (see failed()).
        bool next();
        bool failed() const { return failure_.isValid(); }
        // Rows the statement inserted, changed or removed (once its rows are read).
        int changes() const;
        const QSqlError& failure() const { return failure_; }

    private:
        friend class SqliteStatements;
        struct Kept;
        Run(Kept* kept, const SqlDialect* dialect) : statement_(kept), dialect_(dialect) {}
        void step();
        void finish();
        Kept* statement_ = nullptr;
        const SqlDialect* dialect_ = nullptr;
        bool row_ = false;
        QSqlError failure_;
    };

    // The SQLite connection under a QtSql one (none for another driver).
    static sqlite3* connectionOf(const QSqlDatabase& db);

    SqliteStatements();
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // The connection to read on; statements of an earlier one are dropped.
    void attach(sqlite3* connection);
    bool isAttached() const { return connection_ != nullptr; }
    // Drops every kept statement (a table changed, or the connection goes).
    void clear();

    // Whether this text is a single SELECT, INSERT, UPDATE or DELETE the reader can keep.
    static bool suits(const QString& sql);

    // Runs the statement with the values bound in order. Empty (with *error)
    // when it cannot be prepared, bound or run.
    Run run(const QString& sql, const QList<QVariant>& bound, const SqlDialect& dialect, QSqlError* error);

private:
    Run::Kept* prepare(const QString& sql, QSqlError* error);
    sqlite3* connection_ = nullptr;
    quint64 clock_ = 0;
    std::unordered_map<QString, std::unique_ptr<Run::Kept>> kept_;
};

} // namespace osp
