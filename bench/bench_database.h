#pragma once

#include "bench_options.h"

#include <QString>
#include <memory>

namespace osp::bench {

// A fresh, empty database for one run: a file in a temporary folder (SQLite)
// or a new database on the server (PostgreSQL). Removed again when destroyed.
class BenchDatabase {
public:
    static std::unique_ptr<BenchDatabase> create(const BenchOptions& options, QString* why);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // Initialise's arguments for this database.
    QString dataSource() const { return dataSource_; }
    QString databaseName() const { return databaseName_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    // "sqlite <file>" or "postgres host:port/name", for the report.
    QString description() const;

private:
    BenchDatabase() = default;
    bool postgres_ = false;
    QString dataSource_, databaseName_, user_, password_;
    QString tempDir_;
    QString adminConnection_;
};

} // namespace osp::bench
