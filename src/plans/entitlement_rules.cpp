/*
 * Holds the rounding and date rules used by the entitlement calculation. ApplyCalcRounding applies
 * a plan's rounding rule, and GetServiceMonths and GetWeeksInYear measure service and the year.
 * GetEntitlementServiceDate keeps the base date for rolling years. For fixed years it moves that
 * date to the year start by override month or grace period, or else lets starterCutOff judge it
 * against its monthly period.
 */
#include "plans/entitlement_rules.h"

#include "host/cls_employee_external_data.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_sources.h"
#include "util/currency.h"

#include <cmath>

namespace osp {

double ApplyCalcRounding(double& value, qint32 rule)
{
    // The 6-decimal step keeps float noise from counting as a fraction, so 2.0000000001 becomes 2
    // and is not rounded up to 3.
    value = roundTo(value, 6, Rounding::HalfEven);
    const double x = value;
    const double whole = std::floor(x);
    const double f = x - whole;
    switch (rule) {
    // Up to half day turns 3.2 into 3.5 and 3.6 into 4; nearest half day turns 3.2 into 3, 3.3
    // into 3.5 and 3.8 into 4.
    case CalcRoundUpToHalfDay:
        if (f == 0.0)
            return x;
        return f <= 0.5 ? whole + 0.5 : whole + 1.0;
    case CalcRoundToNearestHalfDay:
        if (f < 0.25)
            return whole;
        return f < 0.75 ? whole + 0.5 : whole + 1.0;
    case CalcRoundDownToWholeDay:
        return whole;
    case CalcRoundUpToWholeDay:
        return f == 0.0 ? x : whole + 1.0;
    case CalcRoundTo2DP:
        return roundTo(x, 2, Rounding::HalfAwayFromZero);
    case CalcRoundToNearestWholeDay:
        return f < 0.5 ? whole : whole + 1.0;
    // Here 3.4 goes to 3 and 3.6 to 4, but exactly 3.5 is kept.
    case CalcRoundToNearestWholeUnlessPoint5:
        if (f < 0.5)
            return whole;
        return f > 0.5 ? whole + 1.0 : x;
    default:
        return x;
    }
}

qint32 GetServiceMonths(OADate serviceDate, OADate toDate, bool dayAfter)
{
    const QDate s = serviceDate.toQDate();
    const QDate d = (dayAfter ? toDate.addDays(1) : toDate).toQDate();
    if (s > d)
        return 0;
    // Service from the 15th to the 14th twelve months later gives 12, less one for the unreached
    // day, so 11; with dayAfter it reaches the 15th and gives 12.
    qint32 months = 12 * (d.year() - s.year()) + (d.month() - s.month());
    if (d.day() < s.day())
        --months;
    return months;
}

double GetWeeksInYear(qint16 year)
{
    // A 365-day year gives 52.142857 weeks.
    const long days = (DateSerial(year, 12, 31) - DateSerial(year, 1, 1)) + 1;
    return double(days) / 7.0;
}

namespace {

// Monday is 2 when Sunday is 1.
constexpr int kMonday = 2;

// Decides whether a starter counts from the start of the monthly period their base date falls in
// or only from the base date.
OADate starterCutOff(const clsEmployeeExternalData& employee, const clsPlanTemplate& plan, OADate base,
                     const DayTypeFunction& dayType)
{
    const qint32 rule = plan.Pro_Rata_Rounding_Type();
    if (rule == OSPRoundingNone)
        return base;

    const int startDay = plan.Fixed_Year_Start_Day();
    const int year = base.year();
    const int month = base.month();
    // The start of the monthly period the base date falls in.
    const OADate periodStart =
        base.dayOfMonth() >= startDay ? DateSerial(year, month, startDay) : DateSerial(year, month - 1, startDay);

    // Walks from the period start to the day before base. A qualifying day there means the starter
    // missed it and counts from base; finding none gives the period start.
    if (rule >= OSPRoundingFirstWorkingDay && rule <= OSPRoundingFirstWorkingDayAfterFirstMonday) {
        const auto works = [&](OADate day) { return dayType && dayType(employee, day, true, base); };
        bool mondayMet = false;
        for (OADate day = periodStart; day < base; day = day.addDays(1)) {
            if (day.weekday() == kMonday)
                mondayMet = true;
            bool qualifies = false;
            switch (rule) {
            case OSPRoundingFirstWorkingDay:
                qualifies = works(day);
                break;
            case OSPRoundingFirstMonday:
                qualifies = day.weekday() == kMonday;
                break;
            default:
                qualifies = mondayMet && works(day);
                break;
            }
            // The period's qualifying day came before the start: the month is not a whole one.
            if (qualifies)
                return base;
        }
        return periodStart;
    }

    // The cut-off day is the rule less 100. With start day 1 and cut-off 15, a base on the 10th
    // counts from the 1st and one on the 20th counts from the 20th.
    if (rule >= OSPRounding1st && rule <= OSPRounding31st) {
        const int cutOffDay = rule - 100;
        const OADate cutOff =
            cutOffDay >= startDay ? DateSerial(year, month, cutOffDay) : DateSerial(year, month - 1, cutOffDay);
        return (periodStart <= base && base <= cutOff) ? periodStart : base;
    }

    return periodStart;
}

} // namespace

OADate GetEntitlementServiceDate(const clsEmployeeExternalData& employee, const clsPlanTemplate& plan,
                                 const DayTypeFunction& dayType)
{
    const OADate base =
        (plan.ServiceDateType() == ePermanentStartDate ? employee.ServiceDate() : employee.StatusDate()).dateOnly();
    if (plan.Year_Type_Flag() == RollingYear)
        return base;

    const int startMonth = plan.Fixed_Year_Start_Month();
    const int startDay = plan.Fixed_Year_Start_Day();
    // Every date from the start month onward maps to that year's start date and earlier months map
    // to the previous year's, so only month and year decide.
    if (plan.Override_Service_Month() != 0) {
        // Months only: a date early in the start month moves forward to the start day.
        return base.month() < startMonth ? DateSerial(base.year() - 1, startMonth, startDay)
                                         : DateSerial(base.year(), startMonth, startDay);
    }

    const OADate yearStart = DateSerial(base.year(), startMonth, startDay);
    // With the year starting on the 1st and a 14-day grace period, a base on the 10th counts from
    // the 1st.
    if (plan.Grace_Period() > 0 && yearStart <= base && base <= yearStart.addDays(plan.Grace_Period()))
        return yearStart;

    return starterCutOff(employee, plan, base, dayType);
}

OADate GetEntitlementServiceDate(Session& session, const clsEmployeeExternalData& employee, const clsPlanTemplate& plan)
{
    return GetEntitlementServiceDate(employee, plan, CalendarDayType(session));
}

} // namespace osp
