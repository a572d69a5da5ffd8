/*
 * Gives two warnings about a saved absence: how many absences of its type fall in its plan period,
 * and how much full pay remains. Each builds an AlertContext from the recordset's current row: the
 * employee as of the start day, a clone narrowed to that absence's Ndx, the plan assigned for its
 * type on its start day, and the period to count over. Any missing piece ends the check without a
 * word. A warning is raised to the host through RaiseOSPError and shown in a message box.
 */
#include "engine/absence_alerts.h"

#include "engine/count_occurrences.h"
#include "engine/plan_year_start.h"
#include "host/session.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "util/prompt_service.h"

#include <memory>
#include <optional>

namespace osp {
namespace {

// What both alerts establish about the current absence before they count.
struct AlertContext {
    HostGateway* module = nullptr;
    EmployeeDataPtr employee;
    std::unique_ptr<clsPlanTemplate> plan;
    qint32 masterId = 0;
    QString reason;
    // The clone, filtered to the absence itself.
    RecordsetPtr clone;
    // The plan year holding the absence (fixed-year plan) or the 365 days up to it.
    OADate periodFrom;
    OADate periodTo;
};

bool isRolling(const clsPlanTemplate& plan) { return plan.Year_Type_Flag() == RollingYear; }

QString fullName(const clsEmployeeExternalData& employee)
{
    return employee.Forenames() + QLatin1Char(' ') + employee.Surname();
}

// The template that pays the absence: that of the assignment of its type in
// force on its start day, which is what the pay calculation finds for an
// absence looked at on its own. None when the absence is incomplete.
std::unique_ptr<clsPlanTemplate> payingPlan(Session& session, const Recordset& absence, qint32 masterId)
{
    const Value start = absence.value(QStringLiteral("Start_Date"));
    const Value end = absence.value(QStringLiteral("End_Date"));
    const Value reason = absence.value(QStringLiteral("Reason"));
    bool startOk = false;
    bool endOk = false;
    const OADate startDate = start.toDate(&startOk);
    // The end only has to read as a date; its value is not used.
    end.toDate(&endOk);
    if (start.isEmptyOrNull() || end.isEmptyOrNull() || !startOk || !endOk || reason.isEmptyOrNull())
        return nullptr;
    // The date part only, so a start time does not change the assignment found.
    const OSPPlanPtr assignment = GetPersonPlanAtDate(session, masterId, reason.toString(), startDate.dateOnly());
    if (!assignment)
        return nullptr;
    auto plan = std::make_unique<clsPlanTemplate>();
    plan->setServer(&session.server());
    // A plan that fails to load counts as none.
    if (!plan->LoadPlanFromDB(assignment->Plan_Id()))
        return nullptr;
    return plan;
}

std::optional<AlertContext> alertContext(Session& session, const RecordsetPtr& rstAbsence)
{
    AlertContext context;
    context.module = &session.host();
    // A recordset off its rows or on a deleted row has no fields to read.
    if (!context.module || !rstAbsence || rstAbsence->EOF_() || rstAbsence->BOF()
        || rstAbsence->Status() == RowStatus::Deleted)
        return std::nullopt;
    const Recordset& rs = *rstAbsence;

    bool ok = false;
    const Value startValue = rs.value(QStringLiteral("Start_Date"));
    const OADate start = startValue.toDate(&ok);
    if (startValue.isEmptyOrNull() || !ok)
        return std::nullopt;
    context.masterId = rs.value(QStringLiteral("Master_Id")).toLong();
    context.reason = rs.value(QStringLiteral("Reason")).toString();
    context.employee = context.module->GetEmployeeData(start, context.masterId);
    if (!context.employee)
        return std::nullopt;

    const Value ndx = rs.value(QStringLiteral("Ndx"));
    // Without Ndx the clone cannot be narrowed to this absence.
    if (ndx.isEmptyOrNull())
        return std::nullopt;
    context.clone = rs.Clone();
    // The absences in start order, as the pay calculation looks at them.
    if (!context.clone->setSort(QStringLiteral("Start_Date ASC"))
        || !context.clone->setFilter(QStringLiteral("Ndx=") + QString::number(ndx.toLong()))
        || context.clone->RecordCount() == 0)
        return std::nullopt;
    // The clone's first row is then the absence itself, which payingPlan reads.
    context.clone->MoveFirst();

    context.plan = payingPlan(session, *context.clone, context.masterId);
    if (!context.plan)
        return std::nullopt;

    if (isRolling(*context.plan)) {
        // A start on 1 June 2025 counts from 1 June 2024; across a leap day the 365 days end one
        // day later in the month.
        context.periodFrom = start.dateOnly().addDays(-365);
        context.periodTo = start.dateOnly();
    } else {
        qint32 day = context.plan->Fixed_Year_Start_Day();
        qint32 month = context.plan->Fixed_Year_Start_Month();
        // The service date's day and month replace the plan's own when the plan year follows
        // service.
        if (context.plan->Fixed_Year_By_Service_Date() == eYes) {
            day = context.employee->ServiceDate().dayOfMonth();
            month = context.employee->ServiceDate().month();
        }
        context.periodFrom = GetPlanYearStart(day, month, start);
        context.periodTo = context.periodFrom.addDays(365);
    }
    return context;
}

// A text for a record set filter: apostrophes doubled.
QString quotedCriterion(const QString& text)
{
    // "O'Brien" becomes 'O''Brien'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A date between # marks, in short date form.
QString dateCriterion(OADate date) { return QLatin1Char('#') + formatShortDate(date) + QLatin1Char('#'); }

} // namespace

void CheckOccurrenceAlert(Session& session, const RecordsetPtr& rstAbsence)
{
    if (!rstAbsence || rstAbsence->RecordCount() == 0)
        return;
    // Past the last row the last row is taken, so alertContext has a row to read.
    if (rstAbsence->EOF_())
        rstAbsence->MoveLast();

    const std::optional<AlertContext> context = alertContext(session, rstAbsence);
    // A threshold of zero or less means no occurrence alert.
    if (!context || context->plan->Alert_Occurrences() <= 0)
        return;

    const QString planType = context->plan->Plan_Type();
    const qint32 occurrences =
        CountOccurrences(session.server(), context->masterId, context->periodFrom, context->periodTo, planType).valueOr(0);
    // With a threshold of 3, an employee with 3 or more occurrences is warned.
    if (occurrences < context->plan->Alert_Occurrences())
        return;

    const QString name = fullName(*context->employee);
    context->module->RaiseOSPError(WarningOccurances, name, QString::number(occurrences), QString());
    promptService().MsgBox(name + QStringLiteral(" has had ") + QString::number(occurrences)
                               + QStringLiteral(" occurrence(s) for absence type '") + planType
                               + QLatin1Char('\'')
                               + (isRolling(*context->plan) ? QStringLiteral(" in the previous 12 months.")
                                                            : QStringLiteral(" in this absence period.")),
                           vbInformation, QStringLiteral("Absence Records"));
}

void CheckRemainingFullPayAlert(Session& session, const RecordsetPtr& rstAbsence)
{
    // No move back from past the end here, so such a recordset gives no context and no alert.
    const std::optional<AlertContext> context = alertContext(session, rstAbsence);
    // A threshold above 50 is taken as no full-pay alert.
    if (!context || context->plan->Alert_Remaining_Full_Days() > 50)
        return;

    // The latest absence of the type that shares a day with the period
    // carries the most recent running totals.
    Recordset& inPeriod = *context->clone;
    // Gives text such as "End_Date >= #date# AND Start_Date <= #date# AND Reason = 'Sick'",
    // matching absences of this reason that share a day with the period.
    if (!inPeriod.setFilter(QStringLiteral("End_Date >= ") + dateCriterion(context->periodFrom)
                            + QStringLiteral(" AND Start_Date <= ") + dateCriterion(context->periodTo)
                            + QStringLiteral(" AND Reason = ") + quotedCriterion(context->reason))
        || inPeriod.RecordCount() == 0)
        return;
    // The clone was sorted by start date in alertContext, so the last row is the latest-starting
    // match.
    inPeriod.MoveLast();
    const double remaining = inPeriod.value(QStringLiteral("Full_Pay_Entitlement")).toDouble()
                             - inPeriod.value(QStringLiteral("Total_Taken_At_FullPay")).toDouble();
    // Written negated so a NaN remainder also returns; an entitlement of 26 with 20 taken leaves
    // 6, which warns under a threshold of 10.
    if (!(remaining <= double(context->plan->Alert_Remaining_Full_Days())))
        return;

    const clsEmployeeExternalData& employee = *context->employee;
    const QString remainingText = Value(remaining).toString();
    context->module->RaiseOSPError(WarningFullPayDays, fullName(employee), remainingText, QString());
    promptService().MsgBox(QStringLiteral("Employee '") + employee.Forenames() + QStringLiteral(", ")
                               + employee.Surname() + QLatin1Char('\'') + QStringLiteral(" has ")
                               + remainingText + QLatin1Char(' ')
                               + (context->plan->Entitlement_Units() == OSPHours ? QStringLiteral("Hours")
                                                                                 : QStringLiteral("Days"))
                               + QStringLiteral(" remaining at full pay for absence type '")
                               + context->plan->Plan_Type() + QStringLiteral("'."),
                           vbInformation, QStringLiteral("Entitlement Remaining"));
}

} // namespace osp
