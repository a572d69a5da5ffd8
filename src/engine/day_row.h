#pragma once

#include "util/currency.h"
#include "util/oadate.h"

#include <QString>
#include <optional>

namespace osp {

// One DB_OSP_DAILY_BREAKDOWN row as the engine works on it. Flags that the
// database may hold as Null are optional: Null and 0 differ for the
// hand-override columns (an existing row with a Null override keeps its value).
struct DayRow {
    qint32 Ndx = 0;          // 0 until written
    bool isNew = true;       // not yet in the database when the calculation started
    qint64 sourceBookmark = -1; // where the row came from in the loaded rows; -1 when new
    qint32 Master_Id = 0;
    qint32 Absence_Id = 0;   // the absence's Ndx (0 while the absence itself is new)
    OADate Start_Date;       // the day
    qint16 Day_Of_Week = 0;  // 1 = Sunday ... 7 = Saturday
    QString Plan_Type;
    std::optional<qint16> Working_Day;
    std::optional<qint16> WorkingDay_Overriden;
    double Hours = 0.0;
    std::optional<qint16> Hours_Overriden;
    qint16 Half_Day = 0;
    QString AM_PM_Marker;    // "AM", "PM" or ""
    std::optional<qint16> Waiting_Day;
    std::optional<qint16> WaitingDay_Overriden;
    std::optional<qint16> Excluded_Day;
    std::optional<qint16> ExcludedDay_Overriden;
    qint16 OSP_Pay_Type = 0; // 0 full, 1 reduced 1, 2 reduced 2, 3 no pay, 4 not a working day
    double Full_Pay_Ratio = 0.0;
    double Reduced_Pay1_Ratio = 0.0;
    double Reduced_Pay2_Ratio = 0.0;
    double No_Pay_Ratio = 0.0;
    std::optional<qint16> Reduce_Entitlement;
    Currency Cost;
    std::optional<qint16> Cost_Overriden;

    static bool set(const std::optional<qint16>& flag) { return flag.has_value() && *flag != 0; }
    friend bool operator==(const DayRow&, const DayRow&) = default;
};

} // namespace osp
