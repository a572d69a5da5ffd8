/*
 * Copies one typed daily row into the plain DailyRowView read by the taken-in-period totals,
 * tagged with the key of the absence it belongs to.
 */
#include "engine/day_row_view.h"

namespace osp {

DailyRowView dailyRowViewOf(const DayRow& row, qint32 absenceId)
{
    DailyRowView view;
    view.Absence_Id = absenceId;
    view.Start_Date = row.Start_Date;
    view.Working_Day = DayRow::set(row.Working_Day);
    view.Half_Day = row.Half_Day != 0;
    // An unset Reduce_Entitlement leaves the view's default value rather than becoming false.
    if (row.Reduce_Entitlement)
        view.Reduce_Entitlement = *row.Reduce_Entitlement != 0;
    view.Full_Pay_Ratio = row.Full_Pay_Ratio;
    view.Reduced_Pay1_Ratio = row.Reduced_Pay1_Ratio;
    view.Reduced_Pay2_Ratio = row.Reduced_Pay2_Ratio;
    view.No_Pay_Ratio = row.No_Pay_Ratio;
    view.Cost = row.Cost;
    return view;
}

} // namespace osp
