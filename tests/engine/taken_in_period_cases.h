#pragma once

// One employee's absences and daily rows, small enough to total by hand, and
// the totals expected over several periods. Shared by the in-memory and the
// database tests so that both must give the same answers.

#include "plans/absence_row_views.h"
#include "plans/taken_during_period.h"
#include "plans/taken_in_period.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace osp::test {

inline OADate ymd(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

struct DayRow {
    QDate date;
    bool working;
    bool half;
    std::optional<bool> reduces; // none: Null
    double full, reduced1, reduced2, noPay;
    double cost;
};

struct AbsenceFixture {
    qint32 ndx;
    const char* reason;
    QDate start;
    QDate end;
    QDate sickStart;
    bool linked;
    bool excluded;
    bool longTerm;
    std::vector<DayRow> days;
};

constexpr qint32 kEmployee = 501;

// W = working day, R = used entitlement. Costs in money units.
inline const std::vector<AbsenceFixture>& takenFixture()
{
    static const std::vector<AbsenceFixture> absences = {
        // Long-term sickness over the new year: a paid non-working day (R 0), a
        // public holiday (R Null), a reduced-pay-2 day and a half day at no pay.
        {6, "Sick", QDate(2019, 12, 30), QDate(2020, 1, 3), QDate(2019, 12, 30), false, false, true,
         {{QDate(2019, 12, 30), true, false, true, 1, 0, 0, 0, 80},
          {QDate(2019, 12, 31), false, false, false, 1, 0, 0, 0, 80},
          {QDate(2020, 1, 1), false, false, std::nullopt, 0, 0, 0, 0, 0},
          {QDate(2020, 1, 2), true, false, true, 0, 0, 1, 0, 40},
          {QDate(2020, 1, 3), true, true, true, 0, 0, 0, 0.5, 0}}},
        // Two linked absences: one occurrence.
        {1, "Sick", QDate(2020, 1, 6), QDate(2020, 1, 8), QDate(2020, 1, 6), false, false, false,
         {{QDate(2020, 1, 6), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 1, 7), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 1, 8), true, false, true, 1, 0, 0, 0, 100}}},
        {2, "Sick", QDate(2020, 1, 9), QDate(2020, 1, 10), QDate(2020, 1, 6), true, false, false,
         {{QDate(2020, 1, 9), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 1, 10), true, false, true, 1, 0, 0, 0, 100}}},
        // A Sunday paid without being a working day, then a day split between bands.
        {7, "Sick", QDate(2020, 1, 19), QDate(2020, 1, 20), QDate(2020, 1, 19), false, false, false,
         {{QDate(2020, 1, 19), false, false, false, 1, 0, 0, 0, 90},
          {QDate(2020, 1, 20), true, false, true, 0.333, 0.667, 0, 0, 100}}},
        // Another type, and sickness excluded from entitlement: never counted.
        {4, "Holiday", QDate(2020, 2, 3), QDate(2020, 2, 4), QDate(2020, 2, 3), false, false, false,
         {{QDate(2020, 2, 3), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 2, 4), true, false, true, 1, 0, 0, 0, 100}}},
        {5, "Sick", QDate(2020, 2, 10), QDate(2020, 2, 11), QDate(2020, 2, 10), false, true, false,
         {{QDate(2020, 2, 10), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 2, 11), true, false, true, 1, 0, 0, 0, 100}}},
        // Starts two days before a 31 March year end and runs into April.
        {3, "Sick", QDate(2020, 3, 30), QDate(2020, 4, 3), QDate(2020, 3, 30), false, false, false,
         {{QDate(2020, 3, 30), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 3, 31), true, false, true, 1, 0, 0, 0, 100},
          {QDate(2020, 4, 1), true, false, true, 0, 1, 0, 0, 50},
          {QDate(2020, 4, 2), true, false, true, 0, 1, 0, 0, 50},
          {QDate(2020, 4, 3), true, false, true, 0, 1, 0, 0, 50}}},
    };
    return absences;
}

inline std::vector<AbsenceRowView> fixtureAbsenceViews()
{
    std::vector<AbsenceRowView> out;
    for (const AbsenceFixture& a : takenFixture()) {
        AbsenceRowView v;
        v.Ndx = a.ndx;
        v.Reason = QString::fromUtf8(a.reason);
        v.Start_Date = OADate::fromQDate(a.start);
        v.End_Date = OADate::fromQDate(a.end);
        v.OSP_Sick_Start_Date = OADate::fromQDate(a.sickStart);
        v.Continuous_Period = a.linked;
        v.Exclude_From_Entitlement = a.excluded;
        v.Is_Long_Term_Sick = a.longTerm;
        out.push_back(v);
    }
    return out;
}

inline std::vector<DailyRowView> fixtureDailyViews()
{
    std::vector<DailyRowView> out;
    for (const AbsenceFixture& a : takenFixture()) {
        for (const DayRow& d : a.days) {
            DailyRowView v;
            v.Absence_Id = a.ndx;
            v.Start_Date = OADate::fromQDate(d.date);
            v.Working_Day = d.working;
            v.Half_Day = d.half;
            v.Reduce_Entitlement = d.reduces;
            v.Full_Pay_Ratio = d.full;
            v.Reduced_Pay1_Ratio = d.reduced1;
            v.Reduced_Pay2_Ratio = d.reduced2;
            v.No_Pay_Ratio = d.noPay;
            v.Cost = Currency::fromDouble(d.cost);
            out.push_back(v);
        }
    }
    return out;
}

