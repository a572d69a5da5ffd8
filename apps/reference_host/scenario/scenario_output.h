#pragma once

#include "data/recordset.h"
#include "data/schema_catalog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost::scenario {

// The tables a run reports, in this order.
const QStringList& reportedTables();

// A value as the output writes it: dates "YYYY-MM-DD" (date-times with a time
// part "YYYY-MM-DD HH:MM:SS"), money and amounts as numbers (Single columns at
// their own precision, Doubles to six decimals), flags and keys as whole numbers.
QJsonValue jsonValue(const Value& value, ColumnKind kind);
// The current row of a record set, every field by its name; a field's kind comes
// from the table when given, else from the value.
QJsonObject rowJson(const Recordset& rs, const TableDef* table = nullptr);
// Every visible row of the record set.
QJsonArray rowsJson(Recordset& rs, const TableDef* table = nullptr);
// Every row of a table ordered by its key, every column by its schema name.
QJsonArray tableJson(ClsServerExe& server, const TableDef& table, QString* why);
// The reported tables as {"TABLE": [rows]}; empty with why on failure.
QJsonObject tablesJson(ClsServerExe& server, QString* why);

} // namespace osp::refhost::scenario
