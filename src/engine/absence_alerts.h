#pragma once

#include "data/recordset.h"

namespace osp {

class Session;

// Warnings given after an absence is saved, for the current absence of the
// employee's absence record set. Each raises its warning on CurrentModule's
// Error event (level ErrMessage) and tells the user in a message box; each
// stops silently when anything it needs is missing. A throw (the host's
// handler, the prompt service) passes on: the screens call them through
// guarded::, where an alert that failed is dropped, never stopping the save.

// When the absence's plan sets an occurrence limit and the employee has now
// had at least that many separate absences of the type in the plan year
// (fixed-year plan) or the 365 days up to the absence (rolling plan): error
// 104. A record set left at its end is moved to its last absence.
void CheckOccurrenceAlert(Session& session, const RecordsetPtr& rstAbsence);

// When what is left at full pay, as the latest absence of the type in that
// period stands, is at or below the plan's alert level (levels above 50 are
// off): error 103.
void CheckRemainingFullPayAlert(Session& session, const RecordsetPtr& rstAbsence);

} // namespace osp
