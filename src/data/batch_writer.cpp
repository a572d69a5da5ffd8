/*
 * Turns a recordset's pending rows into batched DELETE, UPDATE and INSERT statements for one table
 * and checks what those statements report. plan sorts the rows by status, checks their texts, and
 * fills statements_ together with expected_, which holds one entry per statement in the same
 * order. The statements are run elsewhere. check compares the results with expected_ and collects
 * the rows each UPDATE or INSERT returned into readBacks_. applyReadBacks then writes those values
 * into the recordset by bookmark, so it only has what check collected. rowSource packs the rows as
 * one JSON text for SQLite, one array per column for PostgreSQL when its statement helper is
 * attached, and otherwise as a VALUES list with one placeholder per value.
 */
#include "data/batch_writer.h"

#include "data/cls_server_exe_impl.h"
#include "data/pg_statements.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace osp {
namespace {

// Well inside SQLite's and PostgreSQL's limits on bound values per statement.
constexpr int kMaxParameters = 30000;
// Rows per statement when they travel as one JSON value (SQLite).
constexpr int kMaxJsonRows = 5000;

QString joined(const QStringList& parts, const char* separator) { return parts.join(QLatin1String(separator)); }

void appendJsonString(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

// One value as JSON; false for what JSON cannot carry exactly (bytes, odd numbers).
bool appendJsonValue(QString& out, const QVariant& value)
{
    // JSON null, which json_extract gives back as SQL NULL.
    if (!value.isValid() || value.isNull()) {
        out += QLatin1String("null");
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        out += QString::number(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out += QString::number(value.toULongLong());
        return true;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        // NaN and infinities have no JSON form: the whole batch then falls back to placeholders.
        if (!std::isfinite(d))
            return false;
        // Shortest text that reads back as the same double; a decimal point keeps it a REAL.
        QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // Example: 3.0 prints as "3" and becomes "3.0", so json_extract yields a REAL rather than
        // an INTEGER; "1e+20" already has an exponent and is kept as it is.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QLatin1String(".0");
        out += text;
        return true;
    }
    case QMetaType::QString:
        appendJsonString(out, value.toString());
        return true;
    // Other types, such as bytes or dates, make jsonRows give none.
    default:
        return false;
    }
}

// Every row as a JSON array of arrays; none when a value cannot be carried.
std::optional<QString> jsonRows(const std::vector<QList<QVariant>>& rows)
{
    QString out;
    out.reserve(int(rows.size()) * 64);
    out += QLatin1Char('[');
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < rows[r].size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            // One value that cannot be carried abandons the JSON form for every row of the batch.
            if (!appendJsonValue(out, rows[r][i]))
                return std::nullopt;
        }
        out += QLatin1Char(']');
    }
    out += QLatin1Char(']');
    return out;
}

// The columns of a JSON row source, as column1, column2, ... like a VALUES list's.
QString jsonColumns(int count, bool named)
{
    // Example for count 2 with named set: json_extract(value, '$[0]') AS column1,
    // json_extract(value, '$[1]') AS column2. The array index is 0-based and the name 1-based.
    QStringList columns;
    for (int i = 0; i < count; ++i)
        columns << QStringLiteral("json_extract(value, '$[%1]')").arg(i)
                + (named ? QStringLiteral(" AS column%1").arg(i + 1) : QString());
    return joined(columns, ", ");
}

// Column `column` of the rows as a PostgreSQL array literal. Every element is
// quoted (a quoted element is taken as it stands: no trimming, and "NULL" is text).
QByteArray arrayLiteral(const std::vector<QList<QVariant>>& rows, int column)
{
    // Example: the values a"b and Null give {"a\"b",NULL}. The unquoted NULL is read by PostgreSQL
    // as a null element.
    QByteArray out;
    out += '{';
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out += ',';
        bool isNull = false;
        const QByteArray text = PgStatements::parameterText(rows[r][column], &isNull);
        if (isNull) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

} // namespace

BatchWriter::BatchWriter(ClsServerExe::Impl& server, Recordset& rs, const TableDef& table, const QString& keyName)
    : server_(server), rs_(rs), table_(table), keyName_(keyName), keyIndex_(rs.fieldIndex(keyName))
{
    // One entry per recordset field: the table's writable column definition, or null for a field
    // that is not in the table or is read-only. Null fields are never written or compared.
    columnOf_.assign(std::size_t(rs.FieldCount()), nullptr);
    for (int f = 0; f < rs.FieldCount(); ++f) {
        const ColumnDef* def = table.column(rs.field(f).name);
        if (def && !def->isReadOnly())
            columnOf_[std::size_t(f)] = def;
    }
}

