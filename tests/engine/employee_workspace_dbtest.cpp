// A workspace loaded with a date reads the daily rows of older absences only
// when they are asked for; what it hands out and writes must be what a full
// load gives.
#include "engine/absence_processing.h"
#include "engine/employee_workspace.h"
#include "engine_fixture.h"
#include "support/status_text.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

// Reduces each day row to "key@day:hours", using the day() value of its start date, so the rows of
// two workspaces can be compared as one list of text in their given order.
QStringList dayKeys(const std::vector<DayRow>& rows)
{
    QStringList keys;
    for (const DayRow& row : rows)
        keys << QStringLiteral("%1@%2:%3").arg(row.Ndx).arg(row.Start_Date.day()).arg(row.Hours);
    return keys;
}

// Returns the fixture employee's stored daily rows as "name=value" text, ordered by absence, date
// and key, with Ndx left out so rows compare by content alone. A failed fetch gives one
// "unreadable" entry, so any comparison with a real list fails instead of matching an empty one.
QStringList storedDays(ClsServerExe& server)
{
    QStringList rows;
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? ORDER BY Absence_Id, Start_Date, Ndx"),
        {Value(int(EngineTest::kEmployee))});
    if (!rs)
        return {QStringLiteral("unreadable")};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        QStringList cells;
        for (int f = 0; f < rs->FieldCount(); ++f)
            if (rs->field(f).name != QLatin1String("Ndx"))
                cells << rs->field(f).name + QLatin1Char('=') + rs->value(f).toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Adds one sick plan and two three-day absences on either side of the 2020-01-01 date the tests
// load with, plus a daily row of no absence.
class EmployeeWorkspaceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped or failed base set-up leaves no module or host to build on.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}});
        assign(sick, D(2019, 1, 1));
        // 7 to 9 January 2019 is Monday to Wednesday, so this absence has three daily rows, all
        // before the load date.
        old_ = create(QStringLiteral("Sick"), D(2019, 1, 7), D(2019, 1, 9));
        recent_ = create(QStringLiteral("Sick"), D(2021, 3, 1), D(2021, 3, 3));
        // create returns 0 when the operation fails, so every later lookup by key would be
        // meaningless.
        ASSERT_GT(old_, 0);
        ASSERT_GT(recent_, 0);
        // A row of no known absence: not the calculation's, but a full drop removes it.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, Hours) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {Value(int(kEmployee)), Value(999999), Value(D(2018, 5, 1)), Value(7.5)}),
                  QStringLiteral("Success"));
    }

    // The absence's bookmark in the workspace, by key.
    static Recordset::Bookmark bookmarkOf(EmployeeWorkspace& ws, qint32 ndx)
    {
        // Tests look absences up by key because the bookmark differs between workspaces.
        return ws.absences().findKey(QStringLiteral("Ndx"), ndx);
    }

    // Keys of the absences before and after the load date.
    qint32 old_ = 0, recent_ = 0;
};

TEST_P(EmployeeWorkspaceTest, OlderDaysAreReadOnceWhenFirstAskedForAndMatchAFullLoad)
{
    QString error;
    EmployeeWorkspace full(server());
    ASSERT_TRUE(full.load(kEmployee, &error)) << error.toStdString();
    EmployeeWorkspace split(server());
    ASSERT_TRUE(split.load(kEmployee, &error, D(2020, 1, 1))) << error.toStdString();
    // The split load's count of statements, against which later reads are measured.
    const qint64 afterLoad = split.statementsUsed();

    EXPECT_EQ(dayKeys(split.daysOf(bookmarkOf(split, recent_))), dayKeys(full.daysOf(bookmarkOf(full, recent_))));
    // Rows after the load date are read by the load itself, so asking for them costs no statement.
    EXPECT_EQ(split.statementsUsed(), afterLoad) << "the recent absence's rows come with the load";

    const QStringList olderRows = dayKeys(split.daysOf(bookmarkOf(split, old_)));
    EXPECT_EQ(olderRows, dayKeys(full.daysOf(bookmarkOf(full, old_))));
    EXPECT_EQ(olderRows.size(), 3);
    // The older absence's rows cost exactly one further statement.
    EXPECT_EQ(split.statementsUsed(), afterLoad + 1);
    // Asking again, and asking for every daily view, must reuse the rows already read.
    split.daysOf(bookmarkOf(split, old_));
    split.dailyViews();
    EXPECT_EQ(split.statementsUsed(), afterLoad + 1) << "read once";
    EXPECT_EQ(split.dailyViews().size(), full.dailyViews().size());
}

