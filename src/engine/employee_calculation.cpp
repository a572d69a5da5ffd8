/*
 * Works out an employee's absences and plan years inside a loaded EmployeeWorkspace.
 * recalculateFrom sorts the absences by start and goes back to the start of the sickness chain
 * that a changed date reaches. For each absence from there it settles half days, picks the plan
 * and entitlements in calculateAbsencePay, sets up the allocation, rebuilds the daily rows and
 * judges long-term sickness. Fixed-year plan years are rebuilt as absences need them or through
 * touchedYears_, and their taken figures can wait in pendingTaken_ until computePendingTaken,
 * which save and rebuildTouchedYears run. Job change dates, day-hour sources and the absence index
 * are reused across calls.
 */
#include "engine/employee_calculation.h"

#include "calendar/day_hours_source.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"
#include "engine/calculation_steps.h"
#include "engine/day_row_view.h"
#include "plans/taken_in_period.h"
#include "plans/entitlement_calculation.h"
#include "plans/entitlement_rules.h"
#include "plans/job_change_dates.h"
#include "calendar/day_type.h"
#include "host/session.h"
#include "util/generic_functions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace osp {
namespace {

// Reason values compared against each absence: Sick turns on waiting days and the return-to-work
// check, and Holiday never links to the absence before it.
const QString kSick = QStringLiteral("Sick");
const QString kHoliday = QStringLiteral("Holiday");

// A value rounded to a whole number the way the calculations do (half to even).
double wholeNumber(double v) { return std::nearbyint(v); }

} // namespace

// Returns the plan's long-term sick threshold. It is scaled to the employee's days per week when
// the plan pro-rates it, the two day counts differ and the plan's count is not zero. A null plan
// gives 0. Example: a threshold of 20 on a 5-day plan for a 3-day worker gives 20 / 5 × 3 = 12
// before the rounding call.
double GetLongTermSickThreshold(const clsPlanTemplate* plan, qint16 daysPerWeek)
{
    if (!plan)
        return 0.0;
    if (plan->Working_Days() != daysPerWeek && plan->Pro_Rata_Long_Term_Sick() != 0 && plan->Working_Days() != 0) {
        double value = double(plan->Long_Term_Sick_Threshold()) / double(plan->Working_Days()) * double(daysPerWeek);
        return ApplyCalcRounding(value, CalcRoundToNearestWholeUnlessPoint5);
    }
    return plan->Long_Term_Sick_Threshold();
}

// Holds references only, so the session, workspace, host answers and plan cache must outlive the
// calculation, and the functions it hands out capture this. The assignment rows get the session
// before any assignment is looked up.
EmployeeCalculation::EmployeeCalculation(Session& session, EmployeeWorkspace& workspace, HostAnswers& host,
                                         PlanCache& plans)
    : session_(session), ws_(workspace), host_(host), plans_(plans)
{
    ws_.assignmentRows().setSession(&session_);
}

EmployeeCalculation::~EmployeeCalculation() = default;

// Marks the absence being saved. dayAbsenceOf compares each row's bookmark with it, and only that
// absence keeps the AbsenceType of these settings.
void EmployeeCalculation::setSavedAbsence(Recordset::Bookmark bookmark, const HalfDaySettings& settings)
{
    saved_ = bookmark;
    savedSettings_ = settings;
}

const std::vector<OSPPlanPtr>& EmployeeCalculation::assignments() const
{
    return ws_.assignmentRows().all();
}

// Picks the assignment of the given reason type at the date from all assignment rows. Callers
// treat a null result as no plan.
OSPPlanPtr EmployeeCalculation::assignmentAt(const QString& type, OADate date) const
{
    return SelectPersonPlanAtDate(assignments(), type, date);
}

// takenBetween and rebuildYearlyBreakdown call this lazily through indexed_, and recalculateFrom
// calls it every time after resorting.
void EmployeeCalculation::indexAbsences()
{
    ws_.readAbsenceRows();
    indexed_ = true;
}





// Counts what was taken under the plan between the dates. It copies each candidate absence and its
// daily rows into plain views and passes them to computeTakenInPeriod.
clsTakenDuringPeriod EmployeeCalculation::takenBetween(const PlanTemplatePtr& plan, OADate from, OADate to)
{
    if (!indexed_)
        indexAbsences();
    const AbsenceRows& rows = ws_.absenceRows();
    const TakenPlanFacts facts = TakenPlanFacts::of(*plan);
    // A fixed year counts the absences that start in it. A rolling year counts
    // the days inside it, of absences that started at most the longest absence
    // before it; one starting after it has no day inside.
    const long lowest = facts.fixedYear ? from.dateOnly().day() : from.dateOnly().day() - rows.longest();
    // Example: a rolling year from day D with a longest absence of 40 days looks at absences
    // starting from D − 40 up to the end date.
    const auto [first, last] = rows.startingBetween(lowest, to.dateOnly().day());
    std::vector<AbsenceRowView> absences;
    std::vector<DailyRowView> days;
    absences.reserve(std::size_t(last - first));
    for (int p = first; p < last; ++p) {
        absences.push_back(rows.viewAt(p));
        // Each daily row is tagged with its absence's Ndx, so the totals can tell which absence it
        // belongs to.
        for (const DayRow& row : ws_.daysOf(rows[p].bookmark)) {
            days.push_back(dailyRowViewOf(row, absences.back().Ndx));
        }
    }
    return computeTakenInPeriod(absences, days, facts, from, to, false, false);
}

// Returns false for a null employee. Otherwise it gives the day type of the date, with no separate
// pattern date.
bool EmployeeCalculation::dayType(const EmployeeDataPtr& employee, OADate day)
{
    return employee && dayTypeFunction()(*employee, day, false, OADate());
}

// The returned function captures this and must not be called after the calculation is gone.
DayTypeFunction EmployeeCalculation::dayTypeFunction()
{
    // The working pattern comes from the host once per date for the whole operation.
    return [this](const clsEmployeeExternalData& employee, OADate day, bool usePatternDate, OADate patternDate) {
        return GetDayType(session_, employee, day, usePatternDate, patternDate,
                          [this](OADate at, qint32) { return host_.workingPattern(at); });
    };
}

