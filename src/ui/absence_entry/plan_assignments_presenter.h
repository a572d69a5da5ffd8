#pragma once

#include "data/recordset.h"
#include "engine/accrued_panel.h"
#include "host/cls_employee_external_data.h"

#include <QString>
#include <memory>
#include <optional>

namespace osp {
class clsPlanTemplate;
}

namespace osp::ui {

// The fields of the plan assignment page, as shown.
struct PlanPageView {
    QString startDate;   // "DD MMM YYYY"
    QString reason, endDate, endReason, planType, planName;
    QString unitsHeading;            // "Days" or "Hours" ("" without a plan)
    bool reducedRowsVisible = true;  // hidden for a holiday plan
    bool broughtForwardVisible = true; // hidden for a sickness plan
    QString reduced1Caption = QStringLiteral("Reduced Pay 1");
    QString reduced2Caption = QStringLiteral("Reduced Pay 2");
    bool planYearTabEnabled = true;  // fixed-year plans only
    bool recalcEnabled = false;      // a saved assignment
};

// The boxes of the plan-year panel for the current plan year ("" when none).
struct PlanYearView {
    QString broughtForward, fullAdjusted, fullEntitlement, reduced1Entitlement, reduced2Entitlement,
        totalFullEntitlement, fullTaken, reduced1Taken, reduced2Taken, noPayTaken, fullRemaining,
        reduced1Remaining, reduced2Remaining, notes, startDate, endDate, planRange;
};

// The plan assignments tab without widgets: the employee's plan assignments
// under the screen's type filter, the plan years of the current one (starting
// on the year in force today), the superseded notice and the accrued panel.
class PlanAssignmentsPresenter {
public:
    void setMasterId(qint32 masterId) { masterId_ = masterId; }
    qint32 masterId() const { return masterId_; }
    // "All", "'Sick'", "'Holiday'" or the quoted other types joined by ", ".
    void setTypeFilter(const QString& filter) { typeFilter_ = filter; }
    QString typeFilter() const { return typeFilter_; }

    // Reads the assignments and makes current the last one starting on or before
    // today (the last one when all start later), then shows it.
    void load();
    // The assignments (the window's navigator moves it); none before load.
    RecordsetPtr plans() const { return plans_; }
    // Shows the current assignment: its template, employee data, plan years and
    // accrued panel. The window calls it after moving plans().
    void showCurrentPlan();

    const PlanPageView& page() const { return page_; }
    std::shared_ptr<clsPlanTemplate> planTemplate() const { return template_; }
    EmployeeDataPtr employee() const { return employee_; }

    // ---- plan years ------------------------------------------------------------
    RecordsetPtr years() const { return years_; }
    bool canGoToPreviousYear() const;
    bool canGoToNextYear() const;
    void previousYear();
    void nextYear();
    PlanYearView yearView() const;
    // This closed assignment's last year is current and another assignment of its
    // type starts inside it.
    bool supersededNoticeVisible() const;

    // ---- accrued panel -----------------------------------------------------------
    const std::optional<AccruedPanel>& accrued() const { return accrued_; }

private:
    bool onPlanRow() const;
    void setupYearlyBreakdown();
    void showAccrued();

    qint32 masterId_ = 0;
    QString typeFilter_ = QStringLiteral("All");
    RecordsetPtr plans_;
    RecordsetPtr years_;
    qint32 shownPlanNdx_ = -1;
    std::shared_ptr<clsPlanTemplate> template_;
    EmployeeDataPtr employee_;
    PlanPageView page_;
    std::optional<AccruedPanel> accrued_;
};

} // namespace osp::ui
