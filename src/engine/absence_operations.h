#pragma once

#include "data/recordset.h"
#include "util/oadate.h"
#include "util/result.h"

#include <QString>
#include <functional>

namespace osp {

class Session;

// Removes the employee's absence of the type with exactly these dates, with
// its daily rows, writes its audit row and brings the employee's later
// absences and plan years up to date, all in one transaction. True when it was
// removed, false when there is no such absence, or why it could not be removed
// (the error's text may be empty when there is nothing more to say). May throw
// when the calculation does (money out of range, a negative rate from the host):
// the transaction is then rolled back and nothing is written.
[[nodiscard]] Result<bool> RemoveAbsence(Session& session, OADate StartDate, OADate EndDate, qint32 MasterId,
                                         const QString& AbsenceType);

// Adds an absence after the interactive checks (which may ask the user through
// the prompt service) and works it out; its Ndx, or 0 when nothing was added
// (then `why`, when given, says why). The checks and the save happen while the
// employee is held, so two programs cannot both add overlapping absences. A
// throw from the calculation passes on, nothing written; OSPModule catches it.
// `check` is the interactive check to run (the facade gives its guarded
// ValidateAbsenceEntry, so that a throw from the host there is answered as the
// entry screen answers it); none runs ValidateAbsenceEntry itself.
using AbsenceEntryCheck = std::function<bool(Session&, const RecordsetPtr&, QString*)>;
qint32 AddAbsence(Session& session, qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                  const QString& Reason_For_Absence, const QString& Certification, OADate Certificate_Expiry,
                  bool Unpaid, bool Full_Pay, bool Exclude_From_Entitlement, const QString& Notes,
                  QString* why = nullptr, const AbsenceEntryCheck& check = {});
// Recalculates the employee's absences and rebuilds every plan year of every
// assignment. Every absence is worked out again (a superset of those from dtFrom
// of strType), so nothing the change reaches is left stale. Fails with what
// failed; throws what the calculation throws, having written nothing.
Status UpdateAbsenceRecords(Session& session, qint32 lMasterId, OADate dtFrom, bool ClearBreakdown, const QString& strType);
// Recalculates every employee assigned to the plan, employee by employee: one
// employee's failure leaves that employee as it was and the run goes on. The
// failures, one line each ("Master_Id: reason"), or "" when there were none.
QString RecalculatePlanAssignments(Session& session, qint32 planId, bool RebuildHalfDays);

// The absence's daily rows in date order, read-only; empty when there are none.
Result<RecordsetPtr> GetDailyBreakdown(Session& session, qint32 lAbsenceId);
// The audit rows of one absence type ("ALL", exactly so, for every type), read-only.
Result<RecordsetPtr> GetAuditRows(Session& session, const QString& AbsenceType);
// Deletes audit rows: of one employee (and one absence), up to the end of a day, or all.
Status ClearAuditLog(Session& session, qint32 MasterId, qint32 AbsenceID, OADate ClearDate);

} // namespace osp