// Returns the hours text for one day, read from a DayHoursSource kept per working pattern id.
QString EmployeeCalculation::dayHoursText(OADate day, const QString& start, const QString& end, AMorPM half)
{
    const qint32 patternId = GetWorkingPatternId(session_, host_.workingPattern(day));
    auto it = hours_.find(patternId);
    // A source is made when the pattern has none or the stored one is no longer current. It spans
    // the earliest absence start to the latest absence end, widened to take in the asked day.
    if (it == hours_.end() || !it->second->isCurrent()) {
        // One read per pattern covers every absence day of the employee.
        OADate from = day, to = day;
        const AbsenceRows& rows = ws_.absenceRows();
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].Start_Date && rows[r].Start_Date->day() < from.day())
                from = *rows[r].Start_Date;
            if (rows[r].End_Date && rows[r].End_Date->day() > to.day())
                to = *rows[r].End_Date;
        }
        it = hours_.insert_or_assign(patternId, std::make_unique<DayHoursSource>(session_.server(), patternId, ws_.masterId(), from, to,
                                                                           &plans_.patternRows()))
                 .first;
    }
    return it->second->GetDayHours(day, start, end, half);
}



// Tells whether the current absence fails to link to the previous one, judged by linkIsBroken on
// each side's reason, dates and half-day flags against the employee's working days. It also gives
// a previous absence that has no sickness start its own start date, which calculateAbsencePay
// reads right after.
bool EmployeeCalculation::linkBroken(int current, int previous, const EmployeeDataPtr& employee)
{
    AbsenceRows& rows = ws_.absenceRows();
    auto sideOf = [](const AbsenceRow& row) {
        return LinkSide{row.Reason, row.start(), row.end(), row.Half_Day_Start != 0, row.Half_Day_End != 0};
    };
    const bool broken = linkIsBroken(sideOf(rows[current]), sideOf(rows[previous]),
                                     [&](OADate day) { return dayType(employee, day); });
    if (!rows[previous].OSP_Sick_Start_Date)
        rows.edit(previous).set(AbsenceColumn::OSP_Sick_Start_Date, Value(rows[previous].start()));
    return broken;
}

// Returns the position of the assignment's plan year row that holds the date, or a negative value
// when there is none.
int EmployeeCalculation::findYear(qint32 assignmentNdx, OADate date) const
{
    return ws_.yearRows().find(assignmentNdx, date);
}

void EmployeeCalculation::readJobDatesOfStoredYears(OADate from)
{
    // Not every stored year is priced: the guess pays only where a read more costs
    // next to nothing and a round trip less saves time.
    if (!session_.server().sendsReadsTogether())
        return;
    std::vector<JobPeriod> years;
    const PlanYearRows& stored = ws_.yearRows();
    // Only stored years that end on or after the date and have a start date are asked for.
    for (int r = 0; r < stored.size(); ++r)
        if (stored[r].End_Date.day() >= from.day() && stored[r].Start_Date.day() > 0)
            years.push_back({stored[r].Start_Date, stored[r].End_Date});
    readJobDates(years, true);
}

// Fetches job change dates for several plan years in one call and caches them by their (start,
// end) days. Years already cached, or listed twice, are asked for only once or not at all.
void EmployeeCalculation::readJobDates(const std::vector<JobPeriod>& years, bool guess)
{
    // Asked together rather than one by one as each year is priced.
    auto keyOf = [](const JobPeriod& year) { return std::make_pair(year.start.day(), year.end.day()); };
    std::vector<JobPeriod> wanted;
    std::set<std::pair<long, long>> asked;
    for (const JobPeriod& year : years)
        if (jobDates_.count(keyOf(year)) == 0 && asked.insert(keyOf(year)).second)
            wanted.push_back(year);
    if (wanted.size() < 2)
        return; // a single year is read where it is priced
    const std::vector<std::optional<QList<OADate>>> dates = ReadJobChangeDatesOfYears(session_, ws_.masterId(), wanted, guess);
    // A year with no answer stays out of the cache, so computeYear reads it on its own when it
    // prices that year.
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (dates[i])
            jobDates_.emplace(keyOf(wanted[i]), *dates[i]);
}

// Prices one plan year row. It reads or reuses the cached job change dates and writes the three
// entitlements when CalculateEntitlements gives figures. The taken figures are either counted now
// or deferred through pendingTaken_, which holds the row by bookmark because positions can shift
// before it is settled.
void EmployeeCalculation::computeYear(int position, const PlanTemplatePtr& plan, qint32 assignmentNdx, bool withTaken)
{
    using C = PlanYearColumn;
    PlanYearRows& years = ws_.yearRows();
    const Recordset::Bookmark year = years[position].bookmark;
    const OADate start = years[position].Start_Date;
    const OADate end = years[position].End_Date;
    auto key = std::make_pair(start.day(), end.day());
    auto jobs = jobDates_.find(key);
    if (jobs == jobDates_.end())
        jobs = jobDates_.emplace(key, ReadJobChangeDates(session_, ws_.masterId(), start, end)).first;
    QList<OADate> changeDates = jobs->second;
    const std::optional<EntitlementFigures> figures = CalculateEntitlements(
        *plan, start, end, changeDates, [this](OADate at) { return host_.employee(at); },
        dayTypeFunction());
    // When there are no figures, the stored entitlements stay as they were.
    if (figures) {
        years.edit(position)
            .set(C::Full_Entitlement, Value::single(figures->Full_Entitlement))
            .set(C::Reduced1_Entitlement, Value::single(figures->Reduced1_Entitlement))
            .set(C::Reduced2_Entitlement, Value::single(figures->Reduced2_Entitlement));
    }
    // Deferred taken figures are counted by computePendingTaken from the absence rows as they end
    // up after the run.
    if (!withTaken) {
        pendingTaken_.emplace(year, plan);
        return;
    }
    pendingTaken_.erase(year);
    const clsTakenDuringPeriod taken = takenBetween(plan, start, end);
    years.edit(position)
        .set(C::Full_Taken, Value::single(float(taken.lCountDaysFullPay())))
        .set(C::Reduced1_Taken, Value::single(float(taken.lCountDaysReducedPay1())))
        .set(C::Reduced2_Taken, Value::single(float(taken.lCountDaysReducedPay2())))
        .set(C::NoPay_Taken, Value::single(float(taken.lCountDaysNoPay())));
    Q_UNUSED(assignmentNdx);
}

