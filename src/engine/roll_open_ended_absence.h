#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

namespace osp {

class Session;

// Brings open absences (Completed_Absence 0) from the "RollOEAbsenceDate"
// setting on up to today: each one's end moves to today, or, when that would
// overlap a later absence of its type, it is closed the day before that one;
// under a plan whose year splits absences it is closed on the last day of its
// plan year and a new open absence starts on the first day of the next. Every
// absence handled is worked out again and gets one row in the result:
// Absence_Id, Start_Date, End_Date, New_Absence_Id, New_Start_Date,
// New_End_Date, Plan_Type, ErrNumber, ErrDesc. The rows go into `result`
// (NewRollResult); the run stops at the first absence that fails. A throw
// passes on with that absence's row added and not yet updated, nothing of it
// written: OSPModule::RollOpenEndedAbsence marks it (MarkRollFailure).
void RollOpenEndedAbsences(Session& session, Recordset& result);
RecordsetPtr NewRollResult();
// ErrNumber -1 and "Process Fail!!! - Unable to continue - <why>" on the current row.
void MarkRollFailure(Recordset& result, const QString& why);

// Copies the current absence into a new row of the same record set (the new
// row becomes current): every field but the key and the database-kept totals,
// with the new dates. False, and nothing copied, without both dates.
bool CopyAbsenceRow(Recordset& absences, OADate newStart, OADate newEnd);

} // namespace osp
