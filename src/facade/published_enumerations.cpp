/*
 * Builds the enumerations published to hosts, once, each as a name with its members given as text
 * and number. One helper turns literal name and value pairs into a PublishedEnumeration, keeping
 * their order. A second appends 31 day-numbered members after the named ones.
 * publishedEnumerations builds the whole list on its first call and returns a reference to that
 * same list from then on.
 */
#include "facade/published_enumerations.h"

#include "engine/day_row_builder.h" // eOSPHalfDaySetting
#include "plans/plan_enums.h"

namespace osp {
namespace {

// Members keep the order of the initializer list, which is the order a host reads them in; names
// are converted from Latin-1.
PublishedEnumeration make(const char* name, std::initializer_list<QPair<const char*, qint32>> members)
{
    PublishedEnumeration e;
    e.name = QString::fromLatin1(name);
    for (const auto& m : members)
        e.members.append({QString::fromLatin1(m.first), m.second});
    return e;
}

// The day-numbered cut-offs share their names but for a prefix.
PublishedEnumeration cutOffs(const char* name, const char* prefix, std::initializer_list<QPair<const char*, qint32>> first)
{
    PublishedEnumeration e = make(name, first);
    // After the named members come one member per day from 1 to 31, named by the prefix plus
    // DayOfMonthOrdinal(day) and valued 100 + day, so day 1 gives 101 and day 31 gives 131.
    for (int day = 1; day <= 31; ++day)
        e.members.append({QString::fromLatin1(prefix) + DayOfMonthOrdinal(day), 100 + day});
    return e;
}

} // namespace

const QList<PublishedEnumeration>& publishedEnumerations()
{
    // The list is a function-local static built by a lambda that runs at once, so it is made on
    // the first call only, even with callers on several threads. The reference returned stays
    // valid for the rest of the program.
    static const QList<PublishedEnumeration> all = [] {
        // The entries appear here in the order hosts see them; each of the two rounding
        // enumerations has its four named members followed by 31 day members, 35 in all.
        QList<PublishedEnumeration> list{
            make("eOSPYear_Type_Flag", {{"FixedYear", FixedYear}, {"RollingYear", RollingYear}}),
            make("eOSPFixed_Year_By_Service_Date", {{"eNo", eNo}, {"eYes", eYes}}),
            make("eOSPFixed_Year_Overlap_Behaviour", {{"OldYear", OldYear}, {"NewYear", NewYear}}),
            make("eOSPService_Calc_Type", {{"OSPStartdate", OSPStartdate}, {"EndofFixedOSPyear", EndofFixedOSPyear}}),
            make("eOSPServiceDateUsed", {{"ePermanentStartDate", ePermanentStartDate}, {"eStatusStartDate", eStatusStartDate}}),
            make("eOSPEntitlement_Units", {{"OSPDays", OSPDays}, {"OSPHours", OSPHours}}),
            make("eCalcRoundingType",
                 {{"CalcRoundUpToHalfDay", CalcRoundUpToHalfDay}, {"CalcRoundToNearestHalfDay", CalcRoundToNearestHalfDay},
                  {"CalcRoundDownToWholeDay", CalcRoundDownToWholeDay}, {"CalcRoundUpToWholeDay", CalcRoundUpToWholeDay},
                  {"CalcRoundTo2DP", CalcRoundTo2DP}, {"CalcRoundToNearestWholeDay", CalcRoundToNearestWholeDay},
                  {"CalcRoundToNearestWholeUnlessPoint5", CalcRoundToNearestWholeUnlessPoint5}}),
            cutOffs("eOSPRoundingType", "OSPRounding",
                    {{"OSPRoundingNone", OSPRoundingNone}, {"OSPRoundingFirstWorkingDay", OSPRoundingFirstWorkingDay},
                     {"OSPRoundingFirstMonday", OSPRoundingFirstMonday},
                     {"OSPRoundingFirstWorkingDayAfterFirstMonday", OSPRoundingFirstWorkingDayAfterFirstMonday}}),
            cutOffs("eOSPLeaverRoundingType", "OSPLeaverRounding",
                    {{"OSPLeaverRoundingNone", OSPLeaverRoundingNone},
                     {"OSPLeaverRoundingLastWorkingDay", OSPLeaverRoundingLastWorkingDay},
                     {"OSPLeaverRoundingLastFriday", OSPLeaverRoundingLastFriday},
                     {"OSPLeaverRoundingLastWorkingDayBeforeLastFriday", OSPLeaverRoundingLastWorkingDayBeforeLastFriday}}),
            make("eOSPHalfDaySetting", {{"IsNotHalfDay", IsNotHalfDay}, {"IsHalfDay", IsHalfDay}, {"System", System}}),
            make("CreateAbsencePlanReturn",
                 {{"CreateAbsencePlanSuccess", CreateAbsencePlanSuccess},
                  {"CreateAbsencePlanFailureUnknown", CreateAbsencePlanFailureUnknown},
                  {"CreateAbsencePlanFailureOverlap", CreateAbsencePlanFailureOverlap}}),
        };
        return list;
    }();
    return all;
}

} // namespace osp
