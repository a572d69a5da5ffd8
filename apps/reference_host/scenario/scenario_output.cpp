/*
 * Turns database rows into the JSON that a scenario run reports. jsonValue chooses how to write a
 * value from its column kind, or from the value's own type when the kind is Unknown. rowJson
 * applies it to every field of the current row, rowsJson walks all rows from the first, and
 * tableJson reads a whole schema table in key order. tablesJson does this for each reported table
 * in turn and stops at the first table that is missing from the schema catalogue or cannot be
 * read, returning an empty object with the reason in why.
 */
#include "reference_host/scenario/scenario_output.h"

#include "data/cls_server_exe.h"

#include <cmath>

namespace osp::refhost::scenario {
namespace {

// Rounds half away from zero at the given number of decimals: 2.345678 at 4 decimals scales to
// 23456.78, rounds to 23457 and divides back to 2.3457. A result equal to zero is replaced by a
// plain 0.0, so a tiny negative never prints as -0.
double roundedTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

// Picks a kind for a value that has no schema column. Booleans and 16-bit integers map to SmallInt
// so they print as whole numbers, Long maps to Integer, and any type not listed falls back to
// Text.
ColumnKind kindOfValue(const Value& value)
{
    switch (value.type()) {
    case ValueType::Boolean:
    case ValueType::Integer:
        return ColumnKind::SmallInt;
    case ValueType::Long:
        return ColumnKind::Integer;
    case ValueType::Single:
        return ColumnKind::Single;
    case ValueType::Double:
        return ColumnKind::Double;
    case ValueType::Currency:
        return ColumnKind::Currency;
    case ValueType::Date:
        return ColumnKind::DateTime;
    default:
        return ColumnKind::Text;
    }
}

} // namespace

// The list is a function-local static, built on the first call and shared by every later run.
const QStringList& reportedTables()
{
    static const QStringList tables{QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("DB_OSP_DAILY_BREAKDOWN"),
                                    QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("DB_OSP_PLANS"),
                                    QStringLiteral("LOG_OSP_AUDIT")};
    return tables;
}

QJsonValue jsonValue(const Value& value, ColumnKind kind)
{
    if (value.isEmptyOrNull())
        return QJsonValue(QJsonValue::Null);
    if (kind == ColumnKind::Unknown)
        kind = kindOfValue(value);
    switch (kind) {
    case ColumnKind::Identity:
    case ColumnKind::Integer:
    case ColumnKind::SmallInt:
    case ColumnKind::Flag:
        return QJsonValue(qint64(value.toDouble()));
    case ColumnKind::Double:
        return QJsonValue(roundedTo(value.toDouble(), 6));
    case ColumnKind::Single:
        // The float's own shortest text, not the double it widens to.
        return QJsonValue(QString::number(float(value.toDouble()), 'g', 7).toDouble());
    case ColumnKind::Currency:
        return QJsonValue(roundedTo(value.toCurrency().toDouble(), 4));
    case ColumnKind::Date:
        return QJsonValue(formatIsoDate(value.toDate().dateOnly()));
    case ColumnKind::DateTime: {
        const OADate date = value.toDate();
        // A serial with no fraction has no time part, so x.0 prints as a plain date, while x.5
        // keeps its time as 12:00:00.
        if (date.serial() == std::floor(date.serial()))
            return QJsonValue(formatIsoDate(date));
        return QJsonValue(date.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case ColumnKind::Text:
    case ColumnKind::Unknown:
        break;
    }
    return QJsonValue(value.toString());
}

QJsonObject rowJson(const Recordset& rs, const TableDef* table)
{
    QJsonObject row;
    // When a schema column is found, it supplies both the kind and the output key, so the key
    // takes the schema's spelling rather than the record set's.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.field(i).name;
        const ColumnDef* column = table ? table->column(name) : nullptr;
        const ColumnKind kind = column ? column->kind : ColumnKind::Unknown;
        row.insert(column ? column->name : name, jsonValue(rs.value(i), kind));
    }
    return row;
}

QJsonArray rowsJson(Recordset& rs, const TableDef* table)
{
    QJsonArray rows;
    // Walking the rows moves the record set's own cursor, which is left past the last row.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        rows.append(rowJson(rs, table));
    return rows;
}

QJsonArray tableJson(ClsServerExe& server, const TableDef& table, QString* why)
{
    QStringList columns;
    for (const ColumnDef& c : table.columns)
        columns << c.name;
    // Rows are ordered by the identity column, or by the first schema column when the table has
    // none, so repeated runs list rows in the same order.
    const QString key = table.identityColumn().isEmpty() ? table.columns.front().name : table.identityColumn();
    // Names come from the schema catalogue, never from data.
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(QStringLiteral(", ")), table.name, key));
    // A failed query writes its reason to why and returns an empty array, so a caller can tell a
    // failure from an empty table only through why.
    if (!rs) {
        if (why)
            *why = QStringLiteral("could not read %1: %2").arg(table.name, server.lastError());
        return {};
    }
    return rowsJson(*rs, &table);
}

QJsonObject tablesJson(ClsServerExe& server, QString* why)
{
    QJsonObject tables;
    for (const QString& name : reportedTables()) {
        const TableDef* table = SchemaCatalog::instance().table(name);
        if (!table) {
            if (why)
                *why = QStringLiteral("no table %1 in the schema").arg(name);
            return {};
        }
        // The reason is collected in a local string, so a failure is still noticed when the caller
        // passes a null why.
        QString problem;
        const QJsonArray rows = tableJson(server, *table, &problem);
        if (!problem.isEmpty()) {
            if (why)
                *why = problem;
            return {};
        }
        tables.insert(name, rows);
    }
    return tables;
}

} // namespace osp::refhost::scenario
