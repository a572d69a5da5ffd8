/*
 * Turns the schema catalog's table, column and index definitions into SQL and applies them step by
 * step until each component reaches its declared version. storedVersions reads SYS_SCHEMA_VERSION,
 * and upToDate compares those numbers with the catalog. runMigrations first tries a plain read;
 * only when something is behind does it open a transaction, take the lock on PostgreSQL, create
 * the version table if needed and read the versions again. It then runs each missing step's
 * statements and records the new version. Every step of every component runs inside that single
 * transaction, and any failed statement returns false before the commit.
 */
#include "data/migrations.h"

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "data/transaction_guard.h"

#include <QHash>
#include <optional>

#include <QStringList>

namespace osp {
namespace {

// Identity and generated columns take their whole definition from the dialect, so NOT NULL and
// DEFAULT are never added to them. For other columns, defaultNow wins over defaultSql when both
// are set.
QString columnSql(const SqlDialect& dialect, const ColumnDef& column)
{
    if (column.kind == ColumnKind::Identity)
        return dialect.identityColumnSql(column.name);
    if (column.isGenerated())
        return dialect.generatedColumnSql(column.name, column.kind, column.generatedSqlite, column.generatedPostgres);
    QString sql = column.name + QLatin1Char(' ') + dialect.columnTypeSql(column.kind, column.length);
    if (column.notNull)
        sql += QStringLiteral(" NOT NULL");
    if (column.defaultNow)
        sql += QStringLiteral(" DEFAULT ") + dialect.defaultNowSql();
    else if (!column.defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + column.defaultSql;
    return sql;
}

QString indexSql(const TableDef& table, const IndexDef& index)
{
    // IF NOT EXISTS makes the statement succeed when the index is already there. A non-empty where
    // turns it into a partial index.
    QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
                           index.columns.join(QStringLiteral(", ")));
    if (!index.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

// Example: a table with sinceVersion 2 has column A (since 1) and column B (since 4). Step 1 emits
// nothing for it. Step 2 emits CREATE TABLE with A only, along with every index whose sinceVersion
// is 2 or less. Step 4 emits ALTER TABLE ADD COLUMN B. A column newer than its table never goes
// into the CREATE, because its own step adds it.
QStringList statementsForStep(const SqlDialect& dialect, const SchemaComponent& component, int version)
{
    QStringList statements;
    for (const TableDef& table : component.tables) {
        if (table.sinceVersion == version) {
            QStringList columns;
            for (const ColumnDef& column : table.columns)
                if (column.sinceVersion <= version)
                    columns << columnSql(dialect, column);
            statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                              .arg(table.name, columns.join(QStringLiteral(", ")));
            for (const IndexDef& index : table.indexes)
                if (index.sinceVersion <= version)
                    statements << indexSql(table, index);
        } else if (table.sinceVersion < version) {
            for (const ColumnDef& column : table.columns)
                if (column.sinceVersion == version)
                    statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, columnSql(dialect, column));
            for (const IndexDef& index : table.indexes)
                if (index.sinceVersion == version)
                    statements << indexSql(table, index);
        }
    }
    return statements;
}

} // namespace

namespace {

// The version each component's tables are at; none when the version table cannot be read.
std::optional<QHash<QString, int>> storedVersions(ClsServerExe& server)
{
    // A null record set, as when the table does not exist yet, becomes nullopt so the caller can
    // tell "unreadable" apart from "no rows".
    RecordsetPtr rows = server.FetchSQL(QStringLiteral("SELECT Component, Version FROM SYS_SCHEMA_VERSION"));
    if (!rows)
        return std::nullopt;
    QHash<QString, int> versions;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
        versions.insert(rows->value(QStringLiteral("Component")).toString(), rows->value(QStringLiteral("Version")).toLong());
    return versions;
}

// A component with no row counts as version 0, so any catalog component at version 1 or above that
// has not been recorded makes this false.
bool upToDate(const QHash<QString, int>& versions)
{
    for (const SchemaComponent& component : SchemaCatalog::instance().components())
        if (versions.value(component.name, 0) < component.version)
            return false;
    return true;
}

// The first key of the advisory lock that lets one program at a time upgrade the schema.
constexpr int kSchemaLockClass = 0x4F5351;

} // namespace

bool runMigrations(ClsServerExe& server)
{
    // Most log-ons find everything in place: they only read, so that a read-only
    // database can be logged onto and programs starting together do not queue.
    if (const auto versions = storedVersions(server); versions && upToDate(*versions))
        return true;

    // One program upgrades at a time, and each reads the versions again once it
    // holds the lock: another may have done the work meanwhile.
    TransactionGuard transaction(server);
    if (!transaction.isOpen())
        return false;
    // SQLite skips this lock. pg_advisory_xact_lock waits while another transaction holds the same
    // key pair and releases it only when this transaction ends, so the lock lasts until the commit
    // or rollback.
    if (!server.dialect().isSQLite()
        && server.ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), 0)"), {Value(kSchemaLockClass)})
            != QLatin1String("Success"))
        return false;
    if (server.ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS SYS_SCHEMA_VERSION "
                                         "(Component VARCHAR(50) NOT NULL PRIMARY KEY, Version INTEGER NOT NULL)"))
        != QLatin1String("Success"))
        return false;
    // Read again under the lock: a program that waited here may find that another one has already
    // applied the steps.
    const auto versions = storedVersions(server);
    if (!versions)
        return false;
    for (const SchemaComponent& component : SchemaCatalog::instance().components()) {
        const int from = versions->value(component.name, 0);
        // Example: stored version 2, catalog version 4. Steps 3 and then 4 run, each followed by
        // its version update. When stored equals catalog, the loop does not run at all.
        for (int version = from + 1; version <= component.version; ++version) {
            for (const QString& statement : statementsForStep(server.dialect(), component, version))
                if (server.ExecuteSQL(statement) != QLatin1String("Success"))
                    return false;
            // Version 1 can only be reached from 0, which means the component had no row, so that
            // step inserts one; every later step updates it.
            const QString record = version == 1
                ? QStringLiteral("INSERT INTO SYS_SCHEMA_VERSION (Version, Component) VALUES (?, ?)")
                : QStringLiteral("UPDATE SYS_SCHEMA_VERSION SET Version = ? WHERE Component = ?");
            if (server.ExecuteSQL(record, {Value(version), Value(component.name)}) != QLatin1String("Success"))
                return false;
        }
    }
    // Nothing is kept unless this commit succeeds, because every earlier return leaves the
    // transaction without a commit.
    return transaction.commit();
}

} // namespace osp
