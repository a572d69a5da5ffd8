#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

// Removes the employee's absence of the type with exactly these dates, with
// its daily rows, writes its audit row and brings the employee's later
// absences and plan years up to date, all in one transaction. Returns
// "Success - Remove absence record successful.", "Fail - A matching absence
// could not be found." or "Fail - Remove absence record failed.".
QString RemoveAbsenceRecord(OADate StartDate, OADate EndDate, qint32 MasterId, const QString& AbsenceType);

// The absence's daily rows in date order, read-only; empty when there are none.
RecordsetPtr GetDailyBreakdown(qint32 lAbsenceId);
// The audit rows of one absence type ("ALL", exactly so, for every type), read-only.
RecordsetPtr GetAuditRows(const QString& AbsenceType);
// Deletes audit rows: of one employee (and one absence), up to the end of a day, or all.
void ClearAuditLog(qint32 MasterId, qint32 AbsenceID, OADate ClearDate);

} // namespace osp
