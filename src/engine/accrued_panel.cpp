/*
 * Builds the entry screen's accrued panel for one plan, with one builder for rolling-year plans
 * and one for fixed-year plans. Each builder fills an AccruedPanel box by box as text. Both read
 * what was taken over the panel's period through GetTakenInPeriod and keep it on the panel.
 * fillBradford then reads the working days lost from that stored result, so `taken` must be set
 * before fillBradford runs. The rolling builder takes entitlement from the plan's band for the
 * service length, pro rata for part-week workers. The fixed builder asks GetAccruedEntitlement and
 * GetAccruedTaken for the full-pay and no-pay bands and adds the brought-forward and adjusted
 * amounts.
 */
#include "engine/accrued_panel.h"

#include "host/session.h"
#include "engine/accrual_date.h"
#include "engine/accrued_functions.h"
#include "engine/bradford_factor.h"
#include "engine/count_occurrences.h"
#include "plans/taken_in_period.h"
#include "plans/cls_entitlement_bands.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_rules.h"
#include "util/generic_functions.h"

namespace osp {
namespace {

// The first day of the date's calendar year; it starts the fixed-year period and the fixed-year
// Bradford window.
OADate firstOfJanuary(OADate date) { return DateSerial(date.year(), 1, 1); }

double rounded(double value, qint32 rule)
{
    return ApplyCalcRounding(value, rule);
}

// Holiday plans hide the Bradford line. Otherwise the factor comes from the occurrences counted
// between `since` and `to` and the working days lost in panel.taken, or 0 when nothing was read;
// for example, 3 days lost in 2 occurrences gives 12. The details line is only written when
// sinceShown is given, and it names that date rather than `since`.
void fillBradford(ClsServerExe& server, AccruedPanel& panel, qint32 masterId, const clsPlanTemplate& plan, OADate since, OADate to,
                  std::optional<OADate> sinceShown)
{
    panel.bradfordVisible = plan.Plan_Type() != QLatin1String("Holiday");
    if (!panel.bradfordVisible)
        return;
    // Unreadable: counted as none, as the panel always has.
    const qint32 occurrences = CountOccurrences(server, masterId, since, to, plan.Plan_Type()).valueOr(0);
    const double lost = panel.taken ? panel.taken->Working_Days_Lost_In_Period() : 0.0;
    panel.bradfordFactor = plainNumber(BradfordFactor(lost, occurrences));
    if (sinceShown)
        panel.bradfordDetails = BradfordDetails(lost, occurrences, *sinceShown);
}

} // namespace

QString durationText(OADate from, OADate to)
{
    return QStringLiteral("Duration:   ") + formatShortDate(from) + QStringLiteral("  -  ") + formatShortDate(to);
}

std::optional<AccruedPanel> ShowRollingYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                   const AccrualAssignment& assignment, OADate planEndDate,
                                                   const EmployeeDataPtr& employee)
{
    // No panel at all without a plan or employee data, or when the assignment index is negative.
    if (!plan || !employee || assignment.Ndx < 0)
        return std::nullopt;
    AccruedPanel panel;
    const OADate today = hostToday(session.host());
    const OADate leave = employee->LeaveDate().dateOnly();
    OADate reporting;
    // With no leave date the panel reports to the plan end date, or to yesterday when the plan has
    // none. A leaver reports to the day before the earlier of the leave date and today; for
    // example, leave 10 Mar and today 20 Mar give 9 Mar.
    if (leave.day() <= 0)
        reporting = planEndDate.day() > 0 ? planEndDate.dateOnly() : today.addDays(-1);
    else
        reporting = (leave < today ? leave : today).addDays(-1);

    const bool rolling = plan->Year_Type_Flag() == RollingYear;
    const OADate serviceDate = GetEntitlementServiceDate(session, *employee, *plan).dateOnly();
    OADate start;
    // A rolling year runs back one year from the reporting date, but starts at the service date
    // when that falls strictly inside the year. A fixed year starts on 1 January of the reporting
    // date's year.
    if (rolling) {
        start = DateAdd(DateInterval::Year, -1, reporting);
        if (serviceDate > start && serviceDate < reporting)
            start = serviceDate;
    } else {
        start = firstOfJanuary(reporting);
    }
    panel.taken = GetTakenInPeriod(session.server(), masterId, *plan, start, reporting, true, false);
    panel.dateRange = durationText(start, reporting);

    // The Bradford window always spans the whole year back, even when the taken period starts
    // later at the service date, and its start is the date named in the details line.
    const OADate since = rolling ? DateAdd(DateInterval::Year, -1, reporting) : firstOfJanuary(reporting);
    fillBradford(session.server(), panel, masterId, *plan, since, reporting, since);

    const OADate accrualDate = GetAccrualDate(session, plan, employee);
    // Service in whole months at the accrual date picks the band by years and remaining months; 30
    // months asks for 2 years 6 months.
    const qint32 months = GetServiceMonths(serviceDate, accrualDate, false);
    const EntitlementBandPtr band = plan->Entitlement_Bands()->GetMostAppropriateBand(months / 12, months % 12);
    double full = 0.0, reduced1 = 0.0, reduced2 = 0.0;
    if (band) {
        full = band->Full_Pay_Entitlement();
        reduced1 = band->ReducedPay1_Entitlement();
        reduced2 = band->ReducedPay2_Entitlement();
        // For part-week workers each band is scaled by the employee's basic hours over the plan's
        // hours (hours plans), or by days per week over the plan's days. The ratio is 1 when the
        // plan figure is 0, and AsymUp keeps two decimals; for example, 20 days at 3 of 5 days
        // gives 12.
        if (plan->Pro_Rata_Part_Week_Worker() == 1) {
            double ratio = 1.0;
            if (plan->Entitlement_Units() == OSPHours)
                ratio = plan->Working_Hours() > 0 ? employee->BasicHours() / plan->Working_Hours() : 1.0;
            else
                ratio = plan->Working_Days() > 0 ? employee->DaysPerWeek() / double(plan->Working_Days()) : 1.0;
            full = GenericFunctions().AsymUp(full * ratio, 2);
            reduced1 = GenericFunctions().AsymUp(reduced1 * ratio, 2);
            reduced2 = GenericFunctions().AsymUp(reduced2 * ratio, 2);
        }
    }
    panel.fullEntitlement = plainNumber(full);
    panel.reduced1Entitlement = plainNumber(reduced1);
    panel.reduced2Entitlement = plainNumber(reduced2);
    // Here the total is the full-pay entitlement alone, and the adjustment boxes are hidden: no
    // brought-forward or adjusted amount enters a rolling-year panel.
    panel.totalEntitlement = plainNumber(full);
    panel.adjustmentBoxesVisible = false;

    const clsTakenDuringPeriod& taken = *panel.taken;
    panel.fullTaken = plainNumber(taken.lCountDaysFullPay());
    panel.reduced1Taken = plainNumber(taken.lCountDaysReducedPay1());
    panel.reduced2Taken = plainNumber(taken.lCountDaysReducedPay2());
    panel.noPayTaken = plainNumber(taken.lCountDaysNoPay());
    // Each difference is that band's entitlement minus its taken days, rounded by the plan's
    // leaver rule; no-pay has no difference box.
    const qint32 rule = plan->Leaver_Rounding();
    panel.fullDifference = plainNumber(rounded(full - taken.lCountDaysFullPay(), rule));
    panel.reduced1Difference = plainNumber(rounded(reduced1 - taken.lCountDaysReducedPay1(), rule));
    panel.reduced2Difference = plainNumber(rounded(reduced2 - taken.lCountDaysReducedPay2(), rule));
    return panel;
}