struct TakenExpected {
    qint32 occurrences;
    double full, reduced1, reduced2, noPay, cost, workingDaysLost;
    double ltFull, ltReduced1, ltReduced2, ltNoPay, ltWorkingDaysLost;
};

struct TakenCase {
    const char* name;
    const char* planType;
    bool fixedYear;
    QDate from;
    QDate to;
    bool absoluteRange;
    bool allDays;
    TakenExpected expected;
};

// Totals worked out by hand from the fixture above.
inline const std::vector<TakenCase>& takenCases()
{
    // Rolling window 1 Jan - 31 Mar 2020: the long-term absence counts from 1 Jan,
    // the April days of the last absence do not; the Null and R 0 days are left out.
    const TakenExpected windowQ1 = {4, 7.33, 0.67, 1, 0.5, 840, 9.5, 0, 0, 1, 0.5, 1.5};
    static const std::vector<TakenCase> cases = {
        // Fixed year: whole absences starting in the period, April days included.
        {"FixedYearCountsWholeAbsencesStartingInIt", "Sick", true, QDate(2020, 1, 1), QDate(2020, 3, 31), false, false,
         {3, 7.33, 3.67, 0, 0, 950, 11, 0, 0, 0, 0, 0}},
        {"FixedYearAllDaysAddsThePaidSunday", "Sick", true, QDate(2020, 1, 1), QDate(2020, 3, 31), false, true,
         {3, 8.33, 3.67, 0, 0, 1040, 11, 0, 0, 0, 0, 0}},
        {"FixedYearAbsenceCrossingTheYearEndIsNotInTheNextYear", "Sick", true, QDate(2020, 4, 1), QDate(2021, 3, 31),
         false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"RollingCountsOnlyDaysInsideTheWindow", "Sick", false, QDate(2020, 1, 1), QDate(2020, 3, 31), false, false,
         windowQ1},
        {"AbsoluteRangeMakesAFixedYearAWindow", "Sick", true, QDate(2020, 1, 1), QDate(2020, 3, 31), true, false,
         windowQ1},
        // Short window: the linked absence is selected by its sickness start but
        // has no day inside; long-term amounts count the paid non-working day.
        {"RollingShortWindowAllDays", "Sick", false, QDate(2019, 12, 31), QDate(2020, 1, 7), false, true,
         {2, 3, 0, 1, 0.5, 320, 3.5, 1, 0, 1, 0.5, 1.5}},
        {"LongTermIgnoresTheEntitlementRestriction", "Sick", false, QDate(2019, 12, 31), QDate(2020, 1, 7), false,
         false, {2, 2, 0, 1, 0.5, 240, 3.5, 1, 0, 1, 0.5, 1.5}},
        // A continuation that is the first absence selected still opens the count.
        {"LinkedAbsenceAloneIsOneOccurrence", "Sick", true, QDate(2020, 1, 9), QDate(2020, 1, 15), false, false,
         {1, 2, 0, 0, 0, 200, 2, 0, 0, 0, 0, 0}},
        {"OtherTypeOnly", "Holiday", true, QDate(2020, 1, 1), QDate(2020, 12, 31), false, false,
         {1, 2, 0, 0, 0, 200, 2, 0, 0, 0, 0, 0}},
        {"UnknownTypeGivesZeros", "Maternity", false, QDate(2019, 1, 1), QDate(2021, 12, 31), true, true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    return cases;
}

inline std::string describeMismatch(const clsTakenDuringPeriod& t, const TakenExpected& e)
{
    std::ostringstream out;
    auto check = [&](const char* name, double actual, double expected) {
        if (std::abs(actual - expected) > 1e-9)
            out << name << " = " << actual << ", expected " << expected << "; ";
    };
    check("Occurances", t.Occurances(), e.occurrences);
    check("lCountDaysFullPay", t.lCountDaysFullPay(), e.full);
    check("lCountDaysReducedPay1", t.lCountDaysReducedPay1(), e.reduced1);
    check("lCountDaysReducedPay2", t.lCountDaysReducedPay2(), e.reduced2);
    check("lCountDaysNoPay", t.lCountDaysNoPay(), e.noPay);
    check("curAbsence_Cost_To_Date", t.curAbsence_Cost_To_Date().toDouble(), e.cost);
    check("Working_Days_Lost_In_Period", t.Working_Days_Lost_In_Period(), e.workingDaysLost);
    check("LongTermFullPay", t.LongTermFullPay(), e.ltFull);
    check("LongTermReducedPay1", t.LongTermReducedPay1(), e.ltReduced1);
    check("LongTermReducedPay2", t.LongTermReducedPay2(), e.ltReduced2);
    check("LongTermNoPay", t.LongTermNoPay(), e.ltNoPay);
    check("LongTermWorkingDaysLostInPeriod", t.LongTermWorkingDaysLostInPeriod(), e.ltWorkingDaysLost);
    return out.str();
}

inline std::string caseName(const ::testing::TestParamInfo<TakenCase>& info) { return info.param.name; }

} // namespace osp::test
