/*
 * Makes and removes the throwaway database a benchmark run logs onto. create either picks a path
 * for a SQLite file in a new temporary folder, without making the file, or opens an admin
 * connection to the server's postgres database and creates a uniquely named database through it.
 * The destructor deletes the folder, or drops the database over that same named connection and
 * then removes the connection. Initialise's arguments are read back from the stored fields.
 */
#include "bench_database.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <unistd.h>

namespace osp::bench {

std::unique_ptr<BenchDatabase> BenchDatabase::create(const BenchOptions& options, QString* why)
{
    std::unique_ptr<BenchDatabase> db(new BenchDatabase);
    if (!options.postgres()) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/osp-bench-XXXXXX"));
        // Without this the folder would be deleted when dir leaves scope at the end of this
        // branch; the destructor removes it instead.
        dir.setAutoRemove(false);
        if (!dir.isValid()) {
            *why = QStringLiteral("no temporary folder for the SQLite file");
            return nullptr;
        }
        db->tempDir_ = dir.path();
        db->dataSource_ = QStringLiteral("sqlite");
        db->databaseName_ = dir.filePath(QStringLiteral("bench.sqlite"));
        return db;
    }

    // Set before any step that can fail, so destroying the object on a failed path still closes
    // and removes the admin connection.
    db->postgres_ = true;
    db->adminConnection_ = QStringLiteral("osp_bench_admin");
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), db->adminConnection_);
    admin.setHostName(options.pgHost);
    admin.setPort(options.pgPort);
    admin.setUserName(options.pgUser);
    admin.setPassword(options.pgPassword);
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open()) {
        *why = QStringLiteral("cannot reach PostgreSQL at %1:%2 as %3: %4")
                   .arg(options.pgHost)
                   .arg(options.pgPort)
                   .arg(options.pgUser, admin.lastError().databaseText());
        return nullptr;
    }
    // The name is made here from the process id and a random number only.
    const QString name = QStringLiteral("osp_bench_%1_%2")
                             .arg(getpid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
    QSqlQuery create(admin);
    // A database name cannot be a bound parameter, so it goes into the statement text.
    if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        *why = QStringLiteral("cannot create the benchmark database: ") + create.lastError().databaseText();
        return nullptr;
    }
    // Stored only once creation has succeeded, so a failed create leaves the destructor nothing to
    // drop.
    db->databaseName_ = name;
    db->dataSource_ = options.pgHost + QLatin1Char(':') + QString::number(options.pgPort);
    db->user_ = options.pgUser;
    db->password_ = options.pgPassword;
    return db;
}

BenchDatabase::~BenchDatabase()
{
    if (!postgres_) {
        if (!tempDir_.isEmpty())
            QDir(tempDir_).removeRecursively();
        return;
    }
    {
        // The handle lives only inside this block, so no copy of the connection is still held when
        // removeDatabase runs.
        QSqlDatabase admin = QSqlDatabase::database(adminConnection_);
        if (admin.isOpen() && !databaseName_.isEmpty()) {
            QSqlQuery drop(admin);
            // FORCE ends any sessions still connected to the database, so they do not stop the
            // drop.
            drop.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName_));
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(adminConnection_);
}

QString BenchDatabase::description() const
{
    if (postgres_)
        return QStringLiteral("postgres %1/%2").arg(dataSource_, databaseName_);
    return QStringLiteral("sqlite %1").arg(databaseName_);
}

} // namespace osp::bench
