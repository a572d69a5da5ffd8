#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>
#include <optional>

namespace osp {

// One DB_OSP_ABSENCE row as the calculation reads it, beside DayRow: the
// fields it works with, typed, read once per run instead of being looked up by
// name on a cursor. Dates are date parts; a Null date is none.
struct AbsenceRow {
    Recordset::Bookmark bookmark = -1; // the row in the workspace's absences
    qint32 Ndx = 0;
    QString Reason;
    bool reasonIsNull = true;
    std::optional<OADate> Start_Date;
    std::optional<OADate> End_Date;
    bool startIsDate = false; // holds a date (or text that reads as one)
    bool endIsDate = false;
    QString startTime, endTime; // "hh:mm"; empty when Null
    bool Legacy_Record = false;
    qint16 Half_Day_Start = 0;
    qint16 Half_Day_End = 0;
    std::optional<OADate> OSP_Sick_Start_Date;
    bool Continuous_Period = false;
    bool Is_Long_Term_Sick = false;
    bool Exclude_From_Entitlement = false;
    bool Full_Pay = false;
    bool Unpaid = false;
    double Working_Days_Lost = 0.0;
    double Full_Pay_Entitlement = 0.0;
    double ReducedPay1_Entitlement = 0.0;
    double ReducedPay2_Entitlement = 0.0;
    double Taken_At_Full_Pay = 0.0;
    double Taken_At_ReducedPay1 = 0.0;
    double Taken_At_ReducedPay2 = 0.0;

    // The dates as the calculation uses them: day 0 when Null.
    OADate start() const { return Start_Date.value_or(OADate()); }
    OADate end() const { return End_Date.value_or(OADate()); }
    OADate sickStart() const { return OSP_Sick_Start_Date.value_or(OADate()); }
};

// The absence columns the calculation reads or writes, by position.
enum class AbsenceColumn : int {
    Ndx, Reason, Start_Date, End_Date, Start_Time, End_Time, Legacy_Record, Half_Day_Start, Half_Day_End,
    OSP_Sick_Start_Date, Continuous_Period, Is_Long_Term_Sick, Exclude_From_Entitlement, Full_Pay, Unpaid,
    Working_Days_Lost, Full_Pay_Entitlement, ReducedPay1_Entitlement, ReducedPay2_Entitlement, Taken_At_Full_Pay,
    Taken_At_ReducedPay1, Taken_At_ReducedPay2, Taken_At_No_Pay, Is_Projected, Service_Date,
    Length_Of_Service_Years, Length_Of_Service_Months, Plan_Name, Entitlement_Units, Absence_Cost_To_Date,
    Absence_Cost_Currency, Working_Days_Lost_In_Period, Full_Pay_Days_In_Period, ReducedPay1_Pay_Days_In_Period,
    ReducedPay2_Pay_Days_In_Period, No_Pay_Days_In_Period, Absence_Cost_In_Period, Count
};

} // namespace osp
