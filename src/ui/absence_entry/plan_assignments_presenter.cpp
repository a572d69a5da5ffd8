/*
 * Holds the plan assignments tab's state without widgets. That state is a recordset of the
 * employee's assignments under the type filter, a recordset of the current assignment's plan
 * years, the loaded plan template, employee data and the computed accrued panel. load fetches the
 * assignments and picks the current row. showCurrentPlan rebuilds the page view from that row,
 * then setupYearlyBreakdown fetches the years, and showAccrued reads the year position, so the two
 * must run in that order. Edits are written into the recordsets in memory through setOnPlan and
 * setOnYear, which raise the changed flags; entry and changedYear read the edited values back for
 * saving.
 */
#include "ui/absence_entry/plan_assignments_presenter.h"

#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/accrual_date.h"
#include "engine/bradford_factor.h"
#include "engine/yearly_breakdown_sql.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "facade/screen_calls.h"
#include "host/session.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "ui/absence_entry/absence_entry_rules.h"

#include <cmath>
#include <utility>

namespace osp::ui {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// Empty or null values become a zero OADate; otherwise the time part is dropped so dates compare
// by day.
OADate dateOf(const Value& v) { return v.isEmptyOrNull() ? OADate() : v.toDate().dateOnly(); }

QString dateText(const Value& v)
{
    const OADate d = dateOf(v);
    // A date whose day() is not positive shows as an empty box; the same test marks a missing
    // End_Date elsewhere in this file.
    return d.day() > 0 ? formatShortDate(d) : QString();
}

QString numberText(const Value& v) { return v.isEmptyOrNull() ? QString() : plainNumber(v.toDouble()); }

// The screen's filter as the plan-year query takes it.
QString planTypesOf(const QString& filter)
{
    // Compared after trimming and without regard to case, with or without single quotes. So "All",
    // " all " and "'ALL'" all become "ALL", while a list such as "'Sick', 'Holiday'" passes
    // unchanged.
    return filter.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
            || filter.trimmed().compare(QLatin1String("'ALL'"), Qt::CaseInsensitive) == 0
        ? F("ALL")
        : filter;
}

} // namespace

Session& PlanAssignmentsPresenter::session() const { return module_->engineSession(); }

bool PlanAssignmentsPresenter::onPlanRow() const
{
    // An empty recordset, a cursor before the first or after the last row, or a deleted row all
    // mean there is no current assignment.
    return plans_ && !plans_->BOF() && !plans_->EOF_() && plans_->Status() != RowStatus::Deleted;
}

void PlanAssignmentsPresenter::load()
{
    // Everything is cleared before refetching, so a failed fetch leaves an empty page rather than
    // the previous employee's data. std::exchange consumes the remembered index, so it affects
    // only this one load.
    plans_.reset();
    shownPlanNdx_ = -1;
    assignmentChanged_ = yearChanged_ = false;
    const qint32 remembered = std::exchange(rememberedNdx_, 0);
    {
        ClsServerExe* server = &session().server();
        const SqlSelection query = BuildPersonPlansSQL(masterId_, planTypesOf(typeFilter_));
        plans_ = server->FetchSQL(query.sql, query.params);
    }
    // Example: assignments starting in January, June and December, with today in August. MoveLast
    // lands on December, which is after today, so the loop steps back to June. If every assignment
    // starts after today, the loop runs off the front and the last one is taken.
    if (plans_ && plans_->RecordCount() > 0) {
        // The last assignment that started by today; the last of all otherwise.
        const OADate today = hostToday(session().host());
        plans_->MoveLast();
        while (!plans_->BOF() && dateOf(plans_->value(F("Start_Date"))) > today)
            plans_->MovePrevious();
        if (plans_->BOF())
            plans_->MoveLast();
        // A remembered index that is found overrides the date rule; one that is not found leaves
        // the date choice.
        if (remembered > 0) {
            const Recordset::Bookmark row = plans_->findKey(F("Ndx"), remembered);
            if (row >= 0)
                plans_->setBookmark(row);
        }
    }
    showCurrentPlan();
}

