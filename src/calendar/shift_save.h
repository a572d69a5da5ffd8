#pragma once

#include "calendar/session_break.h"
#include "data/recordset.h"
#include "util/result.h"

#include <QString>
#include <functional>

namespace osp {

class ClsServerExe;

// Writing a session or day default with its breaks. Everything runs inside one
// transaction: either the row and all its breaks are saved, or nothing is.
struct ShiftRowSave {
    QString table;            // REF_SHIFT_SESSIONS or REF_SHIFT_DAY_DEFAULTS
    QString breakTable;       // REF_SHIFT_SESSION_BREAKS or REF_SHIFT_DEFAULT_BREAKS
    QString breakOwnerColumn; // Session_Id or Default_Id
    qint32 ndx = 0;           // 0 for a row not yet saved
    std::function<void(Recordset&)> writeRow;
    // The held breaks; each gets its Ndx and owner id once saved.
    const clsSessionBreaks* breaks = nullptr;
};

// The Ndx of the saved row, or why nothing was saved. On success the breaks
// carry the Ndx of their rows and the owner's Ndx (SessionID for session
// breaks, DefaultID for default breaks).
Result<qint32> saveShiftRowWithBreaks(ClsServerExe& server, const ShiftRowSave& save);

// Deletes the row and its breaks in one transaction, or says why not.
Status deleteShiftRowWithBreaks(ClsServerExe& server, const QString& table, const QString& breakTable,
                                const QString& breakOwnerColumn, qint32 ndx);

// The five override columns shared by sessions and day defaults.
void writeOverrideColumns(Recordset& rs, double overrideHours, bool overrideHoursChecked, double amBreakHours,
                          double pmBreakHours, bool overrideBreakHoursChecked);

} // namespace osp
