#pragma once

#include "util/value.h"

#include <QString>

namespace osp {

// Logical column types of the schema.
enum class ColumnKind {
    Unknown,
    Identity,   // 32-bit key assigned by the database
    Integer,    // 32-bit
    SmallInt,   // 16-bit
    Flag,       // small integer; any non-zero value is set
    Double,
    Single,
    Currency,   // fixed point, four decimals
    Date,       // no time part
    DateTime,
    Text,
};

// A result column as the driver describes it: its name, and the kind its
// declared type (or its first value) suggests, for columns the schema does not name.
struct DriverColumn {
    QString name;
    ColumnKind driverKind = ColumnKind::Unknown;
};

inline ValueType valueTypeFor(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Identity:
    case ColumnKind::Integer:
        return ValueType::Long;
    case ColumnKind::SmallInt:
    case ColumnKind::Flag:
        return ValueType::Integer;
    case ColumnKind::Double:
        return ValueType::Double;
    case ColumnKind::Single:
        return ValueType::Single;
    case ColumnKind::Currency:
        return ValueType::Currency;
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return ValueType::Date;
    case ColumnKind::Text:
        return ValueType::String;
    case ColumnKind::Unknown:
        break;
    }
    return ValueType::Empty;
}

} // namespace osp
