#include "ui/absence_entry/plan_assignments_presenter.h"

#include "data/cls_server_exe.h"
#include "engine/accrual_date.h"
#include "engine/bradford_factor.h"
#include "engine/yearly_breakdown_sql.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"

namespace osp::ui {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

OADate dateOf(const Value& v) { return v.isEmptyOrNull() ? OADate() : v.toDate().dateOnly(); }

QString dateText(const Value& v)
{
    const OADate d = dateOf(v);
    return d.day() > 0 ? formatShortDate(d) : QString();
}

QString numberText(const Value& v) { return v.isEmptyOrNull() ? QString() : plainNumber(v.toDouble()); }

// The screen's filter as the plan-year query takes it.
QString planTypesOf(const QString& filter)
{
    return filter.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
            || filter.trimmed().compare(QLatin1String("'ALL'"), Qt::CaseInsensitive) == 0
        ? F("ALL")
        : filter;
}

} // namespace

bool PlanAssignmentsPresenter::onPlanRow() const
{
    return plans_ && !plans_->BOF() && !plans_->EOF_() && plans_->Status() != RowStatus::Deleted;
}

void PlanAssignmentsPresenter::load()
{
    plans_.reset();
    shownPlanNdx_ = -1;
    if (ClsServerExe* server = DataServer()) {
        const SqlSelection query = BuildPersonPlansSQL(masterId_, planTypesOf(typeFilter_));
        plans_ = server->FetchSQL(query.sql, query.params);
    }
    if (plans_ && plans_->RecordCount() > 0) {
        // The last assignment that started by today; the last of all otherwise.
        const OADate today = hostToday();
        plans_->MoveLast();
        while (!plans_->BOF() && dateOf(plans_->value(F("Start_Date"))) > today)
            plans_->MovePrevious();
        if (plans_->BOF())
            plans_->MoveLast();
    }
    showCurrentPlan();
}

void PlanAssignmentsPresenter::showCurrentPlan()
{
    page_ = PlanPageView();
    template_.reset();
    accrued_.reset();
    if (OSPModule* module = CurrentModule())
        employee_ = module->GetEmployeeData(hostToday(), masterId_);
    if (!onPlanRow()) {
        years_.reset();
        shownPlanNdx_ = -1;
        return;
    }
    const Recordset& plan = *plans_;
    page_.startDate = dateText(plan.value(F("Start_Date")));
    page_.reason = plan.value(F("Reason")).toString();
    page_.endDate = dateText(plan.value(F("End_Date")));
    page_.endReason = plan.value(F("End_Reason")).toString();
    page_.planType = plan.value(F("Plan_Type")).toString();
    page_.recalcEnabled = plan.value(F("Ndx")).toLong() > 0;

    auto loaded = std::make_shared<clsPlanTemplate>();
    if (loaded->LoadPlanFromDB(plan.value(F("Plan_Id")).toLong())) {
        template_ = loaded;
        page_.planName = template_->Plan_Name();
        page_.planYearTabEnabled = template_->Year_Type_Flag() == FixedYear;
        page_.unitsHeading = template_->Entitlement_Units() == OSPDays ? F("Days") : F("Hours");
        page_.reducedRowsVisible = template_->Plan_Type() != QLatin1String("Holiday");
        page_.broughtForwardVisible = template_->Plan_Type() != QLatin1String("Sick");
        page_.reduced1Caption = F("Reduced Pay ") + plainNumber(template_->ReducedPay1_Percentage()) + F("%");
        page_.reduced2Caption = F("Reduced Pay ") + plainNumber(template_->ReducedPay2_Percentage()) + F("%");
    }
    setupYearlyBreakdown();
    showAccrued();
}

void PlanAssignmentsPresenter::setupYearlyBreakdown()
{
    const qint32 planNdx = plans_->value(F("Ndx")).toLong();
    // The plan-year position survives a reload of the same assignment.
    qint32 rememberedYear = 0;
    if (planNdx == shownPlanNdx_ && years_ && !years_->BOF() && !years_->EOF_())
        rememberedYear = years_->value(F("Ndx")).toLong();
    shownPlanNdx_ = planNdx;
    years_.reset();
    ClsServerExe* server = DataServer();
    if (!server)
        return;
    const OADate leave = employee_ ? employee_->LeaveDate().dateOnly() : OADate();
    const SqlSelection query = GetYearlyBreakdownSQL(masterId_, planNdx, planTypesOf(typeFilter_), leave);
    years_ = server->FetchSQL(query.sql, query.params);
    if (!years_ || years_->RecordCount() == 0)
        return;
    if (rememberedYear > 0) {
        for (years_->MoveFirst(); !years_->EOF_(); years_->MoveNext())
            if (years_->value(F("Ndx")).toLong() == rememberedYear)
                return;
    }
    const OADate today = hostToday();
    years_->MoveLast();
    while (!years_->BOF() && dateOf(years_->value(F("Start_Date"))) > today)
        years_->MovePrevious();
    if (years_->BOF())
        years_->MoveLast();
}

