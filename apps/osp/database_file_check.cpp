/*
 * Decides whether a file is a database of this component in two stages. First it compares the
 * file's first 16 bytes with the SQLite header. Then it opens a read-only SQLite connection and
 * looks for the component's row in the schema version table. Each call uses its own named
 * connection and removes it before returning.
 */
#include "database_file_check.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace osp::cli {
namespace {

QAtomicInt checks;

} // namespace

bool isComponentDatabaseFile(const QString& path, QString* why)
{
    const QString notOurs = QStringLiteral("%1 is not a database of this component (create one with: osp schema --db PATH)");
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        // Every SQLite database file starts so; an empty file would become one.
        if (file.read(16) != QByteArray("SQLite format 3\0", 16)) {
            *why = notOurs.arg(path);
            return false;
        }
    }
    // The name comes from a process-wide atomic counter, so calls running at the same time never
    // replace each other's named connection.
    const QString name = QStringLiteral("osp_file_check_%1").arg(checks.fetchAndAddRelaxed(1));
    bool ours = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery query(db);
            ours = query.exec(QStringLiteral("SELECT Version FROM SYS_SCHEMA_VERSION WHERE Component = 'component'"))
                && query.next();
            query.finish();
            db.close();
        }
    }
    // The connection is removed only after the inner block has destroyed its QSqlDatabase and
    // QSqlQuery, so nothing still holds it.
    QSqlDatabase::removeDatabase(name);
    if (!ours)
        *why = notOurs.arg(path);
    return ours;
}

} // namespace osp::cli