void PlanAssignmentsPresenter::showCurrentPlan()
{
    // The view, template and accrued panel are reset first. A row without a template, or no row at
    // all, then shows defaults instead of the previous assignment's values. Employee data is
    // fetched again for today on every call.
    page_ = PlanPageView();
    template_.reset();
    accrued_.reset();
    employee_ = module_->GetEmployeeData(hostToday(session().host()), masterId_);
    // Dropping the years and resetting shownPlanNdx_ means a later return to an assignment starts
    // from the date rule instead of an old year position.
    if (!onPlanRow()) {
        years_.reset();
        shownPlanNdx_ = -1;
        return;
    }
    const Recordset& plan = *plans_;
    page_.startDate = dateText(plan.value(F("Start_Date")));
    page_.start = dateOf(plan.value(F("Start_Date")));
    page_.reason = plan.value(F("Reason")).toString();
    page_.endDate = dateText(plan.value(F("End_Date")));
    page_.endReason = plan.value(F("End_Reason")).toString();
    page_.planType = plan.value(F("Plan_Type")).toString();
    page_.recalcEnabled = plan.value(F("Ndx")).toLong() > 0;
    page_.planId = plan.value(F("Plan_Id")).toLong();
    page_.isNew = plan.Status() == RowStatus::New;
    page_.planTypeEnabled = page_.isNew && fixedPlanType().isEmpty();
    page_.endDateEmpty = dateOf(plan.value(F("End_Date"))).day() <= 0;
    // Not refreshed while unsaved assignment edits exist. It keeps whether the assignment was
    // closed before those edits, even if the end date has since been set or cleared.
    if (!assignmentChanged_)
        hadEndDate_ = !page_.endDateEmpty;
    {
        // Only one assignment of a type may be open: re-opening is offered when none is.
        RecordsetPtr others = plans_->Clone();
        // The clone has its own cursor, so plans_ keeps its position. Any open assignment of the
        // same type, including the current one, clears the flag.
        for (others->MoveFirst(); !others->EOF_(); others->MoveNext())
            if (others->value(F("Plan_Type")).toString() == page_.planType
                && dateOf(others->value(F("End_Date"))).day() <= 0)
                page_.onlyOpenPlanMissing = false;
    }

    auto loaded = std::make_shared<clsPlanTemplate>();
    loaded->setServer(&session().server());
    // If the template fails to load, template_ stays empty: the page keeps its default captions
    // and showAccrued leaves the panel empty.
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
    // Reads the current plan row without checking it; showCurrentPlan calls this only after
    // onPlanRow has passed.
    const qint32 planNdx = plans_->value(F("Ndx")).toLong();
    // The plan-year position survives a reload of the same assignment.
    qint32 rememberedYear = 0;
    // The year position is kept only when the same assignment Ndx is shown again with the cursor
    // on a year; any other assignment starts from the date rule.
    if (planNdx == shownPlanNdx_ && years_ && !years_->BOF() && !years_->EOF_())
        rememberedYear = years_->value(F("Ndx")).toLong();
    shownPlanNdx_ = planNdx;
    years_.reset();
    ClsServerExe* server = &session().server();
    if (!server)
        return;
    // Without employee data, a zero leave date is passed to the year query.
    const OADate leave = employee_ ? employee_->LeaveDate().dateOnly() : OADate();
    const SqlSelection query = GetYearlyBreakdownSQL(masterId_, planNdx, planTypesOf(typeFilter_), leave);
    years_ = server->FetchSQL(query.sql, query.params);
    if (!years_ || years_->RecordCount() == 0)
        return;
    // When the remembered year is found, the loop returns with the cursor on it. Otherwise the
    // loop ends past the last row, and the date rule below repositions the cursor.
    if (rememberedYear > 0) {
        for (years_->MoveFirst(); !years_->EOF_(); years_->MoveNext())
            if (years_->value(F("Ndx")).toLong() == rememberedYear)
                return;
    }
    // The same rule as load: the last year starting by today, else the last year of all.
    const OADate today = hostToday(session().host());
    years_->MoveLast();
    while (!years_->BOF() && dateOf(years_->value(F("Start_Date"))) > today)
        years_->MovePrevious();
    if (years_->BOF())
        years_->MoveLast();
}

bool PlanAssignmentsPresenter::canGoToPreviousYear() const
{
    // Positions are treated as 1-based. Example: with 3 years on position 3, previous is allowed
    // but next is not, since 3 < 3 fails.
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
    // The notice is considered only on the last plan year of a closed assignment, when the
    // position equals the row count.
    if (!onPlanRow() || !years_ || years_->RecordCount() == 0 || years_->AbsolutePosition() != years_->RecordCount())
        return false;
    const OADate end = dateOf(plans_->value(F("End_Date")));
    if (end.day() <= 0)
        return false;
    const OADate start = dateOf(plans_->value(F("Start_Date")));
    // The window runs from the assignment's start to 31 December of its end year, and the
    // assignment itself is excluded by Ndx. Example: an assignment ending in June is superseded by
    // another of its type starting that September, but not by one starting the next January.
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
    // Without a loaded template, accrued_ stays as showCurrentPlan reset it, so the tab shows an
    // empty panel.
    if (!template_)
        return;
    AccrualAssignment assignment;
    assignment.Ndx = plans_->value(F("Ndx")).toLong();
    assignment.Master_Id = masterId_;
    assignment.Plan_Type = plans_->value(F("Plan_Type")).toString();
    assignment.Start_Date = dateOf(plans_->value(F("Start_Date")));
    assignment.End_Date = dateOf(plans_->value(F("End_Date")));
    // Rolling-year plans are worked out from the assignment up to its end date; the plan-year rows
    // are not used.
    if (template_->Year_Type_Flag() == RollingYear) {
        accrued_ = ShowRollingYearAccrual(session(), masterId_, template_, assignment, assignment.End_Date, employee_);
        return;
    }
    std::vector<AccrualPlanYear> years;
    int current = -1;
    // Fixed-year plans receive every plan year in order, plus the index of the current one, which
    // stays -1 when there are no years. Bookmarks are compared on a clone so the years_ cursor
    // does not move.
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
    accrued_ = guarded::ShowFixedYearAccrual(session(), masterId_, template_, assignment, years, current, employee_);
}