// Rebuilds and prices the plan year rows of one fixed-year assignment. With no fromDate it spans
// from the assignment's first plan year to the latest year needed and drops the rows before that.
// With a fromDate it covers only that date's plan year and the next one. A positive year stretches
// the range to reach that year. It throws when the plan refuses to be saved.
void EmployeeCalculation::rebuildYearlyBreakdown(const OSPPlanPtr& assignment, qint32 year, OADate fromDate)
{
    // A plan year of a date out of range (an absence being removed for it, say) is never made.
    if (!assignment || (fromDate.day() > 0 && !isWithinWorkingYears(fromDate))
        || (year > 0 && (year < kWorkingYears.first || year > kWorkingYears.last)))
        return;
    const EmployeeDataPtr employee = host_.employee(assignment->Start_Date());
    if (!employee)
        return;
    const PlanTemplatePtr plan = plans_.byId(assignment->Plan_Id());
    if (!plan || plan->Year_Type_Flag() != FixedYear)
        return;
    // A stored year start that does not exist would roll over and leave days in no plan year.
    if (const QString refusal = plan->SaveRefusal(); !refusal.isEmpty())
        throw std::runtime_error(QStringLiteral("plan \"%1\": %2").arg(plan->Plan_Name(), refusal).toStdString());
    // The service date chosen by the plan's service date type. It also gives the year start day
    // when the plan's year follows the service date.
    const OADate serviceDate = plan->ServiceDateType() == ePermanentStartDate ? employee->ServiceDate() : employee->StatusDate();
    int month = plan->Fixed_Year_Start_Month();
    int day = plan->Fixed_Year_Start_Day();
    if (plan->Fixed_Year_By_Service_Date() == eYes) {
        month = serviceDate.month();
        day = serviceDate.dayOfMonth();
    }
    using C = PlanYearColumn;
    PlanYearRows& years = ws_.yearRows();
    const qint32 parent = assignment->Ndx();
    // An ended assignment keeps no plan years that start after its end date.
    const bool ended = assignment->End_Date().day() > 0;
    // Removing from the last position down leaves the positions still to look at as they were.
    auto dropAfterEnd = [&]() {
        if (!ended)
            return;
        for (int r = years.size() - 1; r >= 0; --r)
            if (years[r].Parent_Id == parent && years[r].Start_Date.day() > assignment->End_Date().day())
                years.remove(r);
    };

    // By default the years run up to the year of the host's point in time.
    int last = session_.host().GetPointInTime()->PointDate().year();
    dropAfterEnd();

    // The latest absence of the plan's type.
    if (!indexed_)
        indexAbsences();
    const AbsenceRows& absences = ws_.absenceRows();
    // Walks back from the latest absence to the first one of the plan's type that starts after the
    // plan's current valid start and, for an ended assignment, not after its end. Its start year
    // becomes the last year, or one less when it starts before the year start day in the start
    // month or its sickness began in an earlier month. Example: a year start of month 4 day 6 and
    // an absence starting on day 3 of month 4 give the calendar year before the absence.
    for (int r = absences.size() - 1; r >= 0; --r) {
        if (absences[r].Reason != plan->Plan_Type() || !absences[r].startIsDate)
            continue;
        const OADate start = absences[r].start();
        if (start.day() <= plan->Current_Valid_Start().day() || (ended && start.day() > assignment->End_Date().day()))
            continue;
        const OADate sick = absences[r].OSP_Sick_Start_Date.value_or(start);
        last = start.year();
        if ((start.month() == month && start.dayOfMonth() < day) || sick.month() < month)
            last -= 1;
        break;
    }
    // Later rows already stored.
    for (int r = years.size() - 1; r >= 0; --r) {
        if (years[r].Parent_Id == parent && years[r].Start_Date.year() > last) {
            int latest = 0;
            for (int q = 0; q < years.size(); ++q)
                if (years[q].Parent_Id == parent)
                    latest = std::max(latest, years[q].Start_Date.year());
            last = latest;
            break;
        }
    }
    // The first year is the plan year holding the assignment start. An ended assignment's last
    // year is the one holding its end, and its rows after the end are dropped again.
    int first = planYearOf(assignment->Start_Date(), month, day);
    if (ended) {
        last = planYearOf(assignment->End_Date(), month, day);
        dropAfterEnd();
    }
    if (year > 0 && first < year && last < year)
        last = year;
    // With a date given, only its plan year and the following one are priced, and no earlier rows
    // are removed.
    if (fromDate.day() > 0) {
        first = planYearOf(fromDate, month, day);
        last = first + 1;
    } else {
        for (int r = years.size() - 1; r >= 0; --r)
            if (years[r].Parent_Id == parent && years[r].Start_Date.year() < first)
                years.remove(r);
    }

    // The plan years priced below, their job history read together first.
    std::vector<JobPeriod> priced;
    OADate lastStart, lastEnd;
    bool computedAny = false;
    // The loop runs at least once even when last is before first. A year that starts after an
    // ended assignment's end stops it.
    for (int y = first; y <= std::max(last, first); ++y) {
        const auto [start, end] = planYearDates(y, month, day);
        lastStart = start;
        lastEnd = end;
        computedAny = true;
        if (ended && start.day() > assignment->End_Date().day())
            break;
        priced.push_back({start, end});
    }
    // One request fetches the job history of all these years before they are priced one by one.
    readJobDates(priced, false);
    for (const auto& [start, end] : priced) {
        // An existing row for the start date is updated in place. Otherwise a new row is added
        // with its keys, dates and reason.
        int row = findYear(parent, start);
        if (row < 0) {
            row = years.add([&](PlanYearRows::Edit& added) {
                added.set(C::Master_Id, Value(int(ws_.masterId())))
                    .set(C::Parent_Id, Value(int(parent)))
                    .set(C::Start_Date, Value(start))
                    .set(C::End_Date, Value(end))
                    .set(C::Reason, Value(assignment->Reason()));
            });
        } else {
            years.edit(row).set(C::Start_Date, Value(start)).set(C::End_Date, Value(end));
        }
        years.edit(row).set(C::Master_Id, Value(int(ws_.masterId()))).set(C::Plan_Type, Value(plan->Plan_Type()));
        computeYear(row, plan, parent);
    }
    // A plan with no current valid period gets the dates of the last year the loop reached and is
    // queued once, to be saved with the changes.
    if (plan->Current_Valid_Start().day() == 0 && computedAny) {
        plan->setCurrent_Valid_Start(lastStart);
        plan->setCurrent_Valid_End(lastEnd);
        if (!templatesToSave_.contains(plan))
            templatesToSave_.append(plan);
    }
}

