#pragma once

#include "util/result.h"

#include <QString>
#include <QtGlobal>

namespace osp {

class Session;

// Deletes one absence of an employee by its key, with its daily rows, writes
// its audit row (previous values only) and works out again every absence the
// removal reaches (continuation, waiting days, long-term chains, what was taken
// earlier in the year) with the employee's whole history in view, and rebuilds
// the plan years it touched: all in one transaction, so a failure leaves
// everything as it was. Fails with what failed (a missing absence: "The
// absence could not be found."); a throw from the calculation passes on to the
// caller (the screens call it through guarded::DeleteAbsenceRecord).
Status DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx);

} // namespace osp