bool PlanAssignmentsPresenter::canGoToPreviousYear() const
{
    return years_ && years_->RecordCount() > 0 && years_->AbsolutePosition() > 1;
}

bool PlanAssignmentsPresenter::canGoToNextYear() const
{
    return years_ && years_->RecordCount() > 0 && years_->AbsolutePosition() >= 1
        && years_->AbsolutePosition() < years_->RecordCount();
}

void PlanAssignmentsPresenter::previousYear()
{
    if (canGoToPreviousYear())
        years_->MovePrevious();
}

void PlanAssignmentsPresenter::nextYear()
{
    if (canGoToNextYear())
        years_->MoveNext();
}

PlanYearView PlanAssignmentsPresenter::yearView() const
{
    PlanYearView v;
    if (!years_ || years_->BOF() || years_->EOF_())
        return v;
    const Recordset& y = *years_;
    v.broughtForward = numberText(y.value(F("Brought_Forward_Amount")));
    v.fullAdjusted = numberText(y.value(F("Full_Adjusted")));
    v.fullEntitlement = numberText(y.value(F("Full_Entitlement")));
    v.reduced1Entitlement = numberText(y.value(F("Reduced1_Entitlement")));
    v.reduced2Entitlement = numberText(y.value(F("Reduced2_Entitlement")));
    v.totalFullEntitlement = numberText(y.value(F("Total_Full_Entitlement")));
    v.fullTaken = numberText(y.value(F("Full_Taken")));
    v.reduced1Taken = numberText(y.value(F("Reduced1_Taken")));
    v.reduced2Taken = numberText(y.value(F("Reduced2_Taken")));
    v.noPayTaken = numberText(y.value(F("NoPay_Taken")));
    v.fullRemaining = numberText(y.value(F("Full_Remaining")));
    v.reduced1Remaining = numberText(y.value(F("Reduced1_Remaining")));
    v.reduced2Remaining = numberText(y.value(F("Reduced2_Remaining")));
    v.notes = y.value(F("Notes")).toString();
    v.startDate = dateText(y.value(F("Start_Date")));
    v.endDate = dateText(y.value(F("End_Date")));
    if (!v.startDate.isEmpty() && !v.endDate.isEmpty())
        v.planRange = durationText(dateOf(y.value(F("Start_Date"))), dateOf(y.value(F("End_Date"))));
    return v;
}

bool PlanAssignmentsPresenter::supersededNoticeVisible() const
{
    if (!onPlanRow() || !years_ || years_->RecordCount() == 0 || years_->AbsolutePosition() != years_->RecordCount())
        return false;
    const OADate end = dateOf(plans_->value(F("End_Date")));
    if (end.day() <= 0)
        return false;
    const OADate start = dateOf(plans_->value(F("Start_Date")));
    const OADate lastDayOfEndYear = DateSerial(end.year(), 12, 31);
    const QString type = plans_->value(F("Plan_Type")).toString();
    const qint32 ndx = plans_->value(F("Ndx")).toLong();
    RecordsetPtr others = plans_->Clone();
    for (others->MoveFirst(); !others->EOF_(); others->MoveNext()) {
        const OADate otherStart = dateOf(others->value(F("Start_Date")));
        if (others->value(F("Plan_Type")).toString() == type && otherStart <= lastDayOfEndYear && otherStart >= start
            && others->value(F("Ndx")).toLong() != ndx)
            return true;
    }
    return false;
}

void PlanAssignmentsPresenter::showAccrued()
{
    if (!template_)
        return;
    AccrualAssignment assignment;
    assignment.Ndx = plans_->value(F("Ndx")).toLong();
    assignment.Master_Id = masterId_;
    assignment.Plan_Type = plans_->value(F("Plan_Type")).toString();
    assignment.Start_Date = dateOf(plans_->value(F("Start_Date")));
    assignment.End_Date = dateOf(plans_->value(F("End_Date")));
    if (template_->Year_Type_Flag() == RollingYear) {
        accrued_ = ShowRollingYearAccrual(masterId_, template_, assignment, assignment.End_Date, employee_);
        return;
    }
    std::vector<AccrualPlanYear> years;
    int current = -1;
    if (years_ && years_->RecordCount() > 0) {
        RecordsetPtr all = years_->Clone();
        const Recordset::Bookmark currentRow = years_->bookmark();
        for (all->MoveFirst(); !all->EOF_(); all->MoveNext()) {
            if (all->bookmark() == currentRow)
                current = int(years.size());
            years.push_back({dateOf(all->value(F("Start_Date"))), dateOf(all->value(F("End_Date"))),
                             all->value(F("Brought_Forward_Amount")).toDouble(),
                             all->value(F("Full_Adjusted")).toDouble()});
        }
    }
    accrued_ = ShowFixedYearAccrual(masterId_, template_, assignment, years, current, employee_);
}

} // namespace osp::ui
