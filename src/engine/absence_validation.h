#pragma once

#include "data/recordset.h"

#include <QString>

namespace osp {

class Session;

// The checks an absence must pass before it is saved, on the current row of an
// absence record set (Ndx, Master_Id, Start_Date, End_Date, Reason). Neither
// form changes the record set or moves its cursor. Employee data and "today"
// come from the host through CurrentModule.

// Silent form for the host: "" when the absence may be saved, else the first
// failure. A failure of the checks themselves comes back as
// "Absence Validation Failure - <number> <description> at Error stage <n>".
QString ValidateAbsence(Session& session, const RecordsetPtr& rstFrmOSPAbsence);

// Interactive form for the entry screen: shows the first failure in a message
// box and returns false; asks before accepting sickness dates in the future.
// True when the absence may be saved; otherwise `refusal` (when given) gets the
// text shown, or why the user's answer refused it.
bool ValidateAbsenceEntry(Session& session, const RecordsetPtr& rstFrmOSPAbsence, QString* refusal = nullptr);

} // namespace osp
