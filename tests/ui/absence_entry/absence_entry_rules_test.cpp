/*
 * Unit tests for the free functions behind the absence entry screen. They cover which absence
 * opens first, how the list, grid and calendar queries bind their values and drop columns the user
 * may not see, the entitlement and length-of-service texts, half-day ticks, and the cells of a
 * day-list row. Each test calls one function with literal inputs and checks what it returns, so no
 * database or window is involved.
 */
#include "ui/absence_entry/absence_entry_rules.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// Shorthand for DateSerial that keeps each case on one line; months and days are given as written,
// so d(2024, 12, 31) is the last day of the year.
OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

TEST(AbsenceEntryFirstPage, IsTheLastAbsenceStartingOnOrBeforeTodayElseTheLast)
{
    // Starts are ascending and 1 March appears twice, so a today after it must give index 2, the
    // later duplicate: the last match wins, not the first.
    const std::vector<OADate> starts{d(2024, 1, 10), d(2024, 3, 1), d(2024, 3, 1), d(2024, 8, 1)};
    struct Case {
        const char* what;
        OADate today;
        int expected;
    };
    // A today equal to a start counts as on or before it. When no start qualifies, the result
    // falls back to the last index, 3, the same as when every start qualifies.
    const Case cases[] = {
        {"between absences", d(2024, 6, 28), 2},
        {"on a start day", d(2024, 1, 10), 0},
        {"on the last start day", d(2024, 8, 1), 3},
        {"before every absence", d(2023, 12, 31), 3},
        {"after every absence", d(2025, 1, 1), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstPageIndex(starts, c.today), c.expected) << c.what;
    // An empty list has no page at all, shown by -1.
    EXPECT_EQ(firstPageIndex({}, d(2024, 1, 1)), -1);
    // The null date at index 0 is skipped rather than taken as the earliest date, so nothing
    // matches and the fallback gives the last index, 1.
    EXPECT_EQ(firstPageIndex({OADate(), d(2030, 1, 1)}, d(2024, 1, 1)), 1) << "a row without a date is no match";
}

TEST(AbsenceEntryQueries, BindEveryValueAndListNothingForOtherWithNothingTicked)
{
    // Under the Other filter the ticked type names travel with the query. The name with an
    // apostrophe must reach it only as a bound parameter, never inside the SQL text.
    const SqlSelection other = absenceListQuery(7, {AbsenceTypeFilter::Other, {QStringLiteral("Jury's service")}});
    EXPECT_FALSE(other.sql.contains(QStringLiteral("Jury"))) << other.sql.toStdString();
    // The employee id 7 is bound too, so the digit must not appear in the text; that leaves two
    // parameters, with the name second.
    EXPECT_FALSE(other.sql.contains(QLatin1Char('7')));
    ASSERT_EQ(other.params.size(), 2);
    EXPECT_EQ(other.params[1].toString(), QStringLiteral("Jury's service"));

    // With nothing ticked, the query keeps a 1 = 0 condition so that it lists no rows instead of
    // every type.
    const SqlSelection none = absenceListQuery(7, {AbsenceTypeFilter::Other, {}});
    EXPECT_TRUE(none.sql.contains(QStringLiteral("1 = 0"))) << none.sql.toStdString();

    // Under All the type names are ignored: no Reason condition is added and only the id is bound.
    const SqlSelection all = absenceListQuery(7, {AbsenceTypeFilter::All, {QStringLiteral("ignored")}});
    EXPECT_FALSE(all.sql.contains(QStringLiteral("Reason")));
    EXPECT_EQ(all.params.size(), 1);

    // The year 2024 becomes two bound bounds, 1 January and 31 December. Sickness becomes the
    // bound reason Sick, and the year itself never appears in the SQL text.
    const SqlSelection calendar = calendarGridQuery(7, 2024, AbsenceTypeFilter::Sickness, {});
    ASSERT_EQ(calendar.params.size(), 4);
    EXPECT_EQ(calendar.params[1].toDate(), d(2024, 1, 1));
    EXPECT_EQ(calendar.params[2].toDate(), d(2024, 12, 31));
    EXPECT_EQ(calendar.params[3].toString(), QStringLiteral("Sick"));
    EXPECT_FALSE(calendar.sql.contains(QStringLiteral("2024")));
}

TEST(AbsenceEntryQueries, GridsSelectNoColumnTheUserMayNotSee)
{
    // Only both-false and both-true permissions are tried, so the order of the two flags does not
    // matter for these cases.
    const GridPermissions none{false, false};
    const GridPermissions all{true, true};
    struct Case {
        const char* what;
        SqlSelection allowed;
        SqlSelection refused;
    };
    const Case cases[] = {
        {"absences", absenceGridQuery(1, AbsenceTypeFilter::All, all), absenceGridQuery(1, AbsenceTypeFilter::All, none)},
        {"calendar days", calendarGridQuery(1, 2024, AbsenceTypeFilter::All, all),
         calendarGridQuery(1, 2024, AbsenceTypeFilter::All, none)},
        {"absence days", absenceDaysGridQuery(1, 2, all), absenceDaysGridQuery(1, 2, none)},
    };
    // Refused permissions must strip the cost columns and Reason_For_Absence from each of the
    // three grid queries. The check is a substring match, so any column whose name contains Cost
    // counts.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.allowed.sql.contains(QStringLiteral("Cost"))) << c.what;
        EXPECT_FALSE(c.refused.sql.contains(QStringLiteral("Cost"))) << c.what << ": " << c.refused.sql.toStdString();
        EXPECT_FALSE(c.refused.sql.contains(QStringLiteral("Reason_For_Absence"))) << c.what;
    }
    // The positive reason check is made on the absence grid alone.
    EXPECT_TRUE(cases[0].allowed.sql.contains(QStringLiteral("Reason_For_Absence")));
    // The caption is the title, then the id and the forename and surname in brackets, then " - "
    // and the filter suffix. When no suffix argument is passed, the dash goes as well.
    EXPECT_EQ(gridCaption(QStringLiteral("Absence Records"), 12, QStringLiteral("Ann"), QStringLiteral("Smith"),
                          filterCaptionSuffix(AbsenceTypeFilter::Holiday)),
              QStringLiteral("Absence Records (12 - Ann Smith) - Holiday"));
    EXPECT_EQ(gridCaption(QStringLiteral("Absence Plan Assignments"), 12, QStringLiteral("Ann"), QStringLiteral("Smith")),
              QStringLiteral("Absence Plan Assignments (12 - Ann Smith)"));
}

