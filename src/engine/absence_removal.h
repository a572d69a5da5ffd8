#pragma once

#include "data/recordset.h"

#include <QString>
#include <QtGlobal>

namespace osp {

class AuditTrail;
class EmployeeWorkspace;
class ReadFailureWatch;
class Session;

// What removing one absence came to; `why` says more when it failed.
struct AbsenceRemoval {
    enum class Outcome {
        Saved,
        OutsideWorkingYears, // the rest of the history holds a date the calendar cannot work with
        ReadFailed,
        SaveFailed,
    };
    Outcome outcome = Outcome::Saved;
    QString why;
    bool ok() const { return outcome == Outcome::Saved; }
};

// Removes the absence at `target` from the loaded workspace, with its daily
// rows, and saves the employee: the plan years of its sickness are rebuilt, the
// absences after it worked out again, and the audit trail records the removal
// and every absence the removal changed. `reads` watches since the workspace
// was loaded. Runs inside the caller's employee transaction, which a failure
// leaves to roll back.
AbsenceRemoval removeLoadedAbsence(Session& session, qint32 masterId, EmployeeWorkspace& ws, Recordset::Bookmark target, AuditTrail& audit,
                                   const ReadFailureWatch& reads);

} // namespace osp
