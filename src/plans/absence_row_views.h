#pragma once

#include "util/currency.h"
#include "util/oadate.h"

#include <QString>
#include <optional>
#include <vector>

namespace osp {

class Recordset;

// The fields of a DB_OSP_ABSENCE row that period totals read. Flags follow the
// table rule: any non-zero value is set, Null is not.
struct AbsenceRowView {
    qint32 Ndx = 0;
    QString Reason;
    OADate Start_Date;
    OADate End_Date;
    // Null: the absence overlaps no period.
    std::optional<OADate> OSP_Sick_Start_Date;
    bool Continuous_Period = false;
    bool Exclude_From_Entitlement = false;
    bool Is_Long_Term_Sick = false;
};

// The fields of a DB_OSP_DAILY_BREAKDOWN row that period totals read.
struct DailyRowView {
    qint32 Absence_Id = 0;
    OADate Start_Date;
    bool Working_Day = false;
    bool Half_Day = false;
    // Null is kept apart: such a day never counts as having used entitlement.
    std::optional<bool> Reduce_Entitlement;
    double Full_Pay_Ratio = 0.0;
    double Reduced_Pay1_Ratio = 0.0;
    double Reduced_Pay2_Ratio = 0.0;
    double No_Pay_Ratio = 0.0;
    Currency Cost;
};

// The visible rows of a record set holding at least the fields above (missing
// fields read as Null). Dates lose any time of day.
std::vector<AbsenceRowView> absenceRowViews(const Recordset& absences);
// The view of one visible row.
AbsenceRowView absenceRowViewAt(const Recordset& absences, int visibleRow);
std::vector<DailyRowView> dailyRowViews(const Recordset& dailyRows);

} // namespace osp