// ---- editing -------------------------------------------------------------------------------------

qint32 PlanAssignmentsPresenter::currentNdx() const { return onPlanRow() ? qint32(plans_->value(F("Ndx")).toLong()) : 0; }

QString PlanAssignmentsPresenter::fixedPlanType() const
{
    // Only an exact single-type filter fixes the type, compared with case after trimming; "All" or
    // a list of types fixes nothing.
    const QString filter = typeFilter_.trimmed();
    if (filter == QLatin1String("'Sick'"))
        return F("Sick");
    if (filter == QLatin1String("'Holiday'"))
        return F("Holiday");
    return QString();
}

QStringList PlanAssignmentsPresenter::planTypes() const
{
    QStringList types;
    const QString fixed = fixedPlanType();
    if (!fixed.isEmpty())
        return {fixed};
    RecordsetPtr rs;
    if (FetchRecordset(session().server(), rs, F("SELECT DISTINCT Plan_Type FROM REF_OSP_PLAN_TEMPLATES WHERE NOT Plan_Type IS NULL "
                             "ORDER BY Plan_Type")))
        for (; !rs->EOF_(); rs->MoveNext())
            types << rs->value(F("Plan_Type")).toString();
    // Under a list filter, a type is kept only when the filter text contains it in single quotes.
    // For example, "'Sick', 'Maternity'" keeps just those two if templates define them. If the
    // fetch fails, the result is empty here. Under "ALL", an empty result falls back to Holiday
    // and Sick.
    if (planTypesOf(typeFilter_) != QLatin1String("ALL")) {
        // Other types: only those the filter lists.
        QStringList listed;
        for (const QString& type : types)
            if (typeFilter_.contains(QLatin1Char('\'') + type + QLatin1Char('\'')))
                listed << type;
        return listed;
    }
    if (types.isEmpty())
        types = QStringList{F("Holiday"), F("Sick")};
    return types;
}

std::vector<PlanNameEntry> PlanAssignmentsPresenter::planNames(const QString& type) const
{
    std::vector<PlanNameEntry> names;
    RecordsetPtr rs;
    const bool all = type.isEmpty();
    // An empty type lists every plan, and any other type is bound as a parameter. A failed fetch
    // gives an empty list.
    const bool read = all ? FetchRecordset(session().server(), rs, F("SELECT DISTINCT Plan_Id, Plan_Name FROM REF_OSP_PLAN_TEMPLATES "
                                                 "ORDER BY Plan_Name"))
                          : FetchRecordset(session().server(), rs, F("SELECT DISTINCT Plan_Id, Plan_Name FROM REF_OSP_PLAN_TEMPLATES "
                                                 "WHERE Plan_Type = ? ORDER BY Plan_Name"),
                                           {Value(type)});
    if (read)
        for (; !rs->EOF_(); rs->MoveNext())
            names.push_back({qint32(rs->value(F("Plan_Id")).toLong()), rs->value(F("Plan_Name")).toString()});
    return names;
}

bool PlanAssignmentsPresenter::setOnPlan(const char* field, const Value& value)
{
    // Refused with no current row or when setValue fails; only a successful write marks the
    // assignment changed.
    if (!onPlanRow() || !plans_->setValue(F(field), value))
        return false;
    assignmentChanged_ = true;
    return true;
}

bool PlanAssignmentsPresenter::setOnYear(const char* field, const Value& value)
{
    // Year writes need the cursor on a plan year; only a successful write marks the year changed.
    if (!years_ || years_->BOF() || years_->EOF_() || !years_->setValue(F(field), value))
        return false;
    yearChanged_ = true;
    return true;
}

