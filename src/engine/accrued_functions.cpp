/*
 * Answers, for one plan assignment and pay band, the entitlement accrued and the days taken up to
 * an accrual date. Both read the assignment row by its Ndx and find, through yearAt, the plan year
 * holding the date, then work on that year. The entitlement is scaled by days and rounded by the
 * plan, while the taken days are summed by the database. A failed read comes back as the error. A
 * missing assignment, year or band column, or an accrual date of 0, gives no value.
 */
#include "engine/accrued_functions.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "plans/cls_plan_template.h"
#include "plans/entitlement_rules.h"

#include <QString>

namespace osp {
namespace {

struct AssignmentYear {
    qint32 masterId = 0;
    qint32 planId = 0;
    QString planType;
    OADate yearStart;
    OADate yearEnd; // 0 = open
    // The breakdown record set is left on the matching row and callers read the year's columns
    // through its cursor, so it must not be moved.
    RecordsetPtr yearRow;
};

using FoundYear = Result<std::optional<AssignmentYear>>;

// The assignment and its plan year containing the date; none when either is
// missing; why not when the rows could not be read.
FoundYear yearAt(ClsServerExe& server, qint32 planNdx, OADate date)
{
    const Result<RecordsetPtr> planRead =
        server.fetch(QStringLiteral("SELECT Master_Id, Plan_Id, Plan_Type FROM DB_OSP_PLANS WHERE Ndx = ?"), {Value(int(planNdx))});
    if (!planRead)
        return planRead.error();
    const RecordsetPtr& plan = planRead.value();
    // No assignment with that Ndx means no year, not an error.
    if (plan->EOF_())
        return std::optional<AssignmentYear>();
    AssignmentYear found;
    found.masterId = plan->value(QStringLiteral("Master_Id")).toLong();
    found.planId = plan->value(QStringLiteral("Plan_Id")).toLong();
    found.planType = plan->value(QStringLiteral("Plan_Type")).toString();
    const Result<RecordsetPtr> yearsRead = server.fetch(
        QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Parent_Id = ? AND Start_Date <= ? "
                       "ORDER BY Start_Date DESC, Ndx DESC"),
        {Value(int(planNdx)), Value(date)});
    if (!yearsRead)
        return yearsRead.error();
    const RecordsetPtr& years = yearsRead.value();
    // Rows come newest start first, so the first row whose end is open or not before the date is
    // the latest year holding it.
    for (years->MoveFirst(); !years->EOF_(); years->MoveNext()) {
        const Value end = years->value(QStringLiteral("End_Date"));
        const OADate endDate = end.isEmptyOrNull() ? OADate() : end.toDate().dateOnly();
        // A closed year that ended before the date is skipped; an open year, with an end of 0,
        // holds any later date.
        if (endDate.day() > 0 && endDate < date)
            continue;
        found.yearStart = years->value(QStringLiteral("Start_Date")).toDate().dateOnly();
        found.yearEnd = endDate;
        found.yearRow = years;
        return std::optional<AssignmentYear>(found);
    }
    return std::optional<AssignmentYear>();
}

// The plan year of the assignment that holds the accrual date, on the logged-on server.
FoundYear yearHolding(ClsServerExe& server, OADate accruedTo, qint32 planNdx)
{
    // An accrual date of 0 finds no year without reading anything.
    if (accruedTo.day() <= 0)
        return std::optional<AssignmentYear>();
    return yearAt(server, planNdx, accruedTo.dateOnly());
}

// Pay bands 0 to 2 have an entitlement column. The no-pay band 3 has none, so
// GetAccruedEntitlement gives no value for it.
const char* entitlementColumn(qint32 band)
{
    switch (band) {
    case 0: return "Full_Entitlement";
    case 1: return "Reduced1_Entitlement";
    case 2: return "Reduced2_Entitlement";
    default: return nullptr;
    }
}

// The daily breakdown keeps a share for each band, no pay included; any other band gives no
// column.
const char* ratioColumn(qint32 band)
{
    switch (band) {
    case 0: return "Full_Pay_Ratio";
    case 1: return "Reduced_Pay1_Ratio";
    case 2: return "Reduced_Pay2_Ratio";
    case 3: return "No_Pay_Ratio";
    default: return nullptr;
    }
}

// What `compute` makes of the band's column in the plan year holding the
// accrual date; nothing when the band has no column or no year holds the date.
template <typename Compute>
Result<std::optional<double>> inYearHolding(ClsServerExe& server, OADate accruedTo, qint32 planNdx, const char* column,
                                            Compute&& compute)
{
    if (!column)
        return std::optional<double>();
    const FoundYear found = yearHolding(server, accruedTo, planNdx);
    if (!found)
        return found.error();
    if (!found.value())
        return std::optional<double>();
    return compute(*found.value(), QString::fromLatin1(column));
}

} // namespace

Result<std::optional<double>> GetAccruedEntitlement(ClsServerExe& server, OADate statusDate, OADate accruedTo, qint32 planNdx,
                                                    qint32 payBand)
{
    return inYearHolding(server, accruedTo, planNdx, entitlementColumn(payBand),
                         [&](const AssignmentYear& year, const QString& column) -> Result<std::optional<double>> {
                             const OADate to = accruedTo.dateOnly();
                             const double entitlement = year.yearRow->value(column).toDouble();
                             // Accrual starts at the later of the year's start and the status
                             // date.
                             OADate from = year.yearStart;
                             if (statusDate.dateOnly() > from)
                                 from = statusDate.dateOnly();
                             // Days count both ends, and are 0 when the start falls after the
                             // accrual date. For example, 91 days of a 26-day entitlement is
                             // 6.4777, which is kept as 6.48.
                             const long days = from > to ? 0 : (to - from) + 1;
                             double value = QString::number(double(days) * entitlement / 365.25, 'f', 2).toDouble();
                             clsPlanTemplate plan;
                             plan.setServer(&server);
                             // The leaver rounding is applied only when the plan loads; otherwise
                             // the two-decimal value is returned as it is.
                             if (plan.LoadPlanFromDB(year.planId))
                                 value = ApplyCalcRounding(value, plan.Leaver_Rounding());
                             return std::optional<double>(value);
                         });
}

Result<std::optional<double>> GetAccruedTaken(ClsServerExe& server, OADate accruedTo, qint32 planNdx, qint32 payBand)
{
    // Rows are chosen by employee and plan type from the year's start to the accrual date, not by
    // the assignment. The column name comes only from ratioColumn's fixed list.
    return inYearHolding(
        server, accruedTo, planNdx, ratioColumn(payBand),
        [&](const AssignmentYear& year, const QString& column) -> Result<std::optional<double>> {
            // The database adds the band's share of the days up: one row back, not one a day.
            const Result<RecordsetPtr> taken = server.fetch(
                QStringLiteral("SELECT SUM(%1) AS Taken FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND Plan_Type = ? "
                               "AND Start_Date >= ? AND Start_Date <= ?")
                    .arg(column),
                {Value(int(year.masterId)), Value(year.planType), Value(year.yearStart), Value(accruedTo.dateOnly())});
            if (!taken)
                return taken.error();
            // No row back counts as nothing taken.
            return std::optional<double>(taken.value()->EOF_() ? 0.0 : taken.value()->value(0).toDouble());
        });
}

} // namespace osp
