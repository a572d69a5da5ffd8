#pragma once

#include "data/recordset.h"
#include "engine/accrued_panel.h"
#include "engine/plan_assignment_save.h"
#include "engine/plan_year_amounts.h"
#include "host/cls_employee_external_data.h"

#include <QString>
#include <memory>
#include <optional>

namespace osp {
class clsPlanTemplate;
class OSPModule;
class Session;
}

namespace osp::ui {

// The fields of the plan assignment page, as shown.
struct PlanPageView {
    QString startDate;   // "DD MMM YYYY"
    OADate start;
    QString reason, endDate, endReason, planType, planName;
    QString unitsHeading;            // "Days" or "Hours" ("" without a plan)
    bool reducedRowsVisible = true;  // hidden for a holiday plan
    bool broughtForwardVisible = true; // hidden for a sickness plan
    QString reduced1Caption = QStringLiteral("Reduced Pay 1");
    QString reduced2Caption = QStringLiteral("Reduced Pay 2");
    bool planYearTabEnabled = true;  // fixed-year plans only
    bool recalcEnabled = false;      // a saved assignment
    qint32 planId = 0;
    bool isNew = false;              // a page not yet written
    bool planTypeEnabled = false;    // a new page not fixed to a type by the filter
    bool endDateEmpty = true;
    bool onlyOpenPlanMissing = true; // no open assignment of the type: re-opening allowed
};

// One entry of the plan name list.
struct PlanNameEntry {
    qint32 planId = 0;
    QString name;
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
    // The module whose session the page reads and saves in.
    explicit PlanAssignmentsPresenter(OSPModule& module) : module_(&module) {}
    OSPModule* module() const { return module_; }
    Session& session() const;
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

    // ---- editing: the page changes in memory until it is saved ---------------------
    // The plan types a page may take under the filter, and the plans of a type
    // (every plan when the type is empty), by name.
    QStringList planTypes() const;
    std::vector<PlanNameEntry> planNames(const QString& type) const;
    // The plan type a new page is fixed to by the filter ("" when none).
    QString fixedPlanType() const;
    // A new page for the employee (of the filter's type when it names one).
    void addNewPlan();
    void setPlanType(const QString& type);
    // A chosen plan writes its id, its type and the start date (when one is typed).
    void choosePlan(qint32 planId, OADate start);
    void setStartDate(OADate start);
    void setReason(const QString& reason);
    // The plan year's boxes; an amount that is no number is refused (false).
    bool setBroughtForward(const QString& text);
    bool setFullAdjusted(const QString& text);
    void setNotes(const QString& notes);
    // Closing sets an end date and "Plan Closed"; re-opening clears both.
    void setEnd(OADate end, const QString& reason);
    bool assignmentChanged() const { return assignmentChanged_; }
    bool yearChanged() const { return yearChanged_; }
    bool editing() const { return assignmentChanged_ || yearChanged_; }
    // The assignment as the engine saves it, and its changed plan year.
    PlanAssignmentEntry entry() const;
    std::optional<PlanYearAmounts> changedYear() const;
    bool hadEndDate() const { return hadEndDate_; }
    qint32 currentNdx() const;
    // The assignment load() makes current (0: the one in force today).
    void rememberPlan(qint32 ndx) { rememberedNdx_ = ndx; }

private:
    OSPModule* module_; // never null
    bool onPlanRow() const;
    bool setOnPlan(const char* field, const Value& value);
    bool setOnYear(const char* field, const Value& value);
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
    bool assignmentChanged_ = false;
    bool yearChanged_ = false;
    bool hadEndDate_ = false;
    qint32 rememberedNdx_ = 0;
};

} // namespace osp::ui