// Works out the absence's sickness start, plan, entitlements, service and what was already taken,
// writes each onto the absence row, and returns the plan used. It returns null with the row
// untouched when the employee is missing or the start, end or reason is null. It also returns
// null, after zeroing the entitlements, when no assignment of the reason has a plan at the
// sickness start.
PlanTemplatePtr EmployeeCalculation::calculateAbsencePay(int current, const EmployeeDataPtr& employee)
{
    using C = AbsenceColumn;
    AbsenceRows& rows = ws_.absenceRows();
    const AbsenceRow& row = rows[current];
    if (!employee || !row.startIsDate || !row.endIsDate || row.reasonIsNull)
        return nullptr;
    const OADate S = row.start();
    const QString reason = row.Reason;
    OADate sick = S;
    // The row starts as its own unlinked sickness, and the linking below may change both fields.
    rows.edit(current).set(C::OSP_Sick_Start_Date, Value(sick)).set(C::Continuous_Period, Value::integer(0));

    const int previous = current - 1;
    // Holidays and the first absence in order never link.
    const bool linking = reason != kHoliday && previous >= 0;
    const bool broken = linking ? linkBroken(current, previous, employee) : true;
    // This is read after linkBroken, which may have filled in the previous absence's sickness
    // start.
    const OADate previousSick = linking ? rows[previous].sickStart() : OADate();

    // First pass: the sickness start that selects the plan.
    const bool linked = linking && !broken;
    std::optional<OADate> carried;
    if (linked) {
        // The year rule is that of the plan the absence's type has at its start:
        // the stored Plan_Name is whatever the last calculation left (none for a
        // new absence, the old type's plan after a change of type), and a result
        // that depended on it would differ from working the absence out afresh.
        const OSPPlanPtr own = assignmentAt(reason, S);
        const PlanTemplatePtr named = own ? plans_.byId(own->Plan_Id()) : nullptr;
        sick = firstPassSickStart(true, S, previousSick, named && named->Fixed_Year_Overlap_Behaviour() == NewYear, &carried);
    }
    rows.edit(current)
        .set(C::OSP_Sick_Start_Date, Value(sick))
        .set(C::Continuous_Period, Value::integer(linked ? 1 : 0))
        .set(C::Is_Projected, Value::integer(0));
    // Service is counted up to this date. It moves to the plan year end or the sickness start
    // below, depending on the plan's service calculation type.
    OADate serviceTo = sick;

    auto writeEntitlements = [&](AbsenceRows::Edit& edit, const Value& full, const Value& reduced1, const Value& reduced2) {
        edit.set(C::Full_Pay_Entitlement, full).set(C::ReducedPay1_Entitlement, reduced1).set(C::ReducedPay2_Entitlement, reduced2);
    };
    // The plan is chosen by the first-pass sickness start, so a linked absence uses the plan that
    // held when the sickness began.
    const OSPPlanPtr assignment = assignmentAt(reason, sick);
    const PlanTemplatePtr plan = assignment ? plans_.byId(assignment->Plan_Id()) : nullptr;
    if (!plan) {
        AbsenceRows::Edit edit = rows.edit(current);
        writeEntitlements(edit, Value(0.0), Value(0.0), Value(0.0));
        return nullptr;
    }

    bool bandNeeded = false;
    bool takenEmpty = true;
    OADate takenFrom, takenTo;
    double adjusted = 0.0, broughtForward = 0.0;
    // Rolling years have no plan year row. Entitlements are zeroed here and come only from the
    // service band, and the taken window comes from rollingYearTakenWindow.
    if (plan->Year_Type_Flag() == RollingYear) {
        const TakenWindow window = rollingYearTakenWindow(sick, S);
        takenFrom = window.from;
        takenTo = window.to;
        takenEmpty = window.empty;
        AbsenceRows::Edit edit = rows.edit(current);
        writeEntitlements(edit, Value(0.0), Value(0.0), Value(0.0));
        bandNeeded = true;
    } else {
        // A missing plan year is rebuilt for the sickness year and looked up again, and it can
        // still be missing.
        int year = findYear(assignment->Ndx(), sick);
        if (year < 0) {
            rebuildYearlyBreakdown(assignment, sick.year(), OADate());
            year = findYear(assignment->Ndx(), sick);
        }
        // Judged once the plan years exist: a plan whose current year is not yet
        // known projects nothing.
        const OADate currentEnd = plan->Current_Valid_End();
        // The absence is projected when the sickness starts after the plan's current valid end. An
        // unset end (day 0) never projects.
        const Value projected = Value::integer(currentEnd.day() > 0 && sick.day() > currentEnd.day() ? 1 : 0);
        if (year < 0) {
            AbsenceRows::Edit edit = rows.edit(current);
            edit.set(C::Is_Projected, projected);
            writeEntitlements(edit, Value(0.0), Value(0.0), Value(0.0));
        } else {
            // Priced without taken figures, which are settled later through pendingTaken_.
            computeYear(year, plan, assignment->Ndx(), false);
            const PlanYearRow& row = ws_.yearRows()[year];
            const OADate yearStart = row.Start_Date;
            const OADate yearEnd = row.End_Date;
            const PlanYearAmounts amounts = planYearAmounts(row.Full_Entitlement, row.Reduced1_Entitlement,
                                                            row.Reduced2_Entitlement, row.Full_Adjusted,
                                                            row.Brought_Forward_Amount);
            adjusted = amounts.adjusted;
            broughtForward = amounts.broughtForward;
            // Nothing was taken before an absence that starts on the year's first day;
            // from the second day on, the days before it count.
            const TakenWindow window = fixedYearTakenWindow(yearStart, S);
            takenFrom = window.from;
            takenTo = window.to;
            takenEmpty = window.empty;
            AbsenceRows::Edit edit = rows.edit(current);
            edit.set(C::Is_Projected, projected);
            writeEntitlements(edit, Value(amounts.entitlementFull), Value(amounts.reduced1), Value(amounts.reduced2));
            // Plans that count service to the end of the fixed year use this year's end.
            if (plan->Service_Calc_Type() == EndofFixedOSPyear)
                serviceTo = yearEnd;
        }
    }

    // Service and band.
    const OADate serviceDate = GetEntitlementServiceDate(*employee, *plan, dayTypeFunction());
    // Counting from the sickness start overrides any year end and always asks for a band.
    if (plan->Service_Calc_Type() == OSPStartdate) {
        serviceTo = sick;
        bandNeeded = true;
    }
    const bool endOfPeriod = plan->Year_Type_Flag() == FixedYear
        && plan->Calculation_Type() == QLatin1String("End of fixed period") && plan->Service_Calc_Type() != OSPStartdate;
    // Months of service are split into whole years and leftover months: 27 months gives 2 years
    // and 3 months.
    const qint32 months = GetServiceMonths(serviceDate, serviceTo, endOfPeriod);
    const qint32 serviceYears = months / 12;
    const qint32 serviceMonths = months % 12;
    {
        AbsenceRows::Edit edit = rows.edit(current);
        edit.set(C::Service_Date, Value(formatLongDate(plan->ServiceDateType() == ePermanentStartDate ? employee->ServiceDate()
                                                                                                      : employee->StatusDate())))
            .set(C::Length_Of_Service_Years, Value(int(serviceYears)))
            .set(C::Length_Of_Service_Months, Value(int(serviceMonths)));
        // A found band replaces the entitlements written above. Its amounts are scaled for
        // part-week workers, in hours or days against the plan's working hours or days, and
        // combined with the plan year's adjusted and brought-forward amounts.
        const EntitlementBandPtr band = bandNeeded && plan->Entitlement_Bands()
                                            ? plan->Entitlement_Bands()->GetMostAppropriateBand(serviceYears, serviceMonths)
                                            : nullptr;
        if (band) {
            const bool hours = plan->Entitlement_Units() == OSPHours;
            const BandAmounts amounts = bandEntitlement(
                {band->Full_Pay_Entitlement(), band->ReducedPay1_Entitlement(), band->ReducedPay2_Entitlement()},
                plan->Pro_Rata_Part_Week_Worker() == 1, hours ? employee->BasicHours() : employee->DaysPerWeek(),
                hours ? plan->Working_Hours() : double(plan->Working_Days()), adjusted, broughtForward);
            writeEntitlements(edit, Value(amounts.full), Value(amounts.reduced1), Value(amounts.reduced2));
        }
    }

    clsTakenDuringPeriod taken;
    // An empty window leaves every taken figure at its default-constructed value.
    if (!takenEmpty)
        taken = takenBetween(plan, takenFrom, takenTo);
    {
        AbsenceRows::Edit edit = rows.edit(current);
        edit.set(C::Plan_Name, Value(plan->Plan_Name()))
            .set(C::Entitlement_Units, Value::integer(qint16(plan->Entitlement_Units())))
            .set(C::Absence_Cost_To_Date, Value(taken.curAbsence_Cost_To_Date()))
            .set(C::Absence_Cost_Currency, Value(employee->CurrencySymbol()))
            .set(C::Taken_At_Full_Pay, Value(taken.lCountDaysFullPay()))
            .set(C::Taken_At_ReducedPay1, Value(taken.lCountDaysReducedPay1()))
            .set(C::Taken_At_ReducedPay2, Value(taken.lCountDaysReducedPay2()))
            .set(C::Taken_At_No_Pay, Value(taken.lCountDaysNoPay()))
            .set(C::Working_Days_Lost_In_Period, Value(taken.Working_Days_Lost_In_Period()));
        // The totals of this absence's own days are zeroed here and filled in by buildDays.
        for (C total : {C::Full_Pay_Days_In_Period, C::ReducedPay1_Pay_Days_In_Period, C::ReducedPay2_Pay_Days_In_Period,
                        C::No_Pay_Days_In_Period, C::Working_Days_Lost})
            edit.set(total, Value(0.0));

        // Second pass: the sickness start that is stored.
        edit.set(C::Continuous_Period, Value::integer(linked ? 1 : 0))
            .set(C::OSP_Sick_Start_Date,
                 Value(storedSickStart(linked, S, previousSick, plan->Year_Type_Flag() == FixedYear,
                                       plan->Fixed_Year_Overlap_Behaviour() == NewYear, carried)));
    }

    // The fixed-year plan year that holds the stored sickness start is recorded for
    // rebuildTouchedYears.
    const OADate storedSick = rows[current].sickStart();
    const OSPPlanPtr yearAssignment = plan->Year_Type_Flag() == FixedYear ? assignmentAt(plan->Plan_Type(), storedSick) : nullptr;
    if (yearAssignment)
        touchedYears_.insert({yearAssignment->Ndx(), storedSick.day()});
    return plan;
}

