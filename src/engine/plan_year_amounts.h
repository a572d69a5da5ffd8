#pragma once

#include "engine/plan_assignment_save.h"

#include <QString>
#include <optional>

namespace osp {

class Session;

// What a user types on one plan year: the amount brought forward, the manual
// adjustment of full pay and the notes.
struct PlanYearAmounts {
    qint32 Ndx = 0; // the DB_OSP_YEARLY_BREAKDOWN row
    double Brought_Forward_Amount = 0.0;
    double Full_Adjusted = 0.0;
    QString Notes;
};

// Saves an assignment page: the plan year's amounts (when given) and then the
// assignment (when it changed), after which every plan year and absence of the
// employee is worked out again with the new amounts. One transaction: on any
// failure or refusal nothing is written; a throw passes on, nothing written.
PlanAssignmentOutcome SavePlanAssignmentPage(Session& session, const PlanAssignmentEntry& entry, bool assignmentChanged,
                                             const std::optional<PlanYearAmounts>& year);

} // namespace osp