TEST(AbsenceEntryTexts, RemainingEntitlementTip)
{
    // Remaining is entitlement minus taken minus the third argument: 10 - 3 - 2.5 = 4.5, and 4.5
    // of 10 is 45%. Next, 3 - 2 - 0 = 1 of 3 shows as 33.33%, and 5 - 6 - 1 = -2 shows as -40%, so
    // negatives are not clamped.
    EXPECT_EQ(remainingEntitlementTip(10, 3, 2.5, kFullBandTip),
              QStringLiteral("4.5 full entitlement remaining from 10 (45%)"));
    EXPECT_EQ(remainingEntitlementTip(3, 2, 0, kReduced1BandTip),
              QStringLiteral("1 Reduced Pay 1 entitlement remaining from 3 (33.33%)"));
    EXPECT_EQ(remainingEntitlementTip(5, 6, 1, kReduced2BandTip),
              QStringLiteral("-2 Reduced Pay 2 entitlement remaining from 5 (-40%)"));
    // A zero entitlement gives an empty tip rather than a percentage of nothing.
    EXPECT_EQ(remainingEntitlementTip(0, 0, 0, kFullBandTip), QString());
}

TEST(AbsenceEntryTexts, LengthOfServiceNeedsBothDates)
{
    // The start comes as text and the end as a date. The entitlement line is built from the
    // separate years and months values and keeps a trailing space, while the absence line is
    // worked out from the dates: 15 January 2020 to 20 May 2023 is 3 years 4 months.
    const LengthOfServiceLines lines =
        lengthOfServiceLines(Value(QStringLiteral("15 January 2020")), Value(d(2023, 5, 20)), Value(3), Value(2));
    EXPECT_EQ(lines.entitlement, QStringLiteral("3 Years 2 Months "));
    EXPECT_EQ(lines.absence, QStringLiteral("3 Years 4 Months"));
    // A null start blanks both lines, even though the years and months are still given.
    const LengthOfServiceLines none = lengthOfServiceLines(Value::null(), Value(d(2023, 5, 20)), Value(3), Value(2));
    EXPECT_TRUE(none.entitlement.isEmpty());
    EXPECT_TRUE(none.absence.isEmpty());
}