// Walks back over continuous rows to the absence that began the chain and judges that one instead.
// It falls through to the direct check when row 0 itself is marked continuous. The direct check
// compares this absence's sickness start with the previous absence's reason and end, and gives
// false for the first absence or when the plan's period is zero or less.
bool EmployeeCalculation::returnToWorkExclusion(int absence, const PlanTemplatePtr& plan)
{
    const AbsenceRows& rows = ws_.absenceRows();
    // A continuation of a sickness is excluded only when the absence that began it was.
    if (rows[absence].Continuous_Period) {
        int start = absence;
        while (start > 0 && rows[start].Continuous_Period)
            --start;
        if (start != absence && !rows[start].Continuous_Period)
            return returnToWorkExclusion(start, plan);
    }
    const int previous = absence - 1;
    if (previous < 0 || plan->Return_To_Work_Exclusion_Period() <= 0)
        return false;
    return returnToWorkExcluded(rows[absence].sickStart(), rows[previous].Reason, rows[previous].end(),
                                plan->Return_To_Work_Exclusion_Period());
}

// Resets state and fills it from the absence row and the plan. For each band, what is left is the
// entitlement minus what was taken, and the pay flags are copied. Sick absences also get their
// remaining waiting days and the return-to-work exclusion, and the weeks-of-service and
// entitlement exclusions follow.
void EmployeeCalculation::prepareAllocation(int current, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee,
                                            AllocationState& state)
{
    const AbsenceRows& rows = ws_.absenceRows();
    const AbsenceRow& row = rows[current];
    state = AllocationState();
    state.fullLeft = row.Full_Pay_Entitlement - row.Taken_At_Full_Pay;
    state.reduced1Left = row.ReducedPay1_Entitlement - row.Taken_At_ReducedPay1;
    state.reduced2Left = row.ReducedPay2_Entitlement - row.Taken_At_ReducedPay2;
    state.fullPay = row.Full_Pay;
    state.unpaid = row.Unpaid;
    const OADate start = row.start();
    const OADate sick = row.sickStart();
    if (row.Reason == kSick) {
        // Waiting days already taken in the same sickness, before this absence.
        // Only absences starting from the sickness start up to this one can
        // belong to it and have days before this one.
        const auto [first, last] = rows.startingBetween(sick.day(), start.day());
        std::vector<WaitingDaysSource> candidates;
        candidates.reserve(std::size_t(last - first));
        for (int p = first; p < last; ++p)
            candidates.push_back({rows[p].Reason, rows[p].OSP_Sick_Start_Date, &ws_.daysOf(rows[p].bookmark)});
        const int taken = waitingDaysTaken(row.Reason, sick, start, candidates);
        // Example: a plan with 3 waiting days and 2 taken earlier in the sickness leaves 1. With 4
        // taken it leaves 0, never a negative count.
        state.waitingDaysLeft = std::max(0, int(plan->Waiting_Days()) - taken);
        state.returnToWorkExclusion = returnToWorkExclusion(current, plan);
    }
    // Excluded when the days from the service date to the sickness start, less one, are no more
    // than the plan's weeks times seven. With 4 weeks, a sickness starting 20 days after the
    // service date gives 19 ≤ 28.
    if (plan->WOS_NoOfWeeks() > 0 && plan->Pro_Rata_Weeks_Of_Service() != 0 && employee)
        state.weeksOfServiceExclusion = (sick - employee->ServiceDate()) - 1 <= long(plan->WOS_NoOfWeeks()) * 7;
    state.entitlementExclusion = row.Exclude_From_Entitlement;
}

