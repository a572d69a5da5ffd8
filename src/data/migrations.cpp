#include "data/migrations.h"

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"

#include <QStringList>

namespace osp {
namespace {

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
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
             index.columns.join(QStringLiteral(", ")));
}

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

bool runMigrations(ClsServerExe& server)
{
    if (server.ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS SYS_SCHEMA_VERSION "
                                         "(Component VARCHAR(50) NOT NULL PRIMARY KEY, Version INTEGER NOT NULL)"))
        != QLatin1String("Success"))
        return false;
    for (const SchemaComponent& component : SchemaCatalog::instance().components()) {
        RecordsetPtr current = server.FetchSQL(QStringLiteral("SELECT Version FROM SYS_SCHEMA_VERSION WHERE Component = ?"),
                                               {Value(component.name)});
        if (!current)
            return false;
        const int from = current->EOF_() ? 0 : current->value(QStringLiteral("Version")).toLong();
        for (int version = from + 1; version <= component.version; ++version) {
            if (!server.BeginTrans())
                return false;
            bool ok = true;
            for (const QString& statement : statementsForStep(server.dialect(), component, version)) {
                if (server.ExecuteSQL(statement) != QLatin1String("Success")) {
                    ok = false;
                    break;
                }
            }
            if (ok) {
                const QString record = version == 1
                    ? QStringLiteral("INSERT INTO SYS_SCHEMA_VERSION (Version, Component) VALUES (?, ?)")
                    : QStringLiteral("UPDATE SYS_SCHEMA_VERSION SET Version = ? WHERE Component = ?");
                ok = server.ExecuteSQL(record, {Value(version), Value(component.name)}) == QLatin1String("Success");
            }
            if (!ok || !server.CommitTrans()) {
                server.RollbackTrans();
                return false;
            }
        }
    }
    return true;
}

} // namespace osp
