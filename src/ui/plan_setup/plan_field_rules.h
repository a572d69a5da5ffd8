#pragma once

#include <QString>

namespace osp {
class clsPlanTemplate;
}

namespace osp::ui {

// Which of the plan's fields the screen offers for the plan as it stands.
struct PlanFieldView {
    bool fixedStartVisible = true;   // start day, start month, month list, grace period
    bool fixedStartEnabled = true;   // start day, start month, month list (unsaved plans only)
    bool weeksOfServiceVisible = true;
    bool overlapVisible = true;
    bool byServiceDateVisible = true;
    bool serviceCalcVisible = true;
    bool cutOffsEnabled = true;      // starter and leaver cut-off, leaver rounding
    bool exclusionVisible = true;
    bool maxBroughtForwardVisible = true;
    bool currentYearVisible = true;
    bool sickFieldsVisible = true;   // long-term threshold and pro rata, Saturdays, waiting days
    bool sundaysVisible = true;
    bool overrideMonthVisible = true;
    bool reducedPercentagesVisible = true;
    bool reducedColumnsVisible = true;
    bool savedFieldsLocked = false;  // type, year type, by service date, calculation point
    QString alertCaption;
};

// The rules that tie the plan's settings together: what does not apply to the
// plan's type and year is hidden and set to its neutral value (written only
// where it differs, so an untouched plan stays clean).
PlanFieldView ApplyPlanFieldRules(clsPlanTemplate& plan);

} // namespace osp::ui
