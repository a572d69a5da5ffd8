/*
 * Supplies the navigator tests with a shared record set of four fetched absence rows, and a way to
 * read which row is current.
 */
#pragma once

#include "data/recordset.h"

#include <QDate>

namespace osp::ui::testing {

// Absences of one employee in start order:
//   Ndx Reason   Start_Date   End_Date
//   11  Sick     08/01/2024   12/01/2024
//   12  Holiday  10/01/2024   20/01/2024   (overlaps 11)
//   13  Sick     04/03/2024   04/03/2024
//   14  Holiday  01/07/2024   Null         (open)
inline RecordsetPtr makeAbsences()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs->appendField(QStringLiteral("Reason"), ValueType::String);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("End_Date"), ValueType::Date);
    const auto date = [](int y, int m, int d) { return Value::date(QDate(y, m, d)); };
    rs->appendFetchedRow({11, "Sick", date(2024, 1, 8), date(2024, 1, 12)});
    rs->appendFetchedRow({12, "Holiday", date(2024, 1, 10), date(2024, 1, 20)});
    rs->appendFetchedRow({13, "Sick", date(2024, 3, 4), date(2024, 3, 4)});
    rs->appendFetchedRow({14, "Holiday", date(2024, 7, 1), Value::null()});
    // The navigator tests expect position 1/4 and Ndx 11 straight after setRecordset, so the
    // cursor is placed on the first row here.
    rs->MoveFirst();
    return rs;
}

// Reads the Ndx of whichever row the cursor is on; tests use it to see where a move landed.
inline qint32 currentNdx(const Recordset& rs) { return rs.value(QStringLiteral("Ndx")).toLong(); }

} // namespace osp::ui::testing