// Example away from SQLite: 5 parameters a row gives 6000 rows a statement, and 40000 parameters a
// row still gives 1. On SQLite it is always 5000, whatever the width.
int BatchWriter::rowsPerStatement(int parametersPerRow) const
{
    // SQLite looks each placeholder of a statement up by name among all the others
    // (the Qt driver names them), so many values cost the square of their number:
    // there the rows travel as one JSON value instead.
    if (server_.dialect.isSQLite())
        return kMaxJsonRows;
    return std::max(1, kMaxParameters / std::max(1, parametersPerRow));
}

// KeyList gives a parenthesised list for IN and uses only the first column. Table gives a subquery
// whose columns are named column1, column2 and so on, for UPDATE ... FROM. Select gives a bare
// query for INSERT, in the order the rows are listed. bound holds the values for the placeholders
// in sql.
BatchWriter::RowSource BatchWriter::rowSource(const std::vector<QList<QVariant>>& rows, const std::vector<SourceColumn>& columnTypes,
                                              SourceShape shape) const
{
    const SqlDialect& dialect = server_.dialect;
    const int columns = int(columnTypes.size());
    if (dialect.isSQLite()) {
        if (std::optional<QString> json = jsonRows(rows)) {
            QString sql;
            switch (shape) {
            case SourceShape::KeyList:
                sql = QStringLiteral("(SELECT json_extract(value, '$[0]') FROM json_each(?))");
                break;
            case SourceShape::Table:
                sql = QStringLiteral("(SELECT %1 FROM json_each(?))").arg(jsonColumns(columns, true));
                break;
            case SourceShape::Select:
                // json_each's key is the array index, so rows are inserted in the order listed, as
                // WITH ORDINALITY does below.
                sql = QStringLiteral("SELECT %1 FROM json_each(?) ORDER BY key").arg(jsonColumns(columns, false));
                break;
            }
            // The whole batch is a single bound string.
            return {sql, {QVariant(*json)}};
        }
    } else if (server_.postgresStatements.isAttached()) {
        // One array per column: the text is short and the same for any number of rows,
        // instead of a parameter per value that the server parses each time.
        RowSource source;
        QStringList arrays;
        QStringList names;
        for (int c = 0; c < columns; ++c) {
            // Each array has one element per row, and its element type comes from the column's
            // kind and length.
            arrays << QStringLiteral("CAST(? AS %1[])").arg(dialect.columnTypeSql(columnTypes[std::size_t(c)].kind,
                                                                                   columnTypes[std::size_t(c)].length));
            names << QStringLiteral("column%1").arg(c + 1);
            source.bound << QVariant(QString::fromUtf8(arrayLiteral(rows, c)));
        }
        switch (shape) {
        case SourceShape::KeyList:
            source.sql = QStringLiteral("(SELECT unnest(%1))").arg(arrays.value(0));
            break;
        case SourceShape::Table:
            source.sql = QStringLiteral("(SELECT %1 FROM unnest(%2) AS u(%1))").arg(joined(names, ", "), joined(arrays, ", "));
            break;
        case SourceShape::Select:
            // In the order listed: identities are handed out in that order.
            source.sql = QStringLiteral("SELECT %1 FROM unnest(%2) WITH ORDINALITY AS u(%1, osp_row) ORDER BY osp_row")
                             .arg(joined(names, ", "), joined(arrays, ", "));
            break;
        }
        return source;
    }
    // Reached off PostgreSQL's array path, and on SQLite when JSON cannot carry a value. Example:
    // three keys as KeyList give (?, ?, ?); two rows of two columns as Table give (VALUES (x, x),
    // (x, x)) with typed placeholders and four bound values.
    RowSource source;
    QStringList marks;
    for (const SourceColumn& column : columnTypes)
        marks << (shape == SourceShape::Table ? dialect.typedPlaceholder(column.kind, column.length) : QStringLiteral("?"));
    QStringList tuples;
    const QString tuple = shape == SourceShape::KeyList ? marks.value(0)
                                                        : QLatin1Char('(') + joined(marks, ", ") + QLatin1Char(')');
    for (const QList<QVariant>& row : rows) {
        tuples << tuple;
        source.bound += row;
    }
    switch (shape) {
    case SourceShape::KeyList:
        source.sql = QLatin1Char('(') + joined(tuples, ", ") + QLatin1Char(')');
        break;
    case SourceShape::Table:
        source.sql = QStringLiteral("(VALUES %1)").arg(joined(tuples, ", "));
        break;
    case SourceShape::Select:
        source.sql = QStringLiteral("VALUES %1").arg(joined(tuples, ", "));
        break;
    }
    return source;
}