void PlanAssignmentsPresenter::addNewPlan()
{
    // With no recordset yet, the assignments are fetched first so AddNew has a recordset to add
    // to; a failed fetch leaves the page unchanged.
    if (!plans_) {
        ClsServerExe* server = &session().server();
        if (!server)
            return;
        const SqlSelection query = BuildPersonPlansSQL(masterId_, planTypesOf(typeFilter_));
        plans_ = server->FetchSQL(query.sql, query.params);
        if (!plans_)
            return;
    }
    // showCurrentPlan then builds the page from the added row. The flags say the assignment is
    // being edited, no year has changed, and there was no end date before.
    plans_->AddNew();
    plans_->setValue(F("Master_Id"), Value(int(masterId_)));
    const QString fixed = fixedPlanType();
    if (!fixed.isEmpty())
        plans_->setValue(F("Plan_Type"), Value(fixed));
    assignmentChanged_ = true;
    yearChanged_ = false;
    hadEndDate_ = false;
    showCurrentPlan();
}

void PlanAssignmentsPresenter::setPlanType(const QString& type)
{
    setOnPlan("Plan_Type", type.isEmpty() ? Value::null() : Value(type));
}

void PlanAssignmentsPresenter::choosePlan(qint32 planId, OADate start)
{
    // Each write below sets assignmentChanged_. The type comes from the chosen template, so if
    // that template fails to load, Plan_Type keeps its earlier value.
    if (planId <= 0 || !onPlanRow())
        return;
    setOnPlan("Plan_Id", Value(int(planId)));
    if (!start.isZero())
        setOnPlan("Start_Date", Value(start));
    setOnPlan("Master_Id", Value(int(masterId_)));
    clsPlanTemplate chosen;
    chosen.setServer(&session().server());
    if (chosen.LoadPlanFromDB(planId))
        setOnPlan("Plan_Type", Value(chosen.Plan_Type()));
}

void PlanAssignmentsPresenter::setStartDate(OADate start)
{
    setOnPlan("Start_Date", start.isZero() ? Value::null() : Value(start));
}

void PlanAssignmentsPresenter::setReason(const QString& reason)
{
    setOnPlan("Reason", reason.isEmpty() ? Value::null() : Value(reason));
}

void PlanAssignmentsPresenter::setEnd(OADate end, const QString& reason)
{
    // An end date and reason are written together. A zero date or empty reason is stored as null,
    // which is how re-opening clears both.
    setOnPlan("End_Date", end.isZero() ? Value::null() : Value(end));
    setOnPlan("End_Reason", reason.isEmpty() ? Value::null() : Value(reason));
}

namespace {
// A typed amount, read with a "." decimal point whatever the desktop's locale;
// an empty box is 0.
std::optional<float> amountOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0f;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return float(value);
}
} // namespace

bool PlanAssignmentsPresenter::setBroughtForward(const QString& text)
{
    const std::optional<float> amount = amountOf(text);
    // Short-circuits: an unreadable amount writes nothing and returns false.
    return amount && setOnYear("Brought_Forward_Amount", Value::single(*amount));
}

bool PlanAssignmentsPresenter::setFullAdjusted(const QString& text)
{
    const std::optional<float> amount = amountOf(text);
    return amount && setOnYear("Full_Adjusted", Value::single(*amount));
}

void PlanAssignmentsPresenter::setNotes(const QString& notes)
{
    // Empty notes are stored as null; longer notes are cut to their first 2000 characters.
    setOnYear("Notes", notes.isEmpty() ? Value::null() : Value(notes.left(2000)));
}

PlanAssignmentEntry PlanAssignmentsPresenter::entry() const
{
    // With no current row, every field keeps its default.
    PlanAssignmentEntry e;
    if (!onPlanRow())
        return e;
    const Recordset& plan = *plans_;
    e.Ndx = plan.value(F("Ndx")).toLong();
    e.Master_Id = masterId_;
    e.Plan_Id = plan.value(F("Plan_Id")).toLong();
    e.Plan_Type = plan.value(F("Plan_Type")).toString();
    e.Start_Date = dateOf(plan.value(F("Start_Date")));
    const OADate end = dateOf(plan.value(F("End_Date")));
    // A missing end date leaves End_Date unset in the entry rather than a zero date.
    if (end.day() > 0)
        e.End_Date = end;
    e.Reason = plan.value(F("Reason")).toString();
    e.End_Reason = plan.value(F("End_Reason")).toString();
    return e;
}

std::optional<PlanYearAmounts> PlanAssignmentsPresenter::changedYear() const
{
    // Returns nothing unless a plan-year field was written and the cursor is on a year; the
    // amounts are those now held in the recordset.
    if (!yearChanged_ || !years_ || years_->BOF() || years_->EOF_())
        return std::nullopt;
    PlanYearAmounts year;
    year.Ndx = years_->value(F("Ndx")).toLong();
    year.Brought_Forward_Amount = years_->value(F("Brought_Forward_Amount")).toDouble();
    year.Full_Adjusted = years_->value(F("Full_Adjusted")).toDouble();
    year.Notes = years_->value(F("Notes")).toString();
    return year;
}

} // namespace osp::ui
