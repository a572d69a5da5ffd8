/*
 * Works out one plan year's full and reduced-pay entitlements for an employee.
 * CalculateEntitlements takes the service and status dates from the employee data at the year end
 * and builds a Context that both paths share. With real job-change dates and part-week pro rata it
 * calls jobSegments; otherwise it calls singlePeriod on the year-end data. Both paths pick a band
 * by length of service and record it as the no-pro-rata figures. They then scale it by weeks of
 * service and by the employee's week against the plan's, rounding with the plan's WOS and PWW
 * rules.
 */
#include "plans/entitlement_calculation.h"

#include "plans/cls_plan_template.h"
#include "plans/entitlement_rules.h"

#include <algorithm>

namespace osp {
namespace {

constexpr int kSunday = 1;

struct BandValues {
    double full = 0.0;
    double reduced1 = 0.0;
    double reduced2 = 0.0;
};

BandValues bandValues(const clsEntitlementBand& band)
{
    return {band.Full_Pay_Entitlement(), band.ReducedPay1_Entitlement(), band.ReducedPay2_Entitlement()};
}

// These are the band values before pro rata; in jobSegments the last segment to reach here sets
// them.
void setNoProRata(EntitlementFigures& figures, const BandValues& band)
{
    figures.Full_Entitlement_No_Pro_Rata = float(band.full);
    figures.Reduced1_Entitlement_No_Pro_Rata = float(band.reduced1);
    figures.Reduced2_Entitlement_No_Pro_Rata = float(band.reduced2);
}

// The employee's week as a share of the plan's; 1 when the plan's week is 0.
double weekShare(double employeeWeek, double planWeek)
{
    return planWeek == 0.0 ? 1.0 : employeeWeek / planWeek;
}

// Counts the Sundays after `after`, up to and including upTo; jobSegments uses this as the number
// of weeks from the anniversary to the year end.
long sundaysAfterUpTo(OADate after, OADate upTo)
{
    long count = 0;
    for (OADate day = after.addDays(1); day <= upTo; day = day.addDays(1))
        if (day.weekday() == kSunday)
            ++count;
    return count;
}

// Values fixed for one plan year. service is the entitlement service date, or the default date
// when there is no year-end data; dayAfter counts service to the day after end; hours measures the
// week in hours instead of days.
struct Context {
    const clsPlanTemplate& plan;
    OADate start;
    OADate end;
    OADate service;
    double weeksInYear;
    bool dayAfter;
    bool hours;
};

EntitlementFigures singlePeriod(const Context& c, const clsEmployeeExternalData& employee)
{
    const clsPlanTemplate& plan = c.plan;
    EntitlementFigures figures;
    const qint32 months = GetServiceMonths(c.service, c.end, c.dayAfter);
    const qint32 years = months / 12;

    // With under a year's service and weeks-of-service pro rata, the one-year band is scaled by
    // the days served, both ends counted. For example, 182 days give 26 weeks / 52.142857 =
    // 0.4986, so a 20-day band gives 9.97, which rounds up to half day as 10.
    if (plan.Pro_Rata_Weeks_Of_Service() == 1 && years < 1) {
        const BandValues band = bandValues(*plan.Entitlement_Bands()->GetMostAppropriateBand(1, 0));
        setNoProRata(figures, band);
        const long days = (c.end - c.service) + 1;
        const double ratio = (double(days) / 7.0) / c.weeksInYear;
        double full = ratio * band.full, reduced1 = ratio * band.reduced1, reduced2 = ratio * band.reduced2;
        figures.Full_Entitlement = float(ApplyCalcRounding(full, plan.WOS_Rounding()));
        figures.Reduced1_Entitlement = float(ApplyCalcRounding(reduced1, plan.WOS_Rounding()));
        figures.Reduced2_Entitlement = float(ApplyCalcRounding(reduced2, plan.WOS_Rounding()));
    } else {
        const BandValues band = bandValues(*plan.Entitlement_Bands()->GetMostAppropriateBand(years, months % 12));
        setNoProRata(figures, band);
        figures.Full_Entitlement = float(band.full);
        figures.Reduced1_Entitlement = float(band.reduced1);
        figures.Reduced2_Entitlement = float(band.reduced2);
    }

    // Scales by the employee's week over the plan's, then rounds with PWW: 25 days for a 3-day
    // worker on a 5-day plan give 15. An equal week or a zero plan week leaves the values as they
    // are.
    if (plan.Pro_Rata_Part_Week_Worker() == 1) {
        const double employeeWeek = c.hours ? double(employee.BasicHours()) : double(employee.DaysPerWeek());
        const double planWeek = c.hours ? plan.Working_Hours() : double(plan.Working_Days());
        if (employeeWeek != planWeek && planWeek != 0.0) {
            const auto proRate = [&](float& value) {
                double scaled = double(value) * employeeWeek / planWeek;
                value = float(ApplyCalcRounding(scaled, plan.PWW_Rounding()));
            };
            proRate(figures.Full_Entitlement);
            proRate(figures.Reduced1_Entitlement);
            proRate(figures.Reduced2_Entitlement);
        }
    }
    return figures;
}

// Sums entitlement over the segments between job-change dates. The year end is appended so the
// last segment ends there. Each segment runs from the previous date, or from the later of year
// start and service date, to its own date.
EntitlementFigures jobSegments(const Context& c, OADate status, QList<OADate>& dates,
                               const EmployeeAtFunction& employeeAt)
{
    const clsPlanTemplate& plan = c.plan;
    EntitlementFigures figures;
    // last indexes the caller's dates before the append, so the loop covers every date and then
    // the end.
    const int last = int(dates.size()) - 1;
    dates.append(c.end);
    const OADate firstFrom = std::max(c.start, c.service);

    for (int i = 0; i <= last + 1; ++i) {
        const OADate at = dates[i];
        // A segment that ends before the employee's status date has no employee.
        if (at.addDays(-1) < status)
            continue;
        // The data is read on the segment's last day, which is the day before its date, unless
        // that date is the service date.
        const EmployeeDataPtr employee = employeeAt(at == c.service ? at : at.addDays(-1));
        if (!employee)
            continue;

        // Service at the year end, the same for every segment.
        const qint32 serviceMonths = GetServiceMonths(c.service, c.end, c.dayAfter);
        // With no whole month of service at the year end, no segment adds anything and the totals
        // stay 0.
        if (serviceMonths == 0)
            continue;
        const qint32 years = serviceMonths / 12;
        const qint32 months = serviceMonths % 12;
        // The last anniversary of whole years of service.
        const OADate anniversary = DateAdd(DateInterval::Month, -months, c.end);

        const double hoursShare = weekShare(double(employee->BasicHours()), plan.Working_Hours());
        const double daysShare = weekShare(double(employee->DaysPerWeek()), double(plan.Working_Days()));
        const double share = c.hours ? hoursShare : daysShare;
        BandValues segment;

        // Each segment's part of the one-year band is rounded with WOS first and only then
        // multiplied by the working-week share.
        if (plan.Pro_Rata_Weeks_Of_Service() == 1 && years < 1) {
            const BandValues band = bandValues(*plan.Entitlement_Bands()->GetMostAppropriateBand(1, 0));
            setNoProRata(figures, band);
            const long span = i > 0 ? at - dates[i - 1] : at - firstFrom;
            const double ratio = (double(span) / 7.0) / c.weeksInYear;
            const auto value = [&](double bandValue) {
                double scaled = ratio * bandValue;
                return ApplyCalcRounding(scaled, plan.WOS_Rounding()) * share;
            };
            segment = {value(band.full), value(band.reduced1), value(band.reduced2)};
        } else {
            const BandValues band = bandValues(*plan.Entitlement_Bands()->GetMostAppropriateBand(years, months));
            setNoProRata(figures, band);
            long span = 0;
            // The span has three cases. The first segment counts its full length. A later one
            // counts its own length, and the year-end segment also takes in the end day. In a
            // first year whose anniversary falls inside a segment, only the part from the
            // anniversary counts, and segments ending before it are skipped.
            if (i == 0) {
                span = at - firstFrom;
            } else if (!(years == 0 && anniversary > dates[i - 1])) {
                span = (at == c.end ? c.end.addDays(1) : at) - dates[i - 1];
            } else {
                if (at < anniversary)
                    continue; // not started yet in this segment
                span = at - anniversary;
            }
            const double weeks = double(span) / 7.0;
            const double W = c.weeksInYear;
            // With hours and a year or more of service, the value is pro-rated over 365.25 days.
            // With days and an unequal week, it is weeks over weeksInYear times the share. In an
            // equal-week first year, it divides by the days or Sundays since the anniversary, and
            // gives 0 when there are none. For example, a 28-day span with a 20-day band and an
            // equal 5-day week at 2 years gives 20 / 52.142857 × 4 = 1.534.
            const auto value = [&](double v) -> double {
                if (c.hours) {
                    const bool sameWeek = double(employee->BasicHours()) == plan.Working_Hours();
                    if (years > 0)
                        return sameWeek ? v / 365.25 * double(span) : v / 365.25 * double(span) * hoursShare;
                    if (!sameWeek)
                        return v / W * weeks * hoursShare;
                    const long daysSinceAnniversary = c.end - anniversary;
                    return daysSinceAnniversary == 0 ? 0.0 : double(span) * v / double(daysSinceAnniversary);
                }
                const bool sameWeek = double(employee->DaysPerWeek()) == double(plan.Working_Days());
                if (!sameWeek)
                    return v / W * weeks * daysShare;
                if (years > 0)
                    return v / W * weeks;
                const long sundays = sundaysAfterUpTo(anniversary, c.end);
                return sundays == 0 ? 0.0 : weeks * v / double(sundays);
            };
            segment = {value(band.full), value(band.reduced1), value(band.reduced2)};
        }
        // Accumulated in the Singles the yearly row holds.
        figures.Full_Entitlement = float(double(figures.Full_Entitlement) + segment.full);
        figures.Reduced1_Entitlement = float(double(figures.Reduced1_Entitlement) + segment.reduced1);
        figures.Reduced2_Entitlement = float(double(figures.Reduced2_Entitlement) + segment.reduced2);
    }

    // PWW rounding is applied only to the summed totals, not to each segment.
    const auto round = [&](float& value) {
        double total = value;
        value = float(ApplyCalcRounding(total, plan.PWW_Rounding()));
    };
    round(figures.Full_Entitlement);
    round(figures.Reduced1_Entitlement);
    round(figures.Reduced2_Entitlement);
    return figures;
}

} // namespace

std::optional<EntitlementFigures> CalculateEntitlements(const clsPlanTemplate& plan, OADate startDate,
                                                        OADate endDate, QList<OADate>& jobChangeDates,
                                                        const EmployeeAtFunction& employeeAt,
                                                        const DayTypeFunction& dayType)
{
    // An empty list becomes one default date, which the check below reads as "not split".
    if (jobChangeDates.isEmpty())
        jobChangeDates.append(OADate());
    const OADate start = startDate.dateOnly();
    const OADate end = endDate.dateOnly();

    // Without a source, every lookup gives no data. A split year then sums nothing and returns
    // zeros, while an unsplit year returns none.
    const EmployeeAtFunction ask = employeeAt ? employeeAt : [](OADate) { return EmployeeDataPtr(); };
    const EmployeeDataPtr atYearEnd = ask(end);
    OADate service;
    OADate status;
    if (atYearEnd) {
        service = GetEntitlementServiceDate(*atYearEnd, plan, dayType);
        status = atYearEnd->StatusDate().dateOnly();
    }
    // A starter in the year is not split by the job that started him.
    if (jobChangeDates.size() == 1 && (service >= start || status >= start))
        jobChangeDates[0] = OADate();

    const Context context{plan,
                          start,
                          end,
                          service,
                          GetWeeksInYear(qint16(end.year())),
                          plan.Year_Type_Flag() == FixedYear
                              && plan.Calculation_Type() == QLatin1String("End of fixed period"),
                          plan.Entitlement_Units() == OSPHours};

    // A real first date splits the year only when the plan pro-rates part-week workers.
    if (jobChangeDates.first() > OADate() && plan.Pro_Rata_Part_Week_Worker() == 1)
        return jobSegments(context, status, jobChangeDates, ask);
    if (!atYearEnd)
        return std::nullopt;
    return singlePeriod(context, *atYearEnd);
}

} // namespace osp
