#pragma once

#include "util/oadate.h"

#include <QString>
#include <optional>

namespace osp {

class Session;

// One plan assignment (a DB_OSP_PLANS row) as the absence entry screen edits it.
struct PlanAssignmentEntry {
    qint32 Ndx = 0; // 0: a new assignment
    qint32 Master_Id = 0;
    qint32 Plan_Id = 0;
    QString Plan_Type;
    OADate Start_Date;        // zero: none entered
    std::optional<OADate> End_Date;
    QString Reason;
    QString End_Reason;
};

// What a save or delete of an assignment came to. A refusal carries the text and
// title to show the user; a notice is information to show after a save.
struct PlanAssignmentOutcome {
    bool saved = false;
    bool refused = false; // nothing saved; `message` says why ("" when the host has said it)
    qint32 Ndx = 0;       // the assignment's key once saved
    QString message;
    QString title;        // the message box title of `message`
    QString notice;       // e.g. an end date moved from the previous plan
    QString noticeTitle;

    static PlanAssignmentOutcome refusal(const QString& message, const QString& title)
    {
        PlanAssignmentOutcome outcome;
        outcome.refused = true;
        outcome.message = message;
        outcome.title = title;
        return outcome;
    }
    // A save that failed: why (or "The plan could not be saved." when there is
    // nothing to say), titled "Absence Plan".
    static PlanAssignmentOutcome failure(const QString& why);
};

// The checks of an assignment before anything is read for it: the fields, and
// that the employee was employed on the start date under the plan's rule. The
// refusal, or an outcome that is not refused when it may be saved. A throw
// (the host's answer) passes on.
PlanAssignmentOutcome ValidatePlanAssignment(Session& session, const PlanAssignmentEntry& entry);

// Saves an assignment and brings the employee up to date, in one transaction:
// refuses one that overlaps another of its type; closes the plan of the type in
// force the day before a new open assignment starts (its later plan years go);
// writes the row; rebuilds every plan year of the employee and works out all his
// absences again. On any failure nothing is written; a throw from the
// calculation passes on (the screens call guarded::SavePlanAssignmentPage).
PlanAssignmentOutcome SavePlanAssignment(Session& session, const PlanAssignmentEntry& entry);

// Deletes an assignment with its plan years and works the employee out again,
// in one transaction. On any failure nothing is written; a throw passes on.
PlanAssignmentOutcome DeletePlanAssignment(Session& session, qint32 masterId, qint32 ndx);

} // namespace osp
