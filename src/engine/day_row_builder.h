#pragma once

#include "calendar/session_types.h"
#include "engine/day_allocation.h"
#include "engine/day_row.h"

#include <QString>
#include <functional>
#include <vector>

namespace osp {

enum eOSPHalfDaySetting : qint32 { IsNotHalfDay = 0, IsHalfDay = 1, System = 2 };

// The absence whose days are being built, with its half-day flags, which the
// building brings into line with the day rows.
struct DayAbsence {
    qint32 Master_Id = 0;
    qint32 Ndx = 0;
    QString Reason;
    OADate Start_Date;
    OADate End_Date;
    QString startTime;   // the absence's Start_Time as "HH:MM", "" when none
    QString endTime;
    bool legacyRecord = false;
    qint16 Half_Day_Start = 0;
    qint16 Half_Day_End = 0;
    bool isSavedAbsence = false; // the absence the caller saved (its explicit settings apply)
    bool singleDay() const { return Start_Date.day() == End_Date.day(); }
};

// The caller's explicit half-day settings for the saved absence.
struct HalfDaySettings {
    eOSPHalfDaySetting HalfDayStart = System;
    eOSPHalfDaySetting HalfDayEnd = System;
    OADate AbsenceStartDate;
    OADate AbsenceEndDate;
    QString AbsenceType;
    bool RebuildHalfDays = false;
};

// What building a day asks of the calendar and the host.
struct DayServices {
    std::function<bool(OADate)> isWorkingDay;
    // The day's hours as "hh:mm" text from sessions or day defaults; "" when none.
    std::function<QString(OADate day, const QString& start, const QString& end, AMorPM half)> dayHoursText;
    std::function<Currency(OADate)> hourlyRate;
};

// The half-day marks (Half_Day_Start, Half_Day_End) the absence has once its
// days are built from these rows: linking reads them before the days are built.
void settleHalfDayMarks(DayAbsence& absence, const std::vector<DayRow>& rows, const HalfDaySettings& settings);

// Builds or brings up to date the row of day `day` of the absence: working
// day, hours, half-day marks, pay bands and cost. Values set by hand survive.
void buildDayRow(DayRow& row, OADate day, DayAbsence& absence, const HalfDaySettings& settings,
                 double basicDailyHours, const DayServices& services, const AllocationRules& rules,
                 AllocationState& state);

// Basic daily hours of a contract: 0 without days per week, else rounded to 4 decimals.
double basicDailyHours(double basicHours, double daysPerWeek);

// "7:30" -> 7.5, "0:20" -> 0.3333 (4 decimals); "" -> 0. A "." reads as ":".
double TextToHours(const QString& text);

} // namespace osp
