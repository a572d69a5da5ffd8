#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

class Session;

// Deletes one absence of an employee by its key, with its daily rows, writes
// its audit row (previous values only) and works out again every absence the
// removal reaches (continuation, waiting days, long-term chains, what was taken
// earlier in the year) with the employee's whole history in view, and rebuilds
// the plan years it touched: all in one transaction, so a failure leaves
// everything as it was. "" on success, otherwise what failed (a missing
// absence: "The absence could not be found.").
QString DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx);

} // namespace osp
