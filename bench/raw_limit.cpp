/*
 * Measures the plain write limit for the daily breakdown rows. registerRawTable adds a renamed
 * copy of the DB_OSP_DAILY_BREAKDOWN definition to the schema catalogue as a component of its own.
 * measureRawWriteLimit reads every writable column of the real table, empties the copy and times
 * putting the same rows back through Qt SQL. Both functions take their columns from the same
 * catalogue entry, so the copy and the statement built for it agree.
 */
#include "raw_limit.h"

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace osp::bench {
namespace {

// Null when the catalogue has no DB_OSP_DAILY_BREAKDOWN; each caller then either does nothing or
// reports it.
const TableDef* breakdownTable() { return SchemaCatalog::instance().table(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")); }

// Every column a writer fills: not the identity, not what the database keeps.
QStringList writtenColumns()
{
    // Stays empty when the table is unknown, which measureRawWriteLimit reports as an error rather
    // than building a statement with no columns.
    QStringList names;
    if (const TableDef* table = breakdownTable())
        for (const ColumnDef& column : table->columns)
            if (!column.isReadOnly())
                names << column.name;
    return names;
}

} // namespace

void registerRawTable()
{
    // Repeated calls do nothing. The flag is set only once a source table is found, so a call made
    // before the catalogue knows the table can be made again later.
    static bool registered = false;
    const TableDef* source = breakdownTable();
    if (registered || !source)
        return;
    registered = true;
    TableDef copy = *source;
    copy.name = QString::fromLatin1(kRawTable);
    // The prefix keeps the copy's index names apart from the source table's names in the same
    // database.
    for (IndexDef& index : copy.indexes)
        index.name = QStringLiteral("BENCH_RAW_") + index.name;
    SchemaComponent component;
    component.name = QStringLiteral("osp_bench");
    component.version = 1;
    component.tables = {copy};
    SchemaCatalog::instance().registerComponent(component);
}

RawLimitResult measureRawWriteLimit(ClsServerExe& server)
{
    RawLimitResult result;
    const QStringList columns = writtenColumns();
    if (columns.isEmpty()) {
        result.why = QStringLiteral("the daily breakdown table is not in the schema");
        return result;
    }
    QSqlDatabase db = server.database();

    // The rows as the driver hands them over, so that the same values go back.
    std::vector<QVariantList> rows;
    {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        // The read is outside the timed part; value c of each row matches column c of the insert
        // below.
        if (!read.exec(QStringLiteral("SELECT %1 FROM DB_OSP_DAILY_BREAKDOWN ORDER BY Ndx").arg(columns.join(QStringLiteral(", "))))) {
            result.why = QStringLiteral("cannot read the daily rows: ") + read.lastError().text();
            return result;
        }
        while (read.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row << read.value(c);
            rows.push_back(std::move(row));
        }
    }
    // Emptied first so the copy holds only this run's rows, which makes the row count and the time
    // cover the same rows; the delete is not timed.
    QSqlQuery clear(db);
    if (!clear.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kRawTable)))) {
        result.why = QStringLiteral("cannot empty the copy: ") + clear.lastError().text();
        return result;
    }

    QStringList marks;
    for (int c = 0; c < columns.size(); ++c)
        marks << QStringLiteral("?");
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QLatin1String(kRawTable), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));

    // The timer covers BEGIN, the prepare, every insert and the commit, but not the read or the
    // delete.
    QElapsedTimer timer;
    timer.start();
    if (!db.transaction()) {
        result.why = QStringLiteral("cannot begin: ") + db.lastError().text();
        return result;
    }
    QSqlQuery insert(db);
    if (!insert.prepare(insertSql)) {
        result.why = QStringLiteral("cannot prepare: ") + insert.lastError().text();
        db.rollback();
        return result;
    }
    for (const QVariantList& row : rows) {
        // Bound by position, so the c-th placeholder gets column c: twelve columns give twelve "?"
        // marks and twelve bindings per row.
        for (int c = 0; c < row.size(); ++c)
            insert.bindValue(c, row.at(c));
        if (!insert.exec()) {
            result.why = QStringLiteral("insert failed: ") + insert.lastError().text();
            db.rollback();
            return result;
        }
    }
    if (!db.commit()) {
        result.why = QStringLiteral("cannot commit: ") + db.lastError().text();
        return result;
    }
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.rows = long(rows.size());
    result.ok = true;
    return result;
}

} // namespace osp::bench
