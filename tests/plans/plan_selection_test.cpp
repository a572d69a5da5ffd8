/*
 * Tests for the plan-selection helpers, which take plain values here: building the parameterised
 * person-plans query, picking the assignment of a type in force at a date, finding the dates that
 * split a year by job changes, and checking that a statement is a single SELECT. Each test walks a
 * table of cases under SCOPED_TRACE, so a failure names its case. Dates are built with DateSerial
 * and compared as ISO text through texts().
 */
#include "plans/cls_osp_plan.h"
#include "plans/job_change_dates.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

// Shorthand for DateSerial so the case tables stay on one line each.
OADate d(int year, int month, int day) { return DateSerial(year, month, day); }

// Renders dates as ISO text, with a zero date as "0", so the no-split result compares as a plain
// string list.
QStringList texts(const QList<OADate>& dates)
{
    QStringList out;
    for (OADate date : dates)
        out << (date.isZero() ? QStringLiteral("0") : formatIsoDate(date));
    return out;
}

// ---- BuildPersonPlansSQL ---------------------------------------------------------------

TEST(BuildPersonPlansSQL, TypesBecomeBoundValuesAndAllMeansEveryType)
{
    struct Case {
        QString types;
        QStringList expectedTypes; // empty: no type condition
    };
    // Outer quotes and ',' separators are stripped, so 'Sick', 'Holiday','Study' binds three
    // names. O'Neill's leave has no ',' in it, so it stays one name. ALL in any letter case,
    // quoted or not, drops the type condition.
    const Case cases[] = {
        {QStringLiteral("Sick"), {QStringLiteral("Sick")}},
        {QStringLiteral("'Sick'"), {QStringLiteral("Sick")}},
        {QStringLiteral("Sick','Holiday"), {QStringLiteral("Sick"), QStringLiteral("Holiday")}},
        {QStringLiteral("'Sick', 'Holiday','Study'"),
         {QStringLiteral("Sick"), QStringLiteral("Holiday"), QStringLiteral("Study")}},
        {QStringLiteral("O'Neill's leave"), {QStringLiteral("O'Neill's leave")}},
        {QStringLiteral("ALL"), {}},
        {QStringLiteral("'all'"), {}},
        {QStringLiteral("All"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.toStdString());
        // 42 is the person id; it must come back as the first bound value, with each type after it
        // in the given order.
        const SqlSelection s = BuildPersonPlansSQL(42, c.types);
        ASSERT_FALSE(s.params.isEmpty());
        EXPECT_EQ(s.params.first().toLong(), 42);
        QStringList bound;
        for (int i = 1; i < s.params.size(); ++i)
            bound << s.params[i].toString();
        EXPECT_EQ(bound, c.expectedTypes);
        // There must be exactly one ? per bound value, with none left unbound and no value without
        // a marker.
        EXPECT_EQ(s.sql.count(QLatin1Char('?')), s.params.size());
        // Plan_Type In appears only when there are types to bind.
        EXPECT_EQ(s.sql.contains(QLatin1String("Plan_Type In")), !c.expectedTypes.isEmpty());
        EXPECT_TRUE(s.sql.endsWith(QLatin1String(" order by Start_Date asc, Ndx desc")));
        EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << "no text of the caller's in the statement";
    }
}

// ---- SelectPersonPlanAtDate -------------------------------------------------------------

OSPPlanPtr assignment(qint32 ndx, const QString& type, OADate start, OADate end)
{
    // Builds an in-memory assignment holding only the fields SelectPersonPlanAtDate is checked on
    // here.
    auto plan = std::make_shared<clsOSPPlan>();
    plan->setNdx(ndx);
    plan->setPlan_Type(type);
    plan->setStart_Date(start);
    plan->setEnd_Date(end);
    return plan;
}

TEST(SelectPersonPlanAtDate, FindsTheAssignmentOfTheTypeInForce)
{
    const QString sick = QStringLiteral("Sick");
    // Start and end are both inclusive, and a zero end date leaves the assignment open. So
    // 2021-06-30 still finds 1, 2021-07-01 finds 2, and 2030-01-01 still finds the open-ended 2.
    const std::vector<OSPPlanPtr> plans = {
        assignment(1, sick, d(2020, 1, 1), d(2021, 6, 30)),
        assignment(2, sick, d(2021, 7, 1), OADate()),
        assignment(3, QStringLiteral("Holiday"), d(2019, 1, 1), OADate()),
    };
    struct Case {
        OADate date;
        QString type;
        qint32 expectedNdx; // 0: none
    };
    const Case cases[] = {
        {d(2019, 12, 31), sick, 0},
        {d(2020, 1, 1), sick, 1},
        {d(2021, 6, 30), sick, 1},
        {d(2021, 7, 1), sick, 2},
        {d(2030, 1, 1), sick, 2},
        {d(2019, 6, 1), QStringLiteral("Holiday"), 3},
        {d(2021, 1, 1), QStringLiteral("Study"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatIsoDate(c.date).toStdString() + " " + c.type.toStdString());
        const OSPPlanPtr found = SelectPersonPlanAtDate(plans, c.type, c.date);
        // No matching assignment gives a null pointer, read here as 0. Both a date before every
        // start and an unknown type such as Study give this result.
        EXPECT_EQ(found ? found->Ndx() : 0, c.expectedNdx);
    }
    // Overlapping assignments: the latest start wins.
    const std::vector<OSPPlanPtr> overlapping = {assignment(5, sick, d(2020, 1, 1), OADate()),
                                                 assignment(4, sick, d(2020, 6, 1), OADate())};
    // Ndx 4 starts on 2020-06-01, later than Ndx 5's 2020-01-01, so it is chosen even though it is
    // listed second and has the lower Ndx.
    EXPECT_EQ(SelectPersonPlanAtDate(overlapping, sick, d(2020, 7, 1))->Ndx(), 4);
}

// ---- ComputeJobChangeDates --------------------------------------------------------------

const QString kWithWeek = QStringLiteral("SELECT Start_Date, Basic_Hours, Days_Per_Week FROM JOBS");
// The two statements differ only in whether Basic_Hours and Days_Per_Week are selected.
// ComputeJobChangeDates reads the statement text to decide whether it can compare working weeks at
// all.
const QString kWithoutWeek = QStringLiteral("SELECT Start_Date FROM JOBS");

TEST(ComputeJobChangeDates, SplitsTheYearOnlyWhenTheWorkingWeekChanged)
{
    const OADate yearStart = d(2021, 1, 1);
    const OADate yearEnd = d(2021, 12, 31);
    struct Case {
        const char* name;
        QList<JobRow> rows;
        QString sql;
        QStringList expected;
    };
    // With no rows the result is a single zero date. When every week matches, the earliest start
    // is returned whatever the row order. 2021-01-07 is six days after the year start and
    // 2021-12-25 six days before its end, so neither splits, while 2021-01-08 and 2021-12-24,
    // seven days in, do.
    const Case cases[] = {
        {"no rows", {}, kWithWeek, {QStringLiteral("0")}},
        {"one job, even before the year", {{d(2015, 3, 1), 37.5, 5}}, kWithWeek, {QStringLiteral("2015-03-01")}},
        {"same week in every job",
         {{d(2021, 6, 1), 37.5, 5}, {d(2015, 3, 1), 37.5, 5}, {d(2021, 3, 1), 37.5, 5}},
         kWithWeek,
         {QStringLiteral("2015-03-01")}},
        {"same week, but the statement does not read it",
         {{d(2015, 3, 1), 37.5, 5}, {d(2021, 3, 1), 37.5, 5}},
         kWithoutWeek,
         {QStringLiteral("2021-03-01")}},
        {"the names are looked for case-sensitively",
         {{d(2015, 3, 1), 37.5, 5}, {d(2021, 3, 1), 37.5, 5}},
         QStringLiteral("SELECT start_date, basic_hours, days_per_week FROM JOBS"),
         {QStringLiteral("2021-03-01")}},
        {"week changed: starts inside the year by a whole week, sorted",
         {{d(2021, 9, 1), 20, 3}, {d(2015, 3, 1), 37.5, 5}, {d(2021, 3, 1), 30, 4}},
         kWithWeek,
         {QStringLiteral("2021-03-01"), QStringLiteral("2021-09-01")}},
        {"changes within a week of either end do not split",
         {{d(2015, 3, 1), 37.5, 5}, {d(2021, 1, 7), 30, 4}, {d(2021, 1, 8), 20, 3}, {d(2021, 12, 24), 10, 2},
          {d(2021, 12, 25), 37.5, 5}},
         kWithWeek,
         {QStringLiteral("2021-01-08"), QStringLiteral("2021-12-24")}},
        {"week changed but nothing inside the year",
         {{d(2015, 3, 1), 37.5, 5}, {d(2016, 3, 1), 30, 4}, {d(2017, 3, 1), 20, 3}},
         kWithWeek,
         {QStringLiteral("0")}},
        {"a first job of no hours then one week: one change only",
         {{d(2015, 3, 1), 0, 0}, {d(2021, 3, 1), 30, 4}, {d(2021, 6, 1), 30, 4}},
         kWithWeek,
         {QStringLiteral("2015-03-01")}},
    };
    // When the statement does not name the week columns exactly, the two-row case gives
    // 2021-03-01, the start inside the year, not the earliest 2015-03-01. A zero-hours first job
    // followed by one repeated week gives the earliest start, 2015-03-01.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(ComputeJobChangeDates(c.rows, c.sql, yearStart, yearEnd)), c.expected);
    }
}

// ---- IsSingleSelectStatement -----------------------------------------------------------

TEST(IsSingleSelectStatement, RunsOnlyOneSelect)
{
    // Accepted: one SELECT with surrounding spaces, one trailing semicolon, comments, semicolons
    // inside quoted text or quoted names, and doubled quotes in a string. Refused: a second
    // statement, an empty one after ;;, anything not starting with SELECT as a whole word (DELETE,
    // WITH, SELECTED), SELECT INTO, an unterminated quote or block comment, an empty string and a
    // lone semicolon.
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("SELECT Start_Date FROM JOBS WHERE Master_Id = 7"), true},
        {QStringLiteral("  select * from JOBS;  "), true},
        {QStringLiteral("/* jobs */ SELECT * FROM JOBS -- trailing; comment"), true},
        {QStringLiteral("SELECT * FROM JOBS WHERE Title = 'a;b' AND Note = 'it''s'"), true},
        {QStringLiteral("SELECT * FROM \"JOBS;X\""), true},
        {QStringLiteral("SELECT * FROM JOBS; DELETE FROM DB_OSP_PLANS"), false},
        {QStringLiteral("SELECT * FROM JOBS;;"), false},
        {QStringLiteral("DELETE FROM DB_OSP_PLANS"), false},
        {QStringLiteral("WITH j AS (SELECT * FROM JOBS) SELECT * FROM j"), false},
        {QStringLiteral("SELECT * INTO COPY_OF_JOBS FROM JOBS"), false},
        {QStringLiteral("SELECT * FROM JOBS WHERE Title = 'open"), false},
        {QStringLiteral("SELECT * FROM JOBS /* open comment"), false},
        {QStringLiteral("SELECTED FROM JOBS"), false},
        {QString(), false},
        {QStringLiteral(";"), false},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(IsSingleSelectStatement(sql), expected) << sql.toStdString();
}

} // namespace
} // namespace osp