// Checks only Text columns holding a value; it stops at the first violation and leaves the message
// in lastError.
bool BatchWriter::textsFit(const Recordset::PendingRow& row)
{
    for (int f = 0; f < rs_.FieldCount(); ++f) {
        const ColumnDef* def = columnOf_[std::size_t(f)];
        const Value& v = row.values[std::size_t(f)];
        if (!def || def->kind != ColumnKind::Text || v.isEmptyOrNull())
            continue;
        if (row.status == RowStatus::Modified && v == row.original[std::size_t(f)])
            continue; // what is stored already is not this write's to judge
        const QString text = v.toString();
        // SQLite would keep a text of any length, and cut it at a NUL when read:
        // both databases are held to what the column promises.
        if (text.contains(QChar(0))) {
            server_.lastError = QStringLiteral("%1.%2 may not contain a NUL character").arg(table_.name, def->name);
            return false;
        }
        // A length of 0 or less means no limit. Example: length 10 and a 12-character text gives
        // "takes at most 10 characters, not 12". size() counts UTF-16 units.
        if (def->length > 0 && text.size() > def->length) {
            server_.lastError = QStringLiteral("%1.%2 takes at most %3 characters, not %4")
                                    .arg(table_.name, def->name)
                                    .arg(def->length)
                                    .arg(text.size());
            return false;
        }
    }
    return true;
}

bool BatchWriter::plan(const std::vector<Recordset::PendingRow>& pending)
{
    // A new plan starts empty; when a text does not fit, false is returned with no statements
    // planned.
    statements_.clear();
    expected_.clear();
    std::vector<const Recordset::PendingRow*> deleted, modified, added;
    for (const Recordset::PendingRow& row : pending) {
        // Deleted rows are not judged: their texts are not written.
        if (row.status != RowStatus::Deleted && !textsFit(row))
            return false;
        if (row.status == RowStatus::Deleted)
            deleted.push_back(&row);
        else if (row.status == RowStatus::Modified)
            modified.push_back(&row);
        else if (row.status == RowStatus::New)
            added.push_back(&row);
    }
    // Deletes first, so that a row added in place of a removed one meets no unique key.
    planDeletes(deleted);
    planUpdates(modified);
    planInserts(added);
    return true;
}

// ran must hold one result per planned statement, in the order of expected_.
bool BatchWriter::check(std::vector<ClsServerExe::Impl::Rows>& ran)
{
    if (ran.size() != expected_.size()) {
        server_.lastError = QStringLiteral("the rows of %1 were not all written").arg(table_.name);
        return false;
    }
    for (std::size_t i = 0; i < expected_.size(); ++i) {
        const Expected& expected = expected_[i];
        if (expected.removed >= 0) {
            // Fewer rows removed than keys sent means some keys no longer matched a stored row.
            if (ran[i].rowsAffected != expected.removed) {
                server_.lastError = QStringLiteral("a row of %1 was removed by someone else").arg(table_.name);
                return false;
            }
        } else if (!collectReturned(ran[i], expected.bookmarks, expected.matchByKey, expected.keys)) {
            return false;
        }
    }
    return true;
}

// Deletes by the key as read, not as edited. Example: 7000 deletes give one statement on
// PostgreSQL, but 5000 and then 2000 on SQLite; each statement expects its own count.
void BatchWriter::planDeletes(const std::vector<const Recordset::PendingRow*>& rows)
{
    const int chunk = rowsPerStatement(1);
    for (std::size_t at = 0; at < rows.size(); at += std::size_t(chunk)) {
        const std::size_t end = std::min(rows.size(), at + std::size_t(chunk));
        std::vector<QList<QVariant>> keys;
        for (std::size_t i = at; i < end; ++i)
            keys.push_back({server_.dialect.toDb(rows[i]->original[std::size_t(keyIndex_)], ColumnKind::Integer)});
        const RowSource source = rowSource(keys, {{ColumnKind::Integer, 0}}, SourceShape::KeyList);
        statements_.push_back({QStringLiteral("DELETE FROM %1 WHERE %2 IN %3").arg(table_.name, keyName_, source.sql),
                               source.bound, &table_});
        Expected expected;
        expected.removed = int(end - at);
        expected_.push_back(std::move(expected));
    }
}