// Copies the absence row into the DayAbsence that the day-building functions take, flagging it
// when it is the absence set by setSavedAbsence.
DayAbsence EmployeeCalculation::dayAbsenceOf(int current)
{
    const AbsenceRow& row = ws_.absenceRows()[current];
    DayAbsence absence;
    absence.Master_Id = ws_.masterId();
    absence.Ndx = row.Ndx;
    absence.Reason = row.Reason;
    absence.Start_Date = row.start();
    absence.End_Date = row.end();
    absence.startTime = row.startTime;
    absence.endTime = row.endTime;
    absence.legacyRecord = row.Legacy_Record;
    absence.Half_Day_Start = row.Half_Day_Start;
    absence.Half_Day_End = row.Half_Day_End;
    absence.isSavedAbsence = row.bookmark == saved_;
    return absence;
}

// Returns the saved half-day settings with this run's RebuildHalfDays. Every absence except the
// saved one has its AbsenceType cleared.
HalfDaySettings EmployeeCalculation::halfDaySettingsFor(const DayAbsence& absence) const
{
    HalfDaySettings settings = savedSettings_;
    settings.RebuildHalfDays = rebuildHalfDays_;
    if (!absence.isSavedAbsence)
        settings.AbsenceType.clear();
    return settings;
}

// Lets settleHalfDayMarks adjust the half-day start and end marks from the absence's days, and
// writes them back only when either one changed. Absences with no start date, or that end before
// they start, are left alone.
void EmployeeCalculation::settleHalfDays(int current)
{
    DayAbsence absence = dayAbsenceOf(current);
    if (absence.Start_Date.day() == 0 || absence.End_Date.day() < absence.Start_Date.day())
        return;
    const qint16 start = absence.Half_Day_Start, end = absence.Half_Day_End;
    settleHalfDayMarks(absence, ws_.daysOf(ws_.absenceRows()[current].bookmark), halfDaySettingsFor(absence));
    if (absence.Half_Day_Start == start && absence.Half_Day_End == end)
        return;
    ws_.absenceRows()
        .edit(current)
        .set(AbsenceColumn::Half_Day_Start, Value::integer(absence.Half_Day_Start))
        .set(AbsenceColumn::Half_Day_End, Value::integer(absence.Half_Day_End));
}

// Rebuilds one absence's daily rows from its start date to its end date and writes its totals. For
// each day, a row already stored for that date is reused so that hand-set values are kept; other
// days get a new row. buildDayRow fills each row and adds to the running totals in state.
void EmployeeCalculation::buildDays(int position, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee,
                                    AllocationState& state)
{
    const Recordset::Bookmark current = ws_.absenceRows()[position].bookmark;
    DayAbsence absence = dayAbsenceOf(position);
    const HalfDaySettings settings = halfDaySettingsFor(absence);

    AllocationRules rules;
    rules.entitlementInHours = plan->Entitlement_Units() == OSPHours;
    rules.payableSaturdays = plan->Payable_Saturdays() != 0;
    rules.includeSundays = plan->Include_Sundays() != 0;
    rules.reducedPay1Percentage = plan->ReducedPay1_Percentage();
    rules.reducedPay2Percentage = plan->ReducedPay2_Percentage();

    DayServices services;
    services.isWorkingDay = [this, &employee](OADate day) { return dayType(employee, day); };
    services.dayHoursText = [this](OADate day, const QString& start, const QString& end, AMorPM half) {
        return dayHoursText(day, start, end, half);
    };
    services.hourlyRate = [this](OADate day) { return host_.hourlyRate(day); };
    const double daily = basicDailyHours(employee->BasicHours(), employee->DaysPerWeek());

    // Keep the rows inside the dates (with what was set by hand); the rest go.
    std::vector<DayRow> outside;
    std::vector<DayRow>& rows = ws_.daysOf(current);
    std::map<long, DayRow> byDay;
    for (DayRow& row : rows) {
        const long d = row.Start_Date.day();
        // Only the first row of a date is kept. Later duplicates and rows outside the dates join
        // the outside rows when they have a source bookmark, and are dropped here otherwise.
        if (d >= absence.Start_Date.day() && d <= absence.End_Date.day() && !byDay.count(d))
            byDay.emplace(d, std::move(row));
        else if (row.sourceBookmark >= 0)
            outside.push_back(std::move(row)); // to be removed
    }
    std::vector<DayRow> built;
    for (OADate d = absence.Start_Date; d.day() <= absence.End_Date.day(); d = d.addDays(1)) {
        auto it = byDay.find(d.day());
        DayRow row = it != byDay.end() ? std::move(it->second) : DayRow();
        buildDayRow(row, d, absence, settings, daily, services, rules, state);
        built.push_back(std::move(row));
    }
    // The rows to remove are put in the day vector before dropDaysOf, and the built rows replace
    // them after it.
    rows = std::move(outside);
    ws_.dropDaysOf(current);
    ws_.daysOf(current) = std::move(built);

    using C = AbsenceColumn;
    // Totals are rounded to two decimals, while working days lost and cost are stored as counted.
    ws_.absenceRows()
        .edit(position)
        .set(C::Half_Day_Start, Value::integer(absence.Half_Day_Start))
        .set(C::Half_Day_End, Value::integer(absence.Half_Day_End))
        .set(C::Full_Pay_Days_In_Period, Value(roundTo(state.totalFull, 2, Rounding::HalfAwayFromZero)))
        .set(C::ReducedPay1_Pay_Days_In_Period, Value(roundTo(state.totalReduced1, 2, Rounding::HalfAwayFromZero)))
        .set(C::ReducedPay2_Pay_Days_In_Period, Value(roundTo(state.totalReduced2, 2, Rounding::HalfAwayFromZero)))
        .set(C::No_Pay_Days_In_Period, Value(roundTo(state.totalNoPay, 2, Rounding::HalfAwayFromZero)))
        .set(C::Working_Days_Lost, Value(state.workingDaysLost))
        .set(C::Absence_Cost_In_Period, Value(state.totalCost));
}

