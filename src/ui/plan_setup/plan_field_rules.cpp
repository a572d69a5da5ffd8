/*
 * Works out which plan fields the setup screen offers, and writes a neutral value into each field
 * that does not apply to the plan's type (Sick, Holiday or another) and year (fixed or rolling).
 * The steps run in order and later ones can overwrite what earlier ones put in the view:
 * overlapVisible is cleared for a rolling year and then set again from sick and fixed, and
 * exclusionVisible is worked out twice, the second time after a non-sick plan's exclusion period
 * has been zeroed. hold compares before it writes, so a plan that already agrees with the rules is
 * not written to.
 */
#include "ui/plan_setup/plan_field_rules.h"

#include "plans/cls_plan_template.h"
#include "ui/plan_setup/plan_setup_texts.h"

namespace osp::ui {
namespace {

// Writes a property only when it changes: a rule that finds the plan in order leaves it clean.
template <class T, class Getter, class Setter>
void hold(clsPlanTemplate& plan, Getter get, Setter set, T value)
{
    // get and set are member-function pointers of clsPlanTemplate; the value must compare with
    // what the getter returns.
    if ((plan.*get)() != value)
        (plan.*set)(value);
}

} // namespace

PlanFieldView ApplyPlanFieldRules(clsPlanTemplate& p)
{
    using P = clsPlanTemplate;
    PlanFieldView v;
    // Every year type other than FixedYear is handled as rolling.
    const bool fixed = p.Year_Type_Flag() == FixedYear;
    const bool rolling = !fixed;
    // Any value other than eNo counts as ticked.
    const bool byService = p.Fixed_Year_By_Service_Date() != eNo;
    // An id of 0 or below marks a plan that has not been saved yet.
    const bool saved = p.Plan_Id() > 0;
    const QString type = p.Plan_Type();
    const bool sick = type == QLatin1String("Sick");
    const bool holiday = type == QLatin1String("Holiday");

    v.savedFieldsLocked = saved;
    // Only a fixed year that is not tied to the service date has its own start; every other plan
    // is reset to day 1 of month 1, with no grace period and weeks of service off.
    if (fixed && !byService) {
        v.fixedStartVisible = true;
        v.fixedStartEnabled = !saved;
        v.weeksOfServiceVisible = true;
    } else {
        v.fixedStartVisible = false;
        v.fixedStartEnabled = false;
        v.weeksOfServiceVisible = false;
        hold(p, &P::Fixed_Year_Start_Day, &P::setFixed_Year_Start_Day, qint16(1));
        hold(p, &P::Fixed_Year_Start_Month, &P::setFixed_Year_Start_Month, qint16(1));
        hold(p, &P::Grace_Period, &P::setGrace_Period, qint16(0));
        hold(p, &P::Pro_Rata_Weeks_Of_Service, &P::setPro_Rata_Weeks_Of_Service, qint16(0));
    }
    // A rolling year hides the overlap, by-service-date and service calculation choices and resets
    // their values and the cut-off roundings.
    if (rolling) {
        v.overlapVisible = false;
        v.byServiceDateVisible = false;
        v.serviceCalcVisible = false;
        v.cutOffsEnabled = false;
        hold(p, &P::Pro_Rata_Rounding_Type, &P::setPro_Rata_Rounding_Type, OSPRoundingNone);
        hold(p, &P::Pro_Rata_Rounding_Type_Leaver, &P::setPro_Rata_Rounding_Type_Leaver, OSPLeaverRoundingNone);
        hold(p, &P::Leaver_Rounding, &P::setLeaver_Rounding, CalcRoundUpToHalfDay);
        hold(p, &P::Fixed_Year_Overlap_Behaviour, &P::setFixed_Year_Overlap_Behaviour, OldYear);
        hold(p, &P::Service_Calc_Type, &P::setService_Calc_Type, OSPStartdate);
    }
    // A fixed plan that has no name yet gets the default service calculation and service date
    // type.
    if (fixed && p.Plan_Name().isEmpty()) {
        hold(p, &P::Service_Calc_Type, &P::setService_Calc_Type, EndofFixedOSPyear);
        hold(p, &P::ServiceDateType, &P::setServiceDateType, eStatusStartDate);
    }
    // Hidden only for a fixed plan whose exclusion period is 0.
    v.exclusionVisible = !(p.Return_To_Work_Exclusion_Period() == 0 && fixed);
    const bool broughtForward = !sick && fixed;
    v.maxBroughtForwardVisible = broughtForward;
    v.currentYearVisible = broughtForward;
    if (!broughtForward)
        hold(p, &P::Max_Brought_Forward, &P::setMax_Brought_Forward, 0.0f);
    // The overlap choice is a rule of sickness over a fixed year end; a rolling year has no end.
    v.sickFieldsVisible = sick;
    v.overlapVisible = sick && fixed;
    if (!sick) {
        hold(p, &P::Long_Term_Sick_Threshold, &P::setLong_Term_Sick_Threshold, qint16(0));
        hold(p, &P::Waiting_Days, &P::setWaiting_Days, qint16(0));
        hold(p, &P::Return_To_Work_Exclusion_Period, &P::setReturn_To_Work_Exclusion_Period, qint16(0));
        hold(p, &P::Payable_Saturdays, &P::setPayable_Saturdays, qint16(0));
        hold(p, &P::Include_Sundays, &P::setInclude_Sundays, qint16(0));
        v.exclusionVisible = !(fixed); // the exclusion period is now 0
    }
    if (rolling) {
        // The alert caption depends only on the year type.
        v.alertCaption = plan_text::kAlertRolling;
        if (!sick)
            hold(p, &P::Pro_Rata_Rounding_Type, &P::setPro_Rata_Rounding_Type, OSPRoundingNone);
    } else {
        v.alertCaption = plan_text::kAlertFixed;
        if (byService)
            hold(p, &P::Pro_Rata_Rounding_Type, &P::setPro_Rata_Rounding_Type, OSPRoundingNone);
    }
    v.overrideMonthVisible = p.Service_Calc_Type() == EndofFixedOSPyear && fixed && !byService;
    if (!v.overrideMonthVisible)
        hold(p, &P::Override_Service_Month, &P::setOverride_Service_Month, qint16(0));
    v.reducedPercentagesVisible = !holiday;
    v.reducedColumnsVisible = !holiday;
    // Holiday plans have no reduced pay, so both percentages go to 0.
    if (holiday) {
        hold(p, &P::ReducedPay1_Percentage, &P::setReducedPay1_Percentage, 0.0);
        hold(p, &P::ReducedPay2_Percentage, &P::setReducedPay2_Percentage, 0.0);
    }
    v.sundaysVisible = sick && p.Payable_Saturdays() != 0;
    return v;
}

} // namespace osp::ui
