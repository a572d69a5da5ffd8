#pragma once

#include "data/schema_catalog.h"
#include "util/value.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace osp::refhost::scenario {

// Conversions from a scenario's JSON to the component's values. Each returns
// false with a reason (never the path: the caller knows where it is) when the
// JSON does not fit.

// A "YYYY-MM-DD" text naming a real date.
bool isoDate(const QJsonValue& json, OADate* out, QString* why);
// A whole number in the range.
bool wholeNumber(const QJsonValue& json, qint64 min, qint64 max, qint64* out, QString* why);

// A public enumeration by name: its members in declaration order.
struct Enumeration {
    QString name;
    QList<QPair<QString, qint32>> members;
    std::optional<qint32> valueOf(const QString& member) const;
    QString nameOf(qint32 value) const; // "" when no member has the value
};
// The enumeration by its name (eOSPYear_Type_Flag, eOSPHalfDaySetting, ...); none when unknown.
const Enumeration* enumeration(const QString& name);
// The enumeration whose values a column holds; none for plain columns.
const Enumeration* columnEnumeration(const QString& table, const QString& column);
// A member given by name, or by value when the JSON is a number.
bool enumerationValue(const Enumeration& e, const QJsonValue& json, qint32* out, QString* why);

// A value for a column of a table: texts within the column's length (times of
// day "HH:MM" where the column holds one), dates "YYYY-MM-DD", date-times also
// with " HH:MM[:SS]" or a time "HH:MM" alone, flags as true/false or a number,
// enumerations by member name, money and amounts as numbers, null where the
// column allows it. Identities and database-kept columns are refused.
bool columnValue(const TableDef& table, const ColumnDef& column, const QJsonValue& json, Value* out, QString* why);

// Three-letter English weekday names ("Mon" ... "Sun") to 1 = Sunday ... 7 = Saturday; 0 when unknown.
int weekdayNumber(const QString& name);

} // namespace osp::refhost::scenario
