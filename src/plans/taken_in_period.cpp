/*
 * Works out how much of a plan's absence type an employee took between two dates. GetTakenInPeriod
 * reads candidate absences and their daily-breakdown rows with SQL filters shaped by the period.
 * It then passes the rows to computeTakenInPeriod, which makes the exact selection in memory,
 * counts occurrences and sums pay ratios, working days and cost. countsWholeAbsences is the one
 * switch both paths share, so the SQL filters and the in-memory tests pick the same mode.
 */
#include "plans/taken_in_period.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "plans/cls_plan_template.h"

#include <QSet>
#include <algorithm>

namespace osp {
namespace {

// Two decimals, as the number formatted with two decimals reads back.
double roundTo2DP(double value) { return roundTo(value, 2, Rounding::HalfAwayFromZero); }

// Whole absences starting in the period, or days inside it.
bool countsWholeAbsences(const TakenPlanFacts& plan, bool absoluteRange) { return plan.fixedYear && !absoluteRange; }

bool absenceSelected(const AbsenceRowView& absence, const TakenPlanFacts& plan, OADate from, OADate to,
                     bool absoluteRange)
{
    // Excluded absences and absences of other reasons are dropped first, whatever their dates.
    if (absence.Exclude_From_Entitlement || absence.Reason != plan.Plan_Type)
        return false;
    // Only the start date decides here, so an absence that begins on the last day of the period
    // counts with all of its days, including those after to.
    if (countsWholeAbsences(plan, absoluteRange))
        return absence.Start_Date >= from && absence.Start_Date <= to;
    // The overlap test uses the sickness start, not Start_Date, and an absence without
    // OSP_Sick_Start_Date is never selected. For a period of 1 to 31 Jan, a sickness starting 20
    // Dec and ending 3 Jan is selected.
    return absence.OSP_Sick_Start_Date && *absence.OSP_Sick_Start_Date <= to && absence.End_Date >= from;
}

// Unrounded totals. Rounding happens once in computeTakenInPeriod after summing, so per-day ratios
// keep their precision.
struct DaySums {
    double fullPay = 0.0;
    double reducedPay1 = 0.0;
    double reducedPay2 = 0.0;
    double noPay = 0.0;
    double workingDaysLost = 0.0;
    Currency cost;
};

DaySums sumDays(const std::vector<DailyRowView>& dailyRows, const QSet<qint32>& absenceIds, bool wholeAbsences,
                OADate from, OADate to, bool entitlementDaysOnly)
{
    DaySums sums;
    // With no ids there is nothing to match, so the daily rows are not scanned.
    if (absenceIds.isEmpty())
        return sums;
    for (const DailyRowView& day : dailyRows) {
        if (!absenceIds.contains(day.Absence_Id))
            continue;
        // A missing Reduce_Entitlement reads as false, so such a day is left out whenever only
        // entitlement days count.
        if (entitlementDaysOnly && !day.Reduce_Entitlement.value_or(false))
            continue;
        // In whole-absence mode every day of a selected absence counts, even a day outside [from,
        // to].
        if (!wholeAbsences && (day.Start_Date < from || day.Start_Date > to))
            continue;
        sums.cost += day.Cost;
        sums.fullPay += day.Full_Pay_Ratio;
        sums.reducedPay1 += day.Reduced_Pay1_Ratio;
        sums.reducedPay2 += day.Reduced_Pay2_Ratio;
        sums.noPay += day.No_Pay_Ratio;
        // A non-working day has already added its ratios and cost above; it adds nothing to days
        // lost.
        if (day.Working_Day)
            sums.workingDaysLost += day.Half_Day ? 0.5 : 1.0;
    }
    return sums;
}

} // namespace

TakenPlanFacts TakenPlanFacts::of(const clsPlanTemplate& plan)
{
    TakenPlanFacts facts;
    facts.Plan_Type = plan.Plan_Type();
    facts.fixedYear = plan.Year_Type_Flag() == FixedYear;
    return facts;
}

clsTakenDuringPeriod computeTakenInPeriod(const std::vector<AbsenceRowView>& absences,
                                          const std::vector<DailyRowView>& dailyRows, const TakenPlanFacts& plan,
                                          OADate fromDate, OADate toDate, bool absoluteRange, bool allDays)
{
    // Both bounds are compared as dates and are inclusive.
    const OADate from = fromDate.dateOnly();
    const OADate to = toDate.dateOnly();
    const bool wholeAbsences = countsWholeAbsences(plan, absoluteRange);

    std::vector<const AbsenceRowView*> selected;
    for (const AbsenceRowView& absence : absences) {
        if (absenceSelected(absence, plan, from, to, absoluteRange))
            selected.push_back(&absence);
    }
    // The earliest absence opens the count; after it every absence not linked
    // to the one before is a new occurrence.
    std::stable_sort(selected.begin(), selected.end(), [](const AbsenceRowView* a, const AbsenceRowView* b) {
        // Absences with the same start date are ordered by Ndx, so the choice of which one opens
        // the count does not depend on read order.
        return a->Start_Date != b->Start_Date ? a->Start_Date < b->Start_Date : a->Ndx < b->Ndx;
    });

    clsTakenDuringPeriod taken;
    qint32 occurrences = 0;
    QSet<qint32> ids;
    QSet<qint32> longTermIds;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        // The first absence always counts, even when flagged Continuous_Period. For example, flags
        // false, true, false give 2 occurrences.
        if (i == 0 || !selected[i]->Continuous_Period)
            ++occurrences;
        ids.insert(selected[i]->Ndx);
        // longTermIds is a subset of ids, so the long-term sums draw on the same selected
        // absences.
        if (selected[i]->Is_Long_Term_Sick)
            longTermIds.insert(selected[i]->Ndx);
    }
    taken.setOccurances(occurrences);

