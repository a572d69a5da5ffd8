#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

// How a plan's year runs.
enum eOSPYear_Type_Flag : qint32 {
    FixedYear = 0,
    RollingYear = 1,
};

// Whether each employee's fixed year starts on the anniversary of his service date.
enum eOSPFixed_Year_By_Service_Date : qint32 {
    eNo = 0,
    eYes = 1,
};

// What a continuous absence over the fixed year end is paid from.
enum eOSPFixed_Year_Overlap_Behaviour : qint32 {
    OldYear = 0,
    NewYear = 1,
};

// The point at which length of service is measured when a band is chosen.
enum eOSPService_Calc_Type : qint32 {
    OSPStartdate = 0,
    EndofFixedOSPyear = 1,
};

// Which employee date starts length of service.
enum eOSPServiceDateUsed : qint32 {
    ePermanentStartDate = 0,
    eStatusStartDate = 1,
};

// The unit of band values and of every entitlement and taken figure.
enum eOSPEntitlement_Units : qint32 {
    OSPDays = 0,
    OSPHours = 1,
};

// Published for hosts; no plan property uses it.
enum eOSPReturn_To_Work_Exclusion_Units : qint32 {
    Exclusion_Weeks = 0,
    Exclusion_Days = 1,
    Exclusion_Hours = 2,
};

// Rounding of pro-rated entitlements (see ApplyCalcRounding).
enum eCalcRoundingType : qint32 {
    CalcRoundUpToHalfDay = 0,
    CalcRoundToNearestHalfDay = 1,
    CalcRoundDownToWholeDay = 2,
    CalcRoundUpToWholeDay = 3,
    CalcRoundTo2DP = 4,
    CalcRoundToNearestWholeDay = 5,
    CalcRoundToNearestWholeUnlessPoint5 = 6,
};

// Cut-off deciding whether a starter's first month counts as a whole month.
// 101 to 131 name a day of the month (value minus 100).
enum eOSPRoundingType : qint32 {
    OSPRoundingNone = 0,
    OSPRoundingFirstWorkingDay = 1,
    OSPRoundingFirstMonday = 2,
    OSPRoundingFirstWorkingDayAfterFirstMonday = 3,
    OSPRounding1st = 101,
    OSPRounding2nd = 102,
    OSPRounding3rd = 103,
    OSPRounding4th = 104,
    OSPRounding5th = 105,
    OSPRounding6th = 106,
    OSPRounding7th = 107,
    OSPRounding8th = 108,
    OSPRounding9th = 109,
    OSPRounding10th = 110,
    OSPRounding11th = 111,
    OSPRounding12th = 112,
    OSPRounding13th = 113,
    OSPRounding14th = 114,
    OSPRounding15th = 115,
    OSPRounding16th = 116,
    OSPRounding17th = 117,
    OSPRounding18th = 118,
    OSPRounding19th = 119,
    OSPRounding20th = 120,
    OSPRounding21st = 121,
    OSPRounding22nd = 122,
    OSPRounding23rd = 123,
    OSPRounding24th = 124,
    OSPRounding25th = 125,
    OSPRounding26th = 126,
    OSPRounding27th = 127,
    OSPRounding28th = 128,
    OSPRounding29th = 129,
    OSPRounding30th = 130,
    OSPRounding31st = 131,
};

// Cut-off deciding whether a leaver's last month counts as a whole month.
enum eOSPLeaverRoundingType : qint32 {
    OSPLeaverRoundingNone = 0,
    OSPLeaverRoundingLastWorkingDay = 1,
    OSPLeaverRoundingLastFriday = 2,
    OSPLeaverRoundingLastWorkingDayBeforeLastFriday = 3,
    OSPLeaverRounding1st = 101,
    OSPLeaverRounding2nd = 102,
    OSPLeaverRounding3rd = 103,
    OSPLeaverRounding4th = 104,
    OSPLeaverRounding5th = 105,
    OSPLeaverRounding6th = 106,
    OSPLeaverRounding7th = 107,
    OSPLeaverRounding8th = 108,
    OSPLeaverRounding9th = 109,
    OSPLeaverRounding10th = 110,
    OSPLeaverRounding11th = 111,
    OSPLeaverRounding12th = 112,
    OSPLeaverRounding13th = 113,
    OSPLeaverRounding14th = 114,
    OSPLeaverRounding15th = 115,
    OSPLeaverRounding16th = 116,
    OSPLeaverRounding17th = 117,
    OSPLeaverRounding18th = 118,
    OSPLeaverRounding19th = 119,
    OSPLeaverRounding20th = 120,
    OSPLeaverRounding21st = 121,
    OSPLeaverRounding22nd = 122,
    OSPLeaverRounding23rd = 123,
    OSPLeaverRounding24th = 124,
    OSPLeaverRounding25th = 125,
    OSPLeaverRounding26th = 126,
    OSPLeaverRounding27th = 127,
    OSPLeaverRounding28th = 128,
    OSPLeaverRounding29th = 129,
    OSPLeaverRounding30th = 130,
    OSPLeaverRounding31st = 131,
};

// Result of OSPModule::AssignPlan.
enum CreateAbsencePlanReturn : qint32 {
    CreateAbsencePlanSuccess = -1,
    CreateAbsencePlanFailureUnknown = 0,
    CreateAbsencePlanFailureOverlap = 1,
};

// Captions the plan set-up screen shows for the values; "" for a value that has none.
QString RoundingTypeCaption(qint32 value);       // eOSPRoundingType
QString LeaverRoundingTypeCaption(qint32 value); // eOSPLeaverRoundingType
QString OverlapBehaviourCaption(qint32 value);   // eOSPFixed_Year_Overlap_Behaviour
QString ServiceCalcTypeCaption(qint32 value);    // eOSPService_Calc_Type
QString ServiceDateUsedCaption(qint32 value);    // eOSPServiceDateUsed
QString EntitlementUnitsCaption(qint32 value);   // eOSPEntitlement_Units
// "1st", "2nd", "3rd", "4th" ... "21st", "22nd", "23rd" ... "31st".
QString DayOfMonthOrdinal(int day);

} // namespace osp