TEST(AbsenceEntryHalfDays, DayRowsTickTheBoxesAndOneDayShowsTheWorkedHalf)
{
    // 4 March 2024 is a Monday and 6 March the Wednesday of the same week.
    const OADate mon = d(2024, 3, 4), wed = d(2024, 3, 6);
    struct Case {
        const char* what;
        OADate start, end, day;
        bool half;
        const char* amPm;
        HalfDayTicks ticks;
    };
    // On a multi-day absence, a half first day ticks box 0 and a half last day ticks box 1
    // whatever the marker says, and a day in between ticks nothing. On a one-day absence the
    // marker decides: AM ticks box 0 and PM ticks box 1.
    const Case cases[] = {
        {"first day of several", mon, wed, mon, true, "PM", {true, false}},
        {"last day of several", mon, wed, wed, true, "AM", {false, true}},
        {"a day between", mon, wed, d(2024, 3, 5), true, "AM", {false, false}},
        {"not a half day", mon, wed, mon, false, "", {false, false}},
        {"one day, morning off", mon, mon, mon, true, "AM", {true, false}},
        {"one day, afternoon off", mon, mon, mon, true, "PM", {false, true}},
    };
    for (const Case& c : cases) {
        // A fresh default each pass, because tickHalfDaysFromDay writes into the ticks it is
        // given.
        HalfDayTicks ticks;
        tickHalfDaysFromDay(ticks, c.day, c.half, QString::fromLatin1(c.amPm), c.start, c.end);
        EXPECT_EQ(ticks, c.ticks) << c.what;
    }
    // For a one-day range, the second or third flag follows whichever half is ticked. With no
    // dates only the first flag is set, and a range of several days gives all defaults.
    EXPECT_EQ(workedHalfOptions(mon, mon, {true, false}), (WorkedHalfOptions{true, true, false}));
    EXPECT_EQ(workedHalfOptions(mon, mon, {false, true}), (WorkedHalfOptions{true, false, true}));
    EXPECT_EQ(workedHalfOptions(OADate(), OADate(), {}), (WorkedHalfOptions{true, false, false})) << "no dates yet";
    EXPECT_EQ(workedHalfOptions(mon, wed, {true, true}), WorkedHalfOptions{});
}

TEST(AbsenceEntryDayList, RowTextsAndOverrides)
{
    DayValues work;
    work.ndx = 41;
    work.date = d(2024, 3, 5);
    work.workingDay = true;
    work.payType = 1;
    work.hours = 7.5;
    work.waiting = true;
    work.halfDay = true;
    work.amPm = QStringLiteral("AM");
    work.costText = QStringLiteral("£12.50");
    work.reduced1Ratio = 0.5;
    work.costOverridden = true;
    work.hoursOverridden = true;
    // Pay type 1 reads Reduced 1, 7.5 hours reads 07:30, the key is Ndx plus the number, and the
    // tag is the long date.
    const DayListRow row = dayListRow(work);
    EXPECT_EQ(row.key, QStringLiteral("Ndx41"));
    EXPECT_EQ(row.tag, QStringLiteral("05 March 2024"));
    EXPECT_EQ(row.cells[DayDate], QStringLiteral("05 Mar 2024 (Tue)"));
    EXPECT_EQ(row.cells[DayWorking], QStringLiteral("Y"));
    EXPECT_EQ(row.cells[DayPayRate], QStringLiteral("Reduced 1"));
    EXPECT_EQ(row.cells[DayHours], QStringLiteral("07:30"));
    EXPECT_EQ(row.cells[DayExcluded], QStringLiteral("No"));
    EXPECT_EQ(row.cells[DayWaiting], QStringLiteral("Yes"));
    EXPECT_EQ(row.cells[DayHalf], QStringLiteral("Yes"));
    EXPECT_EQ(row.cells[DayReduced1], QStringLiteral("0.5"));
    EXPECT_TRUE(row.overridden[DayCost]);
    EXPECT_TRUE(row.overridden[DayHours]);
    EXPECT_FALSE(row.overridden[DayWorking]);

    // 9 March 2024 is a Saturday. A non-working row with pay type 4 leaves the pay rate, hours,
    // excluded and waiting cells blank, yet the half-day cell still reads No.
    DayValues weekend;
    weekend.date = d(2024, 3, 9);
    weekend.payType = 4;
    const DayListRow rest = dayListRow(weekend);
    EXPECT_EQ(rest.cells[DayWorking], QStringLiteral("N"));
    EXPECT_EQ(rest.cells[DayPayRate], QString());
    EXPECT_EQ(rest.cells[DayHours], QString());
    EXPECT_EQ(rest.cells[DayExcluded], QString());
    EXPECT_EQ(rest.cells[DayWaiting], QString());
    EXPECT_EQ(rest.cells[DayHalf], QStringLiteral("No"));
}

} // namespace
} // namespace osp::ui
