#pragma once

#include "data/recordset.h"

#include "util/result.h"

#include <QString>
#include <optional>

namespace osp {

class Session;

// The checks an absence must pass before it is saved, on the current row of an
// absence record set (Ndx, Master_Id, Start_Date, End_Date, Reason). Neither
// form changes the record set or moves its cursor. Employee data and "today"
// come from the session's host; a throw from the host passes on to the facade,
// which answers it as a failure of the checks at the stage reached.

// Silent form for the host: "" when the absence may be saved, else the first
// failure. A failure of the checks themselves comes back as
// "Absence Validation Failure - <number> <description> at Error stage <n>".
// `stage`, when given, follows the stage reached (for a throw).
QString ValidateAbsence(Session& session, const RecordsetPtr& rstFrmOSPAbsence, int* stage = nullptr);

// The text of a failure of the checks at a stage, and the failure a throw is
// (its text, or "Unexpected failure", numbered as a provider failure).
QString validationFailureText(const Error& failure, int stage);
Error validationThrow(const std::optional<QString>& what);

// Interactive form for the entry screen: shows the first failure in a message
// box and returns false; asks before accepting sickness dates in the future.
// True when the absence may be saved; otherwise `refusal` (when given) gets the
// text shown, or why the user's answer refused it.
bool ValidateAbsenceEntry(Session& session, const RecordsetPtr& rstFrmOSPAbsence, QString* refusal = nullptr);

// How ValidateAbsenceEntry shows a failure of the checks: in a message box
// titled with the application, `refusal` (when given) getting its text.
void ShowValidationFailure(const Error& failure, QString* refusal);

} // namespace osp
