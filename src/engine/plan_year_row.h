#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

// One DB_OSP_YEARLY_BREAKDOWN row as the calculation reads it, beside
// AbsenceRow: the fields it works with, typed, read once per load instead of
// being looked up by name on a cursor. Dates are date parts (day 0 when Null);
// the amounts are the single columns as doubles, the way the calculation reads them.
struct PlanYearRow {
    Recordset::Bookmark bookmark = -1; // the row in the workspace's plan years
    qint32 Ndx = 0;
    qint32 Parent_Id = 0; // the plan assignment's Ndx
    QString Plan_Type;
    OADate Start_Date;
    OADate End_Date;
    double Full_Entitlement = 0.0;
    double Reduced1_Entitlement = 0.0;
    double Reduced2_Entitlement = 0.0;
    double Full_Taken = 0.0;
    double Reduced1_Taken = 0.0;
    double Reduced2_Taken = 0.0;
    double NoPay_Taken = 0.0;
    double Full_Adjusted = 0.0;
    double Brought_Forward_Amount = 0.0;
    // Worked out by the database: as read, not as changed since.
    double Full_Remaining = 0.0;

    // The year holds the day (both ends included).
    bool contains(OADate date) const { return Start_Date.day() <= date.day() && date.day() <= End_Date.day(); }
};

// The plan-year columns the calculation reads or writes, by position.
enum class PlanYearColumn : int {
    Ndx, Master_Id, Parent_Id, Plan_Type, Start_Date, End_Date, Reason, Full_Entitlement, Reduced1_Entitlement,
    Reduced2_Entitlement, Full_Taken, Reduced1_Taken, Reduced2_Taken, NoPay_Taken, Full_Adjusted,
    Brought_Forward_Amount, Full_Remaining, Count
};

} // namespace osp
