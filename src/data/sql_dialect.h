#pragma once

#include "data/column_kind.h"
#include "util/value.h"

#include <QString>
#include <QVariant>

namespace osp {

// Everything that differs between SQLite and PostgreSQL lives here: column types,
// identities, how dates and money are stored, null-safe comparison.
class SqlDialect {
public:
    enum class Kind { SQLite, PostgreSQL };
    explicit SqlDialect(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    bool isSQLite() const { return kind_ == Kind::SQLite; }

    QString columnTypeSql(ColumnKind kind, int length) const;
    QString identityColumnSql(const QString& name) const;
    QString generatedColumnSql(const QString& name, ColumnKind kind, const QString& sqliteExpr,
                               const QString& postgresExpr) const;
    QString defaultNowSql() const;
    // "col IS ?" / "col IS NOT DISTINCT FROM ?"
    QString nullSafeEquals(const QString& column) const;
    // A placeholder that carries its column's type where the server cannot infer
    // it (inside a VALUES list): "?" or "CAST(? AS DOUBLE PRECISION)".
    QString typedPlaceholder(ColumnKind kind, int length) const;
    // What RETURNING names to give back the updated table's row.
    QString returningRow(const QString& table) const;
    // A number column compared without its index ("+col"): both databases would
    // walk an employee-wide index beside a narrower one that serves alone (SQLite
    // plans without statistics; PostgreSQL, even with them, ANDs the two indexes).
    QString withoutIndex(const QString& column) const;
    // SQL expression reading a money column in units (SQLite keeps ten-thousandths).
    QString moneyInUnits(const QString& column) const;

    // Value to what the driver binds, for a known column kind or (kind Unknown) by the value's own type.
    QVariant toDb(const Value& value, ColumnKind kind = ColumnKind::Unknown) const;
    // What the driver returned to a Value of the column's kind (Unknown: by the variant's type).
    Value fromDb(const QVariant& value, ColumnKind kind = ColumnKind::Unknown) const;

private:
    Kind kind_;
};

} // namespace osp