TEST_P(EmployeeWorkspaceTest, ASaveOfRecentRowsLeavesTheUnreadOnesAsTheyWere)
{
    const QStringList before = storedDays(server());
    QString error;
    EmployeeWorkspace ws(server());
    ASSERT_TRUE(ws.load(kEmployee, &error, D(2020, 1, 1))) << error.toStdString();
    // A reference into the workspace's own rows, so the change below is what the save writes.
    std::vector<DayRow>& recent = ws.daysOf(bookmarkOf(ws, recent_));
    ASSERT_EQ(recent.size(), 3u);
    recent.front().Hours = 4;
    ASSERT_TRUE(ws.save(nullptr, {}, &error)) << error.toStdString();

    const QStringList after = storedDays(server());
    // The save neither adds nor removes rows: the unread older rows and the row of no absence
    // stay.
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        changed += after.at(i) != before.at(i) ? 1 : 0;
    // Only the first recent row, now 4 hours, differs.
    EXPECT_EQ(changed, 1);
}

TEST_P(EmployeeWorkspaceTest, DroppingEveryDayAfterASplitLoadRemovesTheUnreadOnesToo)
{
    QString error;
    EmployeeWorkspace ws(server());
    ASSERT_TRUE(ws.load(kEmployee, &error, D(2020, 1, 1))) << error.toStdString();
    ws.dropAllDays();
    ASSERT_TRUE(ws.save(nullptr, {}, &error)) << error.toStdString();
    // An empty list shows the unread older rows and the row of no absence were removed as well.
    EXPECT_EQ(storedDays(server()), QStringList());
}

TEST_P(EmployeeWorkspaceTest, RemovingAnUnreadAbsencesDaysRemovesThemAll)
{
    QString error;
    EmployeeWorkspace ws(server());
    ASSERT_TRUE(ws.load(kEmployee, &error, D(2020, 1, 1))) << error.toStdString();
    ws.dropDaysOf(bookmarkOf(ws, old_));
    ASSERT_TRUE(ws.save(nullptr, {}, &error)) << error.toStdString();
    EXPECT_EQ(days(old_)->RecordCount(), 0);
    EXPECT_EQ(days(recent_)->RecordCount(), 3);
    // 3 + 1 = 4 rows remain.
    EXPECT_EQ(storedDays(server()).size(), 4) << "the recent absence's three and the row of no absence";
}

// A save whose calculation looks back past the usual reach (a rolling year after
// a sickness of a year and a half) reads the older days and pays as a fresh
// calculation does.
TEST_P(EmployeeWorkspaceTest, ASaveThatLooksBackFurtherThanUsualPaysAsAFreshCalculation)
{
    // Only the rolling plan and the absences below may take part in the calculation.
    for (const char* table : {"DB_OSP_DAILY_BREAKDOWN", "DB_OSP_ABSENCE", "DB_OSP_YEARLY_BREAKDOWN", "DB_OSP_PLANS"})
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)), QStringLiteral("Success"));
    auto rolling = savePlan(QStringLiteral("Rolling sick pay"), QStringLiteral("Sick"), {{0, 0, 60, 60, 0}},
                            [](clsPlanTemplate& p) {
                                p.setYear_Type_Flag(RollingYear);
                                p.setFixed_Year_Overlap_Behaviour(OldYear); // a sickness may cross the new year
                                p.setReducedPay1_Percentage(50);
                            });
    assign(rolling, D(2019, 1, 1));
    // About eighteen months of sickness, ending half a year before the rolling year of the later
    // absence begins.
    const qint32 longSickness = create(QStringLiteral("Sick"), D(2019, 1, 7), D(2020, 6, 30));
    const qint32 later = create(QStringLiteral("Sick"), D(2021, 3, 1), D(2021, 3, 3));
    ASSERT_GT(longSickness, 0);
    ASSERT_GT(later, 0);
    // An empty status text means the recalculation succeeded.
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());

    // Lengthening the later absence to Friday 5 March saves it through the update operation, which
    // works out its pay again.
    ASSERT_EQ(update(later, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2021, 3, 5))); }), QString());
    const QStringList saved = storedDays(server());
    RecordsetPtr savedAbsence = absence(later);
    ASSERT_TRUE(savedAbsence && !savedAbsence->EOF_());
    const double takenBefore = savedAbsence->value(QStringLiteral("Taken_At_No_Pay")).toDouble();

    // A fresh recalculation of the whole employee must store the same rows and the same no-pay
    // figure as the update did.
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());
    EXPECT_EQ(saved, storedDays(server()));
    RecordsetPtr fresh = absence(later);
    ASSERT_TRUE(fresh && !fresh->EOF_());
    EXPECT_EQ(takenBefore, fresh->value(QStringLiteral("Taken_At_No_Pay")).toDouble());
    // The rolling year before the later absence holds the long sickness's last months.
    EXPECT_GT(takenBefore, 0);
}

// Runs each test of this fixture against every database the support code sets up.
OSP_INSTANTIATE_DB_TESTS(EmployeeWorkspaceTest);

} // namespace