// Judges long-term sickness over the absence and the continuous run before it. It uses the plan
// threshold for the employee's days per week rounded half to even (4.5 gives 4), and writes the
// same flag onto the current absence and each earlier member that longTermSickChain reports.
void EmployeeCalculation::applyLongTermSick(int current, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee)
{
    AbsenceRows& rows = ws_.absenceRows();
    const double threshold = GetLongTermSickThreshold(plan.get(), qint16(wholeNumber(employee ? employee->DaysPerWeek() : 0)));
    const ChainLink own{rows[current].Working_Days_Lost, rows[current].Continuous_Period};
    // The absences before, nearest first, as far as the chain can reach.
    std::vector<ChainLink> before;
    // Only a continuous absence reaches back. The walk includes the first non-continuous row,
    // which began the chain.
    if (own.continuous) {
        for (int p = current - 1; p >= 0; --p) {
            before.push_back({rows[p].Working_Days_Lost, rows[p].Continuous_Period});
            if (!before.back().continuous)
                break;
        }
    }
    const LongTermChain chain = longTermSickChain(threshold, own, before);
    const Value flag = Value::integer(chain.longTermSick ? 1 : 0);
    for (int m = 1; m <= chain.membersBefore; ++m)
        rows.edit(current - m).set(AbsenceColumn::Is_Long_Term_Sick, flag);
    rows.edit(current).set(AbsenceColumn::Is_Long_Term_Sick, flag);
}

// Zeroes every figure and clears the plan name of an absence that has no plan, so nothing from an
// earlier calculation remains.
void EmployeeCalculation::clearAbsenceCalculation(int current)
{
    using C = AbsenceColumn;
    AbsenceRows::Edit edit = ws_.absenceRows().edit(current);
    for (C field : {C::Taken_At_Full_Pay, C::Taken_At_ReducedPay1, C::Taken_At_ReducedPay2, C::Taken_At_No_Pay,
                    C::Working_Days_Lost_In_Period, C::Full_Pay_Days_In_Period, C::ReducedPay1_Pay_Days_In_Period,
                    C::ReducedPay2_Pay_Days_In_Period, C::No_Pay_Days_In_Period, C::Working_Days_Lost})
        edit.set(field, Value(0.0));
    edit.set(C::Absence_Cost_To_Date, Value(Currency()))
        .set(C::Absence_Cost_In_Period, Value(Currency()))
        .set(C::Absence_Cost_Currency, Value(QString()))
        .set(C::Plan_Name, Value(QString()));
}

// Returns the position where recalculation starts for a change at the date, or none when no
// absence starts at or after it. A date of 0 means every absence.
std::optional<int> EmployeeCalculation::chainStartBefore(OADate date)
{
    const AbsenceRows& rows = ws_.absenceRows();
    // The first absence at or after the date, walked back to the start of its sickness chain.
    int index = date.day() == 0 ? 0 : rows.startingBetween(date.day(), date.day()).first;
    // A long-term-sick absence before the date starts the run too, with its
    // whole chain: a change at the date (a removal above all) can cut that chain
    // short, and the flag is judged again on the chain as it now is. Nothing
    // else of an earlier absence depends on those after it.
    if (index > 0 && date.day() != 0 && rows[index - 1].Is_Long_Term_Sick)
        --index;
    if (index >= rows.size())
        return std::nullopt;
    // Walks back while the row continues an earlier one, so the whole sickness is recalculated.
    while (index > 0 && rows[index].Continuous_Period)
        --index;
    return index;
}

// Recalculates each absence in start order, from the chain start the date reaches to the last one.
// It returns true in every case, including when there is nothing to do. progress, if given, is
// called with the count done and the total before each absence. Each visited absence's bookmark
// goes into recalculated_, including any with no employee at its start, which is left
// uncalculated.
bool EmployeeCalculation::recalculateFrom(OADate fromDate, const std::function<void(int, int)>& progress)
{
    recalculated_.clear();
    // Sorting by start and then Ndx fixes the order that linking and chains rely on, and the index
    // is rebuilt to match it.
    ws_.absences().setSort(QStringLiteral("Start_Date ASC, Ndx ASC"));
    indexAbsences();
    const AbsenceRows& rows = ws_.absenceRows();
    const std::optional<int> first = chainStartBefore(fromDate);
    if (!first)
        return true;
    // Every absence to be recalculated loses the rows outside its dates before
    // any is worked out: a moved absence's old days must not count as taken.
    for (int absence = *first; absence < rows.size(); ++absence)
        dropDaysOutside(absence);
    // Job dates are fetched from the earlier of the first absence's start and its stored sickness
    // start.
    OADate pricedFrom = rows[*first].start();
    if (rows[*first].OSP_Sick_Start_Date && rows[*first].OSP_Sick_Start_Date->day() < pricedFrom.day())
        pricedFrom = *rows[*first].OSP_Sick_Start_Date;
    readJobDatesOfStoredYears(pricedFrom);
    const int total = rows.size() - *first;
    int done = 0;
    for (int absence = *first; absence < rows.size(); ++absence) {
        if (progress)
            progress(done, total);
        // The plan year the absence counted in until now is brought up to date too.
        if (rows[absence].OSP_Sick_Start_Date) {
            const OADate oldSick = *rows[absence].OSP_Sick_Start_Date;
            if (const OSPPlanPtr old = assignmentAt(rows[absence].Reason, oldSick))
                touchedYears_.insert({old->Ndx(), oldSick.day()});
        }
        // The employee's data is taken as it stood at the absence start.
        const EmployeeDataPtr employee = host_.employee(rows[absence].start());
        if (employee) {
            // Rows left outside the absence's dates go first, so that nothing
            // taken before it is read from its own old days.
            dropDaysOutside(absence);
            // Linking reads the half-day marks the days will give the absence.
            settleHalfDays(absence);
            PlanTemplatePtr plan = calculateAbsencePay(absence, employee);
            // With no plan, the absence is cleared and then calculated with an empty template on
            // the session's server, so its day rows are still built.
            if (!plan) {
                clearAbsenceCalculation(absence);
                plan = std::make_shared<clsPlanTemplate>();
                plan->setServer(&session_.server());
            }
            AllocationState state;
            prepareAllocation(absence, plan, employee, state);
            buildDays(absence, plan, employee, state);
            applyLongTermSick(absence, plan, employee);
        }
        recalculated_.push_back(rows[absence].bookmark);
        ++done;
    }
    return true;
}