// Updates a row only where every changed column still holds the value as read. A row that no
// longer matches is not updated and not returned, and collectReturned then sees fewer rows than
// bookmarks. Rows with no changed writable field are dropped. The map orders the groups by their
// list of field indexes.
void BatchWriter::planUpdates(const std::vector<const Recordset::PendingRow*>& rows)
{
    // Group the rows by the set of fields they change.
    std::map<std::vector<int>, std::vector<const Recordset::PendingRow*>> groups;
    for (const Recordset::PendingRow* row : rows) {
        std::vector<int> changed;
        for (int f = 0; f < rs_.FieldCount(); ++f)
            if (columnOf_[std::size_t(f)] && !(row->values[std::size_t(f)] == row->original[std::size_t(f)]))
                changed.push_back(f);
        if (!changed.empty())
            groups[changed].push_back(row);
    }
    const SqlDialect& dialect = server_.dialect;
    for (const auto& [fields, group] : groups) {
        // Source columns: key, the new values, then the values as read.
        const int perRow = 1 + 2 * int(fields.size());
        const int chunk = rowsPerStatement(perRow);
        QStringList sets;
        QStringList checks;
        std::vector<SourceColumn> types{{ColumnKind::Integer, 0}};
        for (int round = 0; round < 2; ++round) // the new values, then those read
            for (int f : fields)
                types.push_back({columnOf_[std::size_t(f)]->kind, columnOf_[std::size_t(f)]->length});
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const ColumnDef* def = columnOf_[std::size_t(fields[i])];
            // Example for two fields: the key is column1, the new values are column2 and column3,
            // and the values as read are column4 and column5.
            const QString newValue = QStringLiteral("v.column%1").arg(2 + i);
            const QString oldValue = QStringLiteral("v.column%1").arg(2 + fields.size() + i);
            const QString target = table_.name + QLatin1Char('.') + def->name;
            sets << def->name + QStringLiteral(" = ") + newValue;
            if (def->kind == ColumnKind::Single) {
                // A Single is held with float precision here: compare within that precision.
                checks << QStringLiteral("((%1 IS NULL AND %2 IS NULL) OR ABS(%1 - %2) <= 0.000001 * (1 + ABS(%1)))")
                              .arg(target, oldValue);
            } else {
                // A Null-safe equality, so a column read as Null still matches a stored Null.
                checks << (dialect.isSQLite() ? QStringLiteral("%1 IS %2") : QStringLiteral("%1 IS NOT DISTINCT FROM %2"))
                              .arg(target, oldValue);
            }
        }
        for (std::size_t at = 0; at < group.size(); at += std::size_t(chunk)) {
            const std::size_t end = std::min(group.size(), at + std::size_t(chunk));
            std::vector<QList<QVariant>> values;
            std::vector<Recordset::Bookmark> bookmarks;
            std::vector<Value> keys;
            for (std::size_t r = at; r < end; ++r) {
                const Recordset::PendingRow& row = *group[r];
                QList<QVariant> bound;
                bound << dialect.toDb(row.original[std::size_t(keyIndex_)], ColumnKind::Integer);
                for (int f : fields)
                    bound << dialect.toDb(row.values[std::size_t(f)], columnOf_[std::size_t(f)]->kind);
                for (int f : fields)
                    bound << dialect.toDb(row.original[std::size_t(f)], columnOf_[std::size_t(f)]->kind);
                values.push_back(std::move(bound));
                bookmarks.push_back(row.bookmark);
                keys.push_back(row.original[std::size_t(keyIndex_)]);
            }
            const RowSource source = rowSource(values, types, SourceShape::Table);
            const QString sql = QStringLiteral("UPDATE %1 SET %2 FROM %3 AS v WHERE %1.%4 = v.column1 AND %5 RETURNING %6")
                                    .arg(table_.name, joined(sets, ", "), source.sql, keyName_,
                                         joined(checks, " AND "), dialect.returningRow(table_.name));
            statements_.push_back({sql, source.bound, &table_});
            // Updated rows come back in no set order, so they are paired with bookmarks by their
            // key.
            expected_.push_back({-1, std::move(bookmarks), true, std::move(keys)});
        }
    }
}

