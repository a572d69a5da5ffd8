/*
 * Builds the accrued-entitlement report in memory, together with the leaver accrual date it relies
 * on. GetAccruedRst reads the plan assignments and yearly breakdown rows live at the report date
 * and keeps one plan year per employee and plan type. For each assignment it loads the plan,
 * rebuilds the year's whole entitlements through clsOSPFixedYear, counts what was taken from the
 * year's start through GetTakenInPeriod and writes one pro-rata row. GetAccruedDate decides where
 * accrual stops for a leaver under a fixed-year plan's weekday rounding rules.
 */
#include "engine/accrued_entitlement.h"

#include "calendar/day_type.h"
#include "data/cls_server_exe.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "engine/recalculate_absence_data.h"
#include "plans/taken_in_period.h"
#include "host/session.h"
#include "plans/cls_osp_fixed_year.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_rules.h"

#include <QHash>
#include <QSet>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

OADate lastDayOfMonth(OADate date) { return DateSerial(date.year(), date.month() + 1, 1).addDays(-1); }

// The report's columns are five keys and dates, then thirteen amounts stored as singles.
// GetAccruedRst and EmptyAccruedRst both start from here, so an empty report has the same shape as
// a full one.
RecordsetPtr emptyRows()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(F("Master_Id"), ValueType::Long);
    rs->appendField(F("Parent_Id"), ValueType::Long);
    rs->appendField(F("Plan_Type"), ValueType::String);
    rs->appendField(F("Start_Date"), ValueType::Date);
    rs->appendField(F("End_Date"), ValueType::Date);
    for (const char* name : {"Brought_Forward_Amount", "Full_Adjusted", "Full_Entitlement", "Total_Full_Entitlement",
                             "Reduced1_Entitlement", "Reduced2_Entitlement", "Full_Taken", "Reduced1_Taken",
                             "Reduced2_Taken", "NoPay_Taken", "Reduced1_Remaining", "Reduced2_Remaining",
                             "Full_Remaining"})
        rs->appendField(F(name), ValueType::Single);
    return rs;
}

// Accrued share of a whole-year entitlement: days of 365.25, kept to two
// decimals as a single, then rounded by the plan's leaver rule.
float accrued(long days, double entitlement, qint32 rounding)
{
    // Example: 100 days of a 20-day entitlement is 5.4757, which the text round trip fixes at 5.48
    // before the leaver rounding is applied.
    double value = QString::number(double(days) * entitlement / 365.25, 'f', 2).toFloat();
    return float(ApplyCalcRounding(value, rounding));
}

// The parts of a yearly breakdown row the report needs; an empty end becomes a default OADate,
// standing for an open year.
struct YearRow {
    OADate start, end;
    float broughtForward = 0, adjusted = 0;
};

} // namespace

OADate GetAccruedDate(Session& session, const std::shared_ptr<clsPlanTemplate>& PlanTemplate, const EmployeeDataPtr& EmpData)
{
    if (!EmpData)
        return OADate();
    OADate d = EmpData->LeaveDate().dateOnly();
    // A day serial of 0 means there is no leave date, so accrual runs to the host's point-in-time
    // date.
    if (d.day() == 0) {
        d = session.host().GetPointInTime()->PointDate().dateOnly();
    }
    if (!PlanTemplate)
        return d;
    const qint32 rule = PlanTemplate->Pro_Rata_Rounding_Type_Leaver();
    // Only the weekday rules of a fixed-year plan move the date. None, the Nth-of-the-month rules
    // (100 and up) and rolling years all keep it unchanged.
    if (rule == OSPLeaverRoundingNone || rule >= 100 || PlanTemplate->Year_Type_Flag() != FixedYear)
        return d;
    const OADate monthEnd = lastDayOfMonth(d);
    const OADate monthStart = DateSerial(d.year(), d.month(), 1);
    bool passedLastFriday = false;
    // Walks back from the month's last day, so the first day that qualifies is the last such day
    // in the month.
    for (OADate x = monthEnd; x.day() >= monthStart.day(); x = x.addDays(-1)) {
        const bool friday = x.toQDate().dayOfWeek() == Qt::Friday;
        // Stays true once the walk has reached the last Friday, so the third rule only accepts
        // working days on or before that Friday.
        passedLastFriday = passedLastFriday || friday;
        bool qualifies = false;
        switch (rule) {
        case OSPLeaverRoundingLastWorkingDay:
            qualifies = GetDayType(session, *EmpData, x, false, OADate());
            break;
        case OSPLeaverRoundingLastFriday:
            qualifies = friday;
            break;
        case OSPLeaverRoundingLastWorkingDayBeforeLastFriday:
            qualifies = passedLastFriday && GetDayType(session, *EmpData, x, false, OADate());
            break;
        default:
            return d;
        }
        // A leaver who has not got past the qualifying day accrues to the end of the previous
        // month; otherwise they accrue to the end of this one. With the last Friday on the 27th,
        // leaving on the 20th or 27th gives last month's end, and leaving on the 28th gives this
        // month's end.
        if (qualifies)
            return x.day() >= d.day() ? monthStart.addDays(-1) : monthEnd;
    }
    // No day in the month qualified, so the leave date stands.
    return d;
}