// Splits the absence's day rows into those inside its start and end days and those outside. The
// outside ones go to dropDaysOf through the day vector, and the inside ones are put back.
void EmployeeCalculation::dropDaysOutside(int position)
{
    const AbsenceRow& absence = ws_.absenceRows()[position];
    const long first = absence.start().day();
    const long last = absence.end().day();
    std::vector<DayRow>& rows = ws_.daysOf(absence.bookmark);
    std::vector<DayRow> inside, outside;
    for (DayRow& row : rows) {
        const long d = row.Start_Date.day();
        (d >= first && d <= last ? inside : outside).push_back(std::move(row));
    }
    rows = std::move(outside);
    ws_.dropDaysOf(absence.bookmark);
    ws_.daysOf(absence.bookmark) = std::move(inside);
}

void EmployeeCalculation::computePendingTaken()
{
    // Plan years priced from during the run, and not rebuilt since, get their
    // taken figures from the rows as they end up.
    while (!pendingTaken_.empty()) {
        // Each pass takes the front entry and erases it before pricing, because computeYear also
        // edits pendingTaken_. A row that a rebuild removed is found at no position and skipped.
        const auto [year, plan] = *pendingTaken_.begin();
        pendingTaken_.erase(pendingTaken_.begin());
        if (const int position = ws_.yearRows().positionOf(year); position >= 0)
            computeYear(position, plan, 0);
    }
}

// Settles the pending taken figures, then saves the workspace with the audit recordset. Once the
// absences are written, afterAbsences runs and each queued plan template is saved. The first
// template that fails to save makes the whole save fail.
bool EmployeeCalculation::save(const RecordsetPtr& audit, const std::function<void()>& afterAbsences, QString* error)
{
    computePendingTaken();
    return ws_.save(audit,
                    [&]() {
                        if (afterAbsences)
                            afterAbsences();
                        for (const PlanTemplatePtr& plan : templatesToSave_)
                            if (!plan->SavePlanToDB())
                                return false;
                        return true;
                    },
                    error);
}

// Records the plan year of the assignment that holds the date, for rebuildTouchedYears. Nothing is
// recorded when no assignment holds it.
void EmployeeCalculation::touchYear(const QString& type, OADate date)
{
    if (const OSPPlanPtr assignment = assignmentAt(type, date))
        touchedYears_.insert({assignment->Ndx(), date.day()});
}

// Fully rebuilds the years of the assignment with the given key, starting from its first plan
// year. A key that matches nothing does nothing.
void EmployeeCalculation::rebuildAssignmentYears(qint32 assignmentNdx)
{
    for (const OSPPlanPtr& assignment : assignments())
        if (assignment->Ndx() == assignmentNdx)
            rebuildYearlyBreakdown(assignment, 0, OADate());
}

// Fully rebuilds the years of every assignment, one after another.
void EmployeeCalculation::rebuildEveryAssignmentsYears()
{
    for (const OSPPlanPtr& assignment : assignments())
        rebuildYearlyBreakdown(assignment, 0, OADate());
}

// For each recorded assignment and date, rebuilds the plan year that holds the date and the one
// after it, skipping any already rebuilt in this call. It then clears the record and settles
// pending taken figures. Recorded assignments that no longer exist are skipped.
void EmployeeCalculation::rebuildTouchedYears()
{
    const std::vector<OSPPlanPtr>& all = assignments();
    const PlanYearRows& years = ws_.yearRows();
    // Dates of one plan year rebuild the same years: the first does it for all.
    // Rows are kept by bookmark: a rebuild may remove rows and move positions.
    std::set<std::pair<qint32, Recordset::Bookmark>> rebuilt;
    auto rebuild = [&](const OSPPlanPtr& assignment, OADate day) {
        const int year = findYear(assignment->Ndx(), day);
        if (year >= 0 && rebuilt.count({assignment->Ndx(), years[year].bookmark}))
            return;
        rebuildYearlyBreakdown(assignment, 0, day);
        const int built = findYear(assignment->Ndx(), day);
        if (built >= 0)
            rebuilt.insert({assignment->Ndx(), years[built].bookmark});
    };
    for (const auto& [assignmentNdx, day] : touchedYears_) {
        // The stored day count is turned back into a date.
        const OADate date{double(day)};
        const auto touched = std::find_if(all.begin(), all.end(),
                                          [&](const OSPPlanPtr& a) { return a->Ndx() == assignmentNdx; });
        if (touched == all.end())
            continue;
        rebuild(*touched, date);
        // A plan year counts every absence of its type that starts in it, under
        // whichever assignment: the year of an ended assignment that holds the
        // date counts the absence too.
        for (const OSPPlanPtr& other : all)
            if (other != *touched && other->Plan_Type() == (*touched)->Plan_Type() && findYear(other->Ndx(), date) >= 0)
                rebuild(other, date);
    }
    touchedYears_.clear();
    computePendingTaken();
}

} // namespace osp