// The groups run in the order their column set first appears among the rows. A Null in a column
// with a default is left out, so the database fills the default, which collectReturned then reads
// back.
void BatchWriter::planInserts(const std::vector<const Recordset::PendingRow*>& rows)
{
    // Group by the columns each row writes (a Null where the column has a default is left to the default).
    std::map<std::vector<int>, std::vector<const Recordset::PendingRow*>> groups;
    std::vector<std::vector<int>> order;
    for (const Recordset::PendingRow* row : rows) {
        std::vector<int> written;
        for (int f = 0; f < rs_.FieldCount(); ++f) {
            const ColumnDef* def = columnOf_[std::size_t(f)];
            const Value& v = row->values[std::size_t(f)];
            if (def && !(v.isEmptyOrNull() && (!def->defaultSql.isEmpty() || def->defaultNow)))
                written.push_back(f);
        }
        if (!groups.count(written))
            order.push_back(written);
        groups[written].push_back(row);
    }
    const SqlDialect& dialect = server_.dialect;
    for (const std::vector<int>& fields : order) {
        const std::vector<const Recordset::PendingRow*>& group = groups[fields];
        QStringList names;
        std::vector<SourceColumn> types;
        for (int f : fields) {
            names << columnOf_[std::size_t(f)]->name;
            types.push_back({columnOf_[std::size_t(f)]->kind, columnOf_[std::size_t(f)]->length});
        }
        // A row with no column to write becomes DEFAULT VALUES, one row per statement.
        const int chunk = fields.empty() ? 1 : rowsPerStatement(int(fields.size()));
        for (std::size_t at = 0; at < group.size(); at += std::size_t(chunk)) {
            const std::size_t end = std::min(group.size(), at + std::size_t(chunk));
            std::vector<QList<QVariant>> values;
            std::vector<Recordset::Bookmark> bookmarks;
            for (std::size_t r = at; r < end; ++r) {
                QList<QVariant> bound;
                for (int f : fields)
                    bound << dialect.toDb(group[r]->values[std::size_t(f)], columnOf_[std::size_t(f)]->kind);
                values.push_back(std::move(bound));
                bookmarks.push_back(group[r]->bookmark);
            }
            RowSource source;
            QString sql;
            if (fields.empty()) {
                // source stays empty: such a statement has no bound value.
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(table_.name);
            } else {
                source = rowSource(values, types, SourceShape::Select);
                sql = QStringLiteral("INSERT INTO %1 (%2) %3 RETURNING *").arg(table_.name, joined(names, ", "), source.sql);
            }
            statements_.push_back({sql, source.bound, &table_});
            // Inserted rows are paired with bookmarks by the order of their new keys.
            expected_.push_back({-1, std::move(bookmarks), false, {}});
        }
    }
}

// Maps each returned column to the recordset field of that name. When the key column is not
// returned, every key is 0. A count that differs from the bookmarks fails with lastError set.
bool BatchWriter::collectReturned(ClsServerExe::Impl::Rows& ran, const std::vector<Recordset::Bookmark>& bookmarks, bool matchByKey,
                                  const std::vector<Value>& keys)
{
    const std::vector<ResultColumn>& columns = ran.layout.columns;
    int returnedKey = -1;
    std::vector<int> fieldOf(columns.size(), -1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(keyName_, Qt::CaseInsensitive) == 0)
            returnedKey = int(i);
        // Everything the database now holds is read back: identities and kept
        // columns, and the defaults it filled into columns left empty.
        fieldOf[i] = rs_.fieldIndex(columns[i].name);
    }
    std::vector<std::pair<qint64, ReadBack>> returned;
    for (std::vector<Value>& row : ran.rows) {
        ReadBack back{-1, {}};
        // The key is read as a double and truncated to a 64-bit integer; the keys sent are
        // converted the same way, so the two compare equal.
        const qint64 key = returnedKey >= 0 ? qint64(row[std::size_t(returnedKey)].toDouble()) : 0;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (fieldOf[i] >= 0)
                back.values.emplace_back(fieldOf[i], std::move(row[i]));
        returned.emplace_back(key, std::move(back));
    }
    if (returned.size() != bookmarks.size()) {
        server_.lastError = QStringLiteral("a row of %1 was changed by someone else").arg(table_.name);
        return false;
    }
    if (matchByKey) {
        std::map<qint64, std::size_t> byKey;
        for (std::size_t i = 0; i < keys.size(); ++i)
            byKey[keys[i].toDouble() == 0 ? 0 : qint64(keys[i].toDouble())] = i;
        for (auto& [key, back] : returned) {
            const auto it = byKey.find(key);
            // A returned key that was not sent fails the check.
            if (it == byKey.end())
                return false;
            back.bookmark = bookmarks[it->second];
            readBacks_.push_back(std::move(back));
        }
        return true;
    }
    // Identities are handed out in the order the rows were listed.
    std::sort(returned.begin(), returned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < returned.size(); ++i) {
        returned[i].second.bookmark = bookmarks[i];
        readBacks_.push_back(std::move(returned[i].second));
    }
    return true;
}

void BatchWriter::applyReadBacks()
{
    // Writes every value read back into the recordset row its bookmark names.
    for (const ReadBack& back : readBacks_)
        for (const auto& [field, value] : back.values)
            rs_.setValueByBookmark(back.bookmark, field, value);
}

} // namespace osp