    // Passing !allDays limits the main sums to days that reduced entitlement.
    const DaySums days = sumDays(dailyRows, ids, wholeAbsences, from, to, !allDays);
    taken.setcurAbsence_Cost_To_Date(days.cost);
    taken.setlCountDaysFullPay(roundTo2DP(days.fullPay));
    taken.setlCountDaysReducedPay1(roundTo2DP(days.reducedPay1));
    taken.setlCountDaysReducedPay2(roundTo2DP(days.reducedPay2));
    taken.setlCountDaysNoPay(roundTo2DP(days.noPay));
    // Days lost are not rounded because they are already sums of 0.5 and 1.
    taken.setWorking_Days_Lost_In_Period(days.workingDaysLost);

    // Long-term sickness counts every day, whether or not it used entitlement.
    const DaySums longTerm = sumDays(dailyRows, longTermIds, wholeAbsences, from, to, false);
    taken.setLongTermFullPay(roundTo2DP(longTerm.fullPay));
    taken.setLongTermReducedPay1(roundTo2DP(longTerm.reducedPay1));
    taken.setLongTermReducedPay2(roundTo2DP(longTerm.reducedPay2));
    taken.setLongTermNoPay(roundTo2DP(longTerm.noPay));
    taken.setLongTermWorkingDaysLostInPeriod(longTerm.workingDaysLost);
    return taken;
}

std::shared_ptr<clsTakenDuringPeriod> GetTakenInPeriod(ClsServerExe& db, qint32 MasterId, const clsPlanTemplate& plan,
                                                       OADate fromDate, OADate toDate, bool absoluteRange, bool allDays)
{
    // Built before the try block so that every early return and the catch hand back the same
    // zero-filled object.
    auto empty = std::make_shared<clsTakenDuringPeriod>();
    try {
        ClsServerExe* server = &db;
        const TakenPlanFacts facts = TakenPlanFacts::of(plan);
        const OADate from = fromDate.dateOnly();
        const OADate to = toDate.dateOnly();
        const bool wholeAbsences = countsWholeAbsences(facts, absoluteRange);

        // The absences the period can select; the exact choice is made in memory.
        const QString absenceWhere = QStringLiteral("Master_Id = ? AND Reason = ? AND ")
            + (wholeAbsences ? QStringLiteral("Start_Date >= ? AND Start_Date <= ?")
                             : QStringLiteral("OSP_Sick_Start_Date <= ? AND End_Date >= ?"));
        // Parameters follow the placeholder order. In the overlap case to is bound before from,
        // because the SQL reads OSP_Sick_Start_Date <= ? and then End_Date >= ?.
        const QList<Value> absenceParams = wholeAbsences
            ? QList<Value>{Value(int(MasterId)), Value(facts.Plan_Type), Value(from), Value(to)}
            : QList<Value>{Value(int(MasterId)), Value(facts.Plan_Type), Value(to), Value(from)};

        const Result<RecordsetPtr> readAbsences = server->fetch(
            QStringLiteral("SELECT Ndx, Reason, Start_Date, End_Date, OSP_Sick_Start_Date, Continuous_Period, "
                           "Exclude_From_Entitlement, Is_Long_Term_Sick FROM DB_OSP_ABSENCE WHERE ")
                + absenceWhere,
            absenceParams);
        // Nothing read answers as nothing taken, as the host has always been answered.
        if (!readAbsences || readAbsences.value()->RecordCount() == 0)
            return empty;
        const RecordsetPtr& absences = readAbsences.value();

        // The daily rows are chosen through the same absence filter, used as a subquery, so
        // absenceParams are bound again in the same order.
        QString dailySql = QStringLiteral(
                               "SELECT Absence_Id, Start_Date, Working_Day, Half_Day, Reduce_Entitlement, "
                               "Full_Pay_Ratio, Reduced_Pay1_Ratio, Reduced_Pay2_Ratio, No_Pay_Ratio, Cost "
                               "FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id IN (SELECT Ndx FROM DB_OSP_ABSENCE WHERE ")
            + absenceWhere + QStringLiteral(")");
        QList<Value> dailyParams = absenceParams;
        // In day-counting mode the rows are also cut to the period in SQL. These two placeholders
        // come last, so they are appended after the absence parameters. sumDays repeats the same
        // check in memory.
        if (!wholeAbsences) {
            dailySql += QStringLiteral(" AND Start_Date >= ? AND Start_Date <= ?");
            dailyParams << Value(from) << Value(to);
        }
        const Result<RecordsetPtr> readDaily = server->fetch(dailySql, dailyParams);
        // A failed daily read answers zero, even though absences were found.
        if (!readDaily)
            return empty;
        const RecordsetPtr& dailyRows = readDaily.value();

        return std::make_shared<clsTakenDuringPeriod>(computeTakenInPeriod(absenceRowViews(*absences),
                                                                           dailyRowViews(*dailyRows), facts, from, to,
                                                                           absoluteRange, allDays));
    } catch (...) {
        return empty;
    }
}

} // namespace osp