std::optional<AccruedPanel> ShowFixedYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                 const AccrualAssignment& assignment,
                                                 const std::vector<AccrualPlanYear>& years, int currentYear,
                                                 const EmployeeDataPtr& employee)
{
    if (!plan)
        return std::nullopt;
    AccruedPanel panel;
    const OADate today = hostToday(session.host());
    const OADate statusDate = employee ? employee->StatusDate().dateOnly() : OADate();
    const OADate leave = employee ? employee->LeaveDate().dateOnly() : OADate();
    // A leaver's panel is as at the leave date, anyone else's as at today; that date picks the
    // plan year whose carried amounts are shown.
    const OADate asAt = leave.day() > 0 ? leave : today;

    // Brought forward and adjusted of the plan year that holds the as-at date.
    double broughtForward = 0.0, adjusted = 0.0;
    // The first year that holds asAt wins, and an End_Date with no day counts as open-ended; with
    // no match both amounts stay 0.
    for (const AccrualPlanYear& year : years) {
        if (year.Start_Date <= asAt && (year.End_Date.day() <= 0 || asAt <= year.End_Date)) {
            broughtForward = year.Brought_Forward_Amount;
            adjusted = year.Full_Adjusted;
            break;
        }
    }
    panel.broughtForward = plainNumber(broughtForward);
    panel.manuallyAdjusted = plainNumber(adjusted);
    panel.bradfordVisible = plan->Plan_Type() != QLatin1String("Holiday");

    // Without a valid year index or employee data, the panel keeps only the carried amounts and
    // Bradford visibility; every other box stays blank.
    const bool hasYears = currentYear >= 0 && currentYear < int(years.size());
    if (!hasYears || !employee)
        return panel;

    const AccrualPlanYear& current = years[std::size_t(currentYear)];
    const OADate accrualDate = GetAccrualDate(session, plan, employee);
    // Taken runs from the later of the plan year start and the status date to the accrual date,
    // while the shown range ends at asAt instead.
    OADate yearStart = current.Start_Date;
    if (statusDate > yearStart)
        yearStart = statusDate;
    panel.taken = GetTakenInPeriod(session.server(), masterId, *plan, yearStart, accrualDate, true, false);
    // Bradford counts from 1 January of the accrual date's year, but the details line names the
    // plan year's start.
    fillBradford(session.server(), panel, masterId, *plan, firstOfJanuary(accrualDate), accrualDate, current.Start_Date);
    panel.dateRange = durationText(yearStart, asAt);

    // Taken boxes start at "0"; the reduced-pay boxes keep it, since only full pay and no pay are
    // asked for.
    panel.fullTaken = panel.reduced1Taken = panel.reduced2Taken = panel.noPayTaken = QStringLiteral("0");
    // Band 0 is full pay; an unreadable answer becomes none, so the box is left blank.
    const std::optional<double> accrued = GetAccruedEntitlement(session.server(), statusDate, accrualDate, assignment.Ndx, 0)
                                                .valueOr(std::nullopt); // unreadable: shown blank
    panel.fullEntitlement = accrued ? plainNumber(*accrued) : QString();
    double fullTaken = 0.0;
    // Full-pay taken is only asked for when an entitlement came back; a blank answer counts as 0
    // in the difference.
    if (accrued) {
        const std::optional<double> taken = GetAccruedTaken(session.server(), accrualDate, assignment.Ndx, 0).valueOr(std::nullopt);
        panel.fullTaken = taken ? plainNumber(*taken) : QString();
        fullTaken = taken.value_or(0.0);
    }
    // Band 3 is no pay, asked for whatever the entitlement answer was.
    const std::optional<double> noPay = GetAccruedTaken(session.server(), accrualDate, assignment.Ndx, 3).valueOr(std::nullopt);
    panel.noPayTaken = noPay ? plainNumber(*noPay) : QString();

    // For example, adjusted 2 + brought forward 3 + accrued 10.5 gives a total of 15.5, and 4
    // taken leaves a difference of 11.5; missing accrual counts as 0.
    const double total = adjusted + broughtForward + accrued.value_or(0.0);
    panel.totalEntitlement = plainNumber(total);
    panel.fullDifference = plainNumber(total - fullTaken);
    return panel;
}

} // namespace osp