RecordsetPtr GetAccruedRst(Session& session, OADate ReportDate, const QString& PlanType, const QString& ListOfMasterIds)
{
    RecordsetPtr result = emptyRows();
    ClsServerExe* server = &session.server();
    if (ReportDate.day() == 0)
        return result;
    std::optional<QSet<qint32>> only;
    // A blank list means every employee; a list that does not parse gives the empty report.
    if (!ListOfMasterIds.trimmed().isEmpty()) {
        const std::optional<QList<qint32>> ids = ParseEmployeeIdList(ListOfMasterIds);
        if (!ids)
            return result;
        only = QSet<qint32>(ids->begin(), ids->end());
    }
    const OADate report = ReportDate.dateOnly();
    QString sql = QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Start_Date <= ? AND (End_Date IS NULL OR End_Date >= ?)");
    QList<Value> params{Value(report), Value(report)};
    if (!PlanType.isEmpty()) {
        sql += QStringLiteral(" AND Plan_Type = ?");
        params << Value(PlanType);
    }
    // A failed read gives the empty result, as no plan year at the date does.
    const RecordsetPtr assignments = server->fetch(sql + QStringLiteral(" ORDER BY Master_Id, Ndx"), params).valueOr(nullptr);
    const RecordsetPtr years =
        server->fetch(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Start_Date <= ? "
                                     "AND (End_Date IS NULL OR End_Date >= ?) ORDER BY Master_Id, Ndx"),
                      {Value(report), Value(report)})
            .valueOr(nullptr);
    if (!assignments || !years || years->EOF_())
        return result;

    // The first plan year at the date per employee and type.
    QHash<QPair<qint32, QString>, YearRow> yearOf;
    // Rows come ordered by Master_Id and Ndx, so the year kept for each employee and type is the
    // one with the lowest Ndx among those live at the date.
    for (years->MoveFirst(); !years->EOF_(); years->MoveNext()) {
        const auto key = qMakePair(qint32(years->value(F("Master_Id")).toLong()), years->value(F("Plan_Type")).toString());
        if (yearOf.contains(key))
            continue;
        const Value end = years->value(F("End_Date"));
        yearOf.insert(key, {years->value(F("Start_Date")).toDate().dateOnly(),
                            end.isEmptyOrNull() ? OADate() : end.toDate().dateOnly(),
                            float(years->value(F("Brought_Forward_Amount")).toDouble()),
                            float(years->value(F("Full_Adjusted")).toDouble())});
    }

    PlanCache plans(session.server());
    for (assignments->MoveFirst(); !assignments->EOF_(); assignments->MoveNext()) {
        const qint32 masterId = assignments->value(F("Master_Id")).toLong();
        if (only && !only->contains(masterId))
            continue;
        const QString type = assignments->value(F("Plan_Type")).toString();
        // The year is matched by employee and plan type, not by the assignment's Ndx.
        const auto found = yearOf.constFind(qMakePair(masterId, type));
        if (found == yearOf.constEnd())
            continue;
        const YearRow& row = found.value();
        const PlanTemplatePtr plan = plans.byId(assignments->value(F("Plan_Id")).toLong());
        if (!plan)
            continue;
        HostAnswers host(session.host(), masterId);
        const EmployeeDataPtr employee = host.employee(report);

        clsOSPFixedYear year;
        year.setSession(&session);
        year.setMaster_Id(masterId);
        year.setParent_Id(assignments->value(F("Ndx")).toLong());
        year.setPlan_Type(type);
        year.setStart_Date(row.start);
        year.setEnd_Date(row.end);
        year.setBrought_Forward_Amount(row.broughtForward);
        year.setFull_Adjusted(row.adjusted);
        // Fills in the year's whole entitlements from the plan, which the day count then scales
        // down.
        year.GetEntitlements(*plan);
        const std::shared_ptr<clsTakenDuringPeriod> taken =
            GetTakenInPeriod(*server, masterId, *plan, row.start, report, true, false);

        OADate accrualEnd = report;
        const OADate leaverDate = GetAccruedDate(session, plan, employee);
        // When the leaver date falls after a closed year's end, accrual stops on the day before
        // that end instead of at the report date.
        if (leaverDate.day() > 0 && row.end.day() > 0 && leaverDate.day() > row.end.day())
            accrualEnd = row.end.addDays(-1);
        // Days count both ends, so a year starting on the report date accrues one day.
        const long days = DateDiff(DateInterval::Day, row.start, accrualEnd) + 1;
        const qint32 rounding = plan->Leaver_Rounding();
        const float full = accrued(days, year.Full_Entitlement(), rounding);
        const float reduced1 = accrued(days, year.Reduced1_Entitlement(), rounding);
        const float reduced2 = accrued(days, year.Reduced2_Entitlement(), rounding);
        // Brought forward and adjusted amounts are added only to the full band, at face value and
        // not scaled by days.
        const float totalFull = full + row.adjusted + row.broughtForward;

        result->AddNew();
        result->setValue(F("Master_Id"), Value(int(masterId)));
        result->setValue(F("Parent_Id"), Value(int(year.Parent_Id())));
        result->setValue(F("Plan_Type"), Value(type));
        result->setValue(F("Start_Date"), Value(row.start));
        // End_Date holds the day accrual stopped, not the plan year's end.
        result->setValue(F("End_Date"), Value(accrualEnd));
        result->setValue(F("Brought_Forward_Amount"), Value::single(row.broughtForward));
        result->setValue(F("Full_Adjusted"), Value::single(row.adjusted));
        result->setValue(F("Full_Entitlement"), Value::single(full));
        result->setValue(F("Reduced1_Entitlement"), Value::single(reduced1));
        result->setValue(F("Reduced2_Entitlement"), Value::single(reduced2));
        result->setValue(F("Total_Full_Entitlement"), Value::single(totalFull));
        result->setValue(F("Full_Taken"), Value::single(float(taken->lCountDaysFullPay())));
        result->setValue(F("Reduced1_Taken"), Value::single(float(taken->lCountDaysReducedPay1())));
        result->setValue(F("Reduced2_Taken"), Value::single(float(taken->lCountDaysReducedPay2())));
        result->setValue(F("NoPay_Taken"), Value::single(float(taken->lCountDaysNoPay())));
        // Full remaining is counted from the total that includes brought forward and adjustments.
        // The reduced bands count only from their accrued share, and no-pay days have no remaining
        // column.
        result->setValue(F("Full_Remaining"), Value::single(totalFull - float(taken->lCountDaysFullPay())));
        result->setValue(F("Reduced1_Remaining"), Value::single(reduced1 - float(taken->lCountDaysReducedPay1())));
        result->setValue(F("Reduced2_Remaining"), Value::single(reduced2 - float(taken->lCountDaysReducedPay2())));
        result->Update();
    }
    // Leaves the cursor on the first row for callers that read straight away.
    if (result->RecordCount() > 0)
        result->MoveFirst();
    return result;
}

RecordsetPtr EmptyAccruedRst() { return emptyRows(); }

} // namespace osp
