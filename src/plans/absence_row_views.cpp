/*
 * Turns the visible rows of absence and daily-breakdown record sets into plain structs. Each field
 * is read by name through at(), which yields Null for a field the set lacks, and dates go through
 * dayOf(), which strips the time of day. Field positions are looked up by name before any row is
 * read, so the order of columns in the set does not matter.
 */
#include "plans/absence_row_views.h"


#include "data/recordset.h"

namespace osp {
namespace {

// A negative index is how a field missing from the set arrives here; it reads as Null instead of
// being passed to valueAt.
Value at(const Recordset& rs, int row, int field)
{
    return field < 0 ? Value::null() : rs.valueAt(row, field);
}

// Empty or Null gives a default OADate; anything else loses its time of day, so a value at 14:30
// on some day becomes that day.
OADate dayOf(const Value& v) { return v.isEmptyOrNull() ? OADate() : v.toDate().dateOnly(); }

} // namespace

AbsenceRowView absenceRowViewAt(const Recordset& absences, int row)
{
    // These eight positions are looked up again on every call, so absenceRowViews pays this lookup
    // once per row.
    const int ndx = absences.fieldIndex(QStringLiteral("Ndx"));
    const int reason = absences.fieldIndex(QStringLiteral("Reason"));
    const int start = absences.fieldIndex(QStringLiteral("Start_Date"));
    const int end = absences.fieldIndex(QStringLiteral("End_Date"));
    const int sickStart = absences.fieldIndex(QStringLiteral("OSP_Sick_Start_Date"));
    const int linked = absences.fieldIndex(QStringLiteral("Continuous_Period"));
    const int excluded = absences.fieldIndex(QStringLiteral("Exclude_From_Entitlement"));
    const int longTerm = absences.fieldIndex(QStringLiteral("Is_Long_Term_Sick"));
    AbsenceRowView view;
    view.Ndx = at(absences, row, ndx).toLong();
    view.Reason = at(absences, row, reason).stringOr(QString());
    view.Start_Date = dayOf(at(absences, row, start));
    view.End_Date = dayOf(at(absences, row, end));
    // A Null value stays an empty optional rather than a default date, which is how the struct
    // marks an absence that overlaps no period.
    const Value sick = at(absences, row, sickStart);
    if (!sick.isEmptyOrNull())
        view.OSP_Sick_Start_Date = dayOf(sick);
    view.Continuous_Period = at(absences, row, linked).flag();
    view.Exclude_From_Entitlement = at(absences, row, excluded).flag();
    view.Is_Long_Term_Sick = at(absences, row, longTerm).flag();
    return view;
}

std::vector<AbsenceRowView> absenceRowViews(const Recordset& absences)
{
    std::vector<AbsenceRowView> out;
    // Rows are read by visible position, the same position absenceRowViewAt takes, and
    // visibleRowCount is asked again on every pass of the loop.
    out.reserve(std::size_t(absences.visibleRowCount()));
    for (int row = 0; row < absences.visibleRowCount(); ++row)
        out.push_back(absenceRowViewAt(absences, row));
    return out;
}

std::vector<DailyRowView> dailyRowViews(const Recordset& dailyRows)
{
    // Unlike the absence view, these positions are found once for the whole set.
    const int absenceId = dailyRows.fieldIndex(QStringLiteral("Absence_Id"));
    const int start = dailyRows.fieldIndex(QStringLiteral("Start_Date"));
    const int working = dailyRows.fieldIndex(QStringLiteral("Working_Day"));
    const int half = dailyRows.fieldIndex(QStringLiteral("Half_Day"));
    const int reduce = dailyRows.fieldIndex(QStringLiteral("Reduce_Entitlement"));
    const int full = dailyRows.fieldIndex(QStringLiteral("Full_Pay_Ratio"));
    const int reduced1 = dailyRows.fieldIndex(QStringLiteral("Reduced_Pay1_Ratio"));
    const int reduced2 = dailyRows.fieldIndex(QStringLiteral("Reduced_Pay2_Ratio"));
    const int noPay = dailyRows.fieldIndex(QStringLiteral("No_Pay_Ratio"));
    const int cost = dailyRows.fieldIndex(QStringLiteral("Cost"));

    std::vector<DailyRowView> out;
    out.reserve(std::size_t(dailyRows.visibleRowCount()));
    for (int row = 0; row < dailyRows.visibleRowCount(); ++row) {
        DailyRowView view;
        view.Absence_Id = at(dailyRows, row, absenceId).toLong();
        view.Start_Date = dayOf(at(dailyRows, row, start));
        view.Working_Day = at(dailyRows, row, working).flag();
        view.Half_Day = at(dailyRows, row, half).flag();
        // A Null value is kept as no value, so a Null day stays distinct from one explicitly
        // marked not to reduce entitlement.
        const Value reduces = at(dailyRows, row, reduce);
        if (!reduces.isEmptyOrNull())
            view.Reduce_Entitlement = reduces.flag();
        // Each Null ratio reads as 0.0.
        view.Full_Pay_Ratio = at(dailyRows, row, full).doubleOr(0.0);
        view.Reduced_Pay1_Ratio = at(dailyRows, row, reduced1).doubleOr(0.0);
        view.Reduced_Pay2_Ratio = at(dailyRows, row, reduced2).doubleOr(0.0);
        view.No_Pay_Ratio = at(dailyRows, row, noPay).doubleOr(0.0);
        const Value money = at(dailyRows, row, cost);
        // A Null cost becomes a default Currency instead of going through toCurrency.
        view.Cost = money.isEmptyOrNull() ? Currency() : money.toCurrency();
        out.push_back(std::move(view));
    }
    return out;
}

} // namespace osp
