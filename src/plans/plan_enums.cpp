/*
 * Turns plan set-up enum values into the captions the set-up screen shows, spelling the
 * day-of-month cut-offs 101 to 131 as ordinals. Each caption function switches on its named values
 * and returns an empty string for any other value. The two rounding functions instead fall back to
 * DayOfMonthOrdinal of value minus 100 when the value is above 100.
 */
#include "plans/plan_enums.h"

namespace osp {

QString DayOfMonthOrdinal(int day)
{
    // Days outside 1..31 give an empty string, so RoundingTypeCaption(132) reaches
    // DayOfMonthOrdinal(32) and returns "".
    if (day < 1 || day > 31)
        return QString();
    // Because day is at most 31, lastTwo equals day. The test keeps 11, 12 and 13 on "th" even
    // though they end in 1, 2 and 3: 12 gives "12th", while 22 gives "22nd".
    const int lastTwo = day % 100;
    QString suffix = QStringLiteral("th");
    if (lastTwo < 11 || lastTwo > 13) {
        switch (day % 10) {
        case 1: suffix = QStringLiteral("st"); break;
        case 2: suffix = QStringLiteral("nd"); break;
        case 3: suffix = QStringLiteral("rd"); break;
        default: break;
        }
    }
    return QString::number(day) + suffix;
}

QString RoundingTypeCaption(qint32 value)
{
    switch (value) {
    case OSPRoundingNone: return QStringLiteral("No Cut-off Point");
    case OSPRoundingFirstWorkingDay: return QStringLiteral("First Working Day");
    case OSPRoundingFirstMonday: return QStringLiteral("First Monday");
    case OSPRoundingFirstWorkingDayAfterFirstMonday: return QStringLiteral("First Working Day After First Monday");
    default: break;
    }
    // Values above 100 are day-of-month cut-offs: 103 gives "3rd" and 121 gives "21st". Values
    // from 4 to 100, negative values and values from 132 upward all give "".
    return value > 100 ? DayOfMonthOrdinal(value - 100) : QString();
}

QString LeaverRoundingTypeCaption(qint32 value)
{
    switch (value) {
    case OSPLeaverRoundingNone: return QStringLiteral("No Cut-off Point");
    case OSPLeaverRoundingLastWorkingDay: return QStringLiteral("Last Working Day");
    case OSPLeaverRoundingLastFriday: return QStringLiteral("Last Friday");
    case OSPLeaverRoundingLastWorkingDayBeforeLastFriday: return QStringLiteral("Last Working Day Before the Last Friday");
    default: break;
    }
    // Leaver cut-offs use the same day-of-month rule: 131 gives "31st".
    return value > 100 ? DayOfMonthOrdinal(value - 100) : QString();
}

QString OverlapBehaviourCaption(qint32 value)
{
    switch (value) {
    case OldYear: return QStringLiteral("Use entitlement only from the previous year");
    case NewYear: return QStringLiteral("Entitlement changes in the new year");
    default: return QString();
    }
}

QString ServiceCalcTypeCaption(qint32 value)
{
    switch (value) {
    case OSPStartdate: return QStringLiteral("Absence Start date");
    case EndofFixedOSPyear: return QStringLiteral("End of Fixed year");
    default: return QString();
    }
}

QString ServiceDateUsedCaption(qint32 value)
{
    switch (value) {
    case ePermanentStartDate: return QStringLiteral("Beginning of Service Date");
    case eStatusStartDate: return QStringLiteral("Statutory Start Date");
    default: return QString();
    }
}

QString EntitlementUnitsCaption(qint32 value)
{
    switch (value) {
    case OSPDays: return QStringLiteral("Days");
    case OSPHours: return QStringLiteral("Hours");
    default: return QString();
    }
}

} // namespace osp
