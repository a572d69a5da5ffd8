#pragma once

#include "data/recordset.h"

#include <QDate>
#include <QStringList>

namespace osp::testing {

// Five absence-like rows, made in this order:
//   Ndx Name     Start_Date   Days  Reason
//   1   Smith    05/03/2020   2.5   Sick
//   2   O'Brien  10/01/2020   10    Holiday
//   3   jones    30/06/2021   Null  Sick
//   4   Adams    Null         0     Null
//   5   Brown    05/03/2020   1     Other
inline RecordsetPtr makePeople()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs->appendField(QStringLiteral("Name"), ValueType::String);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("Days"), ValueType::Double);
    rs->appendField(QStringLiteral("Reason"), ValueType::String);
    const auto date = [](int y, int m, int d) { return Value::date(QDate(y, m, d)); };
    rs->appendFetchedRow({1, "Smith", date(2020, 3, 5), 2.5, "Sick"});
    rs->appendFetchedRow({2, "O'Brien", date(2020, 1, 10), 10.0, "Holiday"});
    rs->appendFetchedRow({3, "jones", date(2021, 6, 30), Value::null(), "Sick"});
    rs->appendFetchedRow({4, "Adams", Value::null(), 0.0, Value::null()});
    rs->appendFetchedRow({5, "Brown", date(2020, 3, 5), 1.0, "Other"});
    return rs;
}

// The names of the visible rows, walking the cursor from the first row.
inline QStringList namesByCursor(Recordset& rs)
{
    QStringList names;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        names << rs.value(QStringLiteral("Name")).toString();
        rs.MoveNext();
    }
    return names;
}

// The names of the visible rows through the grid access.
inline QStringList namesByIndex(const Recordset& rs)
{
    QStringList names;
    const int name = rs.fieldIndex(QStringLiteral("Name"));
    for (int i = 0; i < rs.visibleRowCount(); ++i)
        names << rs.valueAt(i, name).toString();
    return names;
}

} // namespace osp::testing
