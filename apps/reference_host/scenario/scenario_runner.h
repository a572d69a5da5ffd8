#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

namespace osp::refhost::scenario {

// Where a run writes: the arguments Initialise takes. dataSource "" or "sqlite"
// with databaseName the path of an SQLite file; otherwise a PostgreSQL server
// "host[:port]" with the database name, the account and its password.
struct DatabaseTarget {
    QString dataSource;
    QString databaseName;
    QString user;
    QString password;
};

struct RunOptions {
    // Told of every Progress event the module raises.
    std::function<void(int percent, const QString& caption)> progress;
};

struct RunResult {
    bool ok = false;
    QString error;      // one line, when not ok
    QJsonObject output; // {"steps", "events", "tables"} when ok
};

// Reads and parses a scenario file; false with why (the file and the problem).
bool readScenarioFile(const QString& path, QJsonObject* scenario, QString* why);

// Checks the whole scenario, and only then logs on, writes its world and runs
// its steps in order. A step whose argument names something that does not exist
// (no such absence or plan) stops the run with an error naming the step.
RunResult runScenario(const QJsonObject& scenario, const DatabaseTarget& target, const QString& baseDir,
                      const RunOptions& options = {});

} // namespace osp::refhost::scenario
