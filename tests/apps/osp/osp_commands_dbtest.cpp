// The everyday subcommands on an existing database: the example's world is put
// in place by osp run, then absences are listed, shown, added, removed and
// worked out again through the command.
#include "osp_command.h"

#include "data/cls_server_exe.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace osp::test {
namespace {

// Before each test, osp run writes the sickness example into the fixture's database. The tests
// below rely on what it leaves there: employee 1001 with two sick absences, starting 18 and 25
// March 2024, and one plan.
class OspCommands : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops if the base fixture skipped the test or failed, so no run is made against a
        // missing database.
        if (IsSkipped() || HasFatalFailure())
            return;
        const CommandResult r = runOsp(
            {QStringLiteral("run"), examplesDir().filePath(QStringLiteral("sickness_full_to_half_pay.json")), QStringLiteral("--json")},
            &database());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    // The args are taken by value so the fixed today can be appended. This keeps every command's
    // answer independent of the real date.
    CommandResult osp(QStringList args) { return runOsp(args << QStringLiteral("--today") << QStringLiteral("2024-06-28"), &database()); }

    // Returns employee 1001's absence start dates as ISO dates, earliest first.
    QStringList absenceStarts()
    {
        RecordsetPtr rs = server().FetchSQL(
            QStringLiteral("SELECT Start_Date FROM DB_OSP_ABSENCE WHERE Master_Id = 1001 ORDER BY Start_Date"));
        QStringList starts;
        for (rs->MoveFirst(); rs && !rs->EOF_(); rs->MoveNext())
            starts << formatIsoDate(rs->value(QStringLiteral("Start_Date")).toDate());
        return starts;
    }

    // Lines of a printed table after its header.
    static QStringList rowsOf(const QString& out) { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1); }
};

TEST_P(OspCommands, ListShowAndPlanYearsReadWhatTheRunWrote)
{
    const CommandResult list = osp({QStringLiteral("absence"), QStringLiteral("list"), QStringLiteral("--employee"), QStringLiteral("1001")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList rows = rowsOf(list.out);
    ASSERT_EQ(rows.size(), 2) << list.out.toStdString();
    // The second row is the later sickness, shown with its plan.
    EXPECT_TRUE(rows.at(1).contains(QStringLiteral("2024-03-25  2024-04-12  Company Sick Pay"))) << rows.at(1).toStdString();

    const CommandResult days = osp({QStringLiteral("breakdown"), QStringLiteral("--employee"), QStringLiteral("1001"),
                                    QStringLiteral("--type"), QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-03-25")});
    ASSERT_EQ(days.exitCode, 0) << days.err.toStdString();
    // The breakdown has one row per calendar day, weekends included: seven March days (25-31) plus
    // twelve April days make 19.
    EXPECT_EQ(rowsOf(days.out).size(), 19); // 25 March to 12 April
    EXPECT_TRUE(days.out.contains(QStringLiteral("2024-04-02"))) << days.out.toStdString();

    const CommandResult years = osp({QStringLiteral("years"), QStringLiteral("--employee"), QStringLiteral("1001"),
                                     QStringLiteral("--type"), QStringLiteral("Sick")});
    ASSERT_EQ(years.exitCode, 0) << years.err.toStdString();
    // The first row of the plan years must be the Sick type's 2024 year.
    EXPECT_TRUE(rowsOf(years.out).value(0).startsWith(QStringLiteral("Sick       2024-01-01  2024-12-31  5"))) << years.out.toStdString();

    const CommandResult audit = osp({QStringLiteral("audit"), QStringLiteral("--type"), QStringLiteral("Sick")});
    ASSERT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    EXPECT_EQ(rowsOf(audit.out).size(), 3); // two saves and one change
}

TEST_P(OspCommands, AddAndRemoveChangeTheAbsences)
{
    // Adds a two-day sickness in June with a reason. The three starts checked below show the new
    // absence sorted in after the existing two.
    const CommandResult added = osp({QStringLiteral("absence"), QStringLiteral("add"), QStringLiteral("--employee"), QStringLiteral("1001"),
                                     QStringLiteral("--type"), QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-06-03"),
                                     QStringLiteral("--to"), QStringLiteral("2024-06-04"), QStringLiteral("--reason"), QStringLiteral("Migraine")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.startsWith(QStringLiteral("Added absence "))) << added.out.toStdString();
    EXPECT_EQ(absenceStarts(), (QStringList{QStringLiteral("2024-03-18"), QStringLiteral("2024-03-25"), QStringLiteral("2024-06-03")}));

    // Removes by employee, type and the exact dates of the first absence.
    const CommandResult removed = osp({QStringLiteral("absence"), QStringLiteral("remove"), QStringLiteral("--employee"), QStringLiteral("1001"),
                                       QStringLiteral("--type"), QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-03-18"),
                                       QStringLiteral("--to"), QStringLiteral("2024-03-22")});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_EQ(absenceStarts(), (QStringList{QStringLiteral("2024-03-25"), QStringLiteral("2024-06-03")}));
    // With the first week gone the later sickness stands alone and takes the waiting day itself.
    RecordsetPtr first = server().FetchSQL(QStringLiteral(
        "SELECT Waiting_Day FROM DB_OSP_DAILY_BREAKDOWN d JOIN DB_OSP_ABSENCE a ON a.Ndx = d.Absence_Id "
        "WHERE a.Start_Date = ? AND d.Start_Date = ?"), {Value(OADate::fromQDate(QDate(2024, 3, 25))), Value(OADate::fromQDate(QDate(2024, 3, 25)))});
    ASSERT_TRUE(first && !first->EOF_());
    EXPECT_TRUE(first->value(QStringLiteral("Waiting_Day")).flag());

    // Recalculating by plan name afterwards must succeed and print nothing on standard error.
    const CommandResult recalc = osp({QStringLiteral("recalc"), QStringLiteral("--plan"), QStringLiteral("Company Sick Pay")});
    EXPECT_EQ(recalc.exitCode, 0) << recalc.err.toStdString();
    EXPECT_EQ(recalc.err, QString());
}

TEST_P(OspCommands, BadArgumentsChangeNothing)
{
    // Each case must fail with a non-zero exit and print a single error line that contains
    // message.
    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"an impossible date",
         {QStringLiteral("absence"), QStringLiteral("add"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--type"),
          QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-06-31"), QStringLiteral("--to"), QStringLiteral("2024-07-01")},
         "--from: bad date \"2024-06-31\""},
        {"dates the wrong way round",
         {QStringLiteral("absence"), QStringLiteral("add"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--type"),
          QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-07-02"), QStringLiteral("--to"), QStringLiteral("2024-07-01")},
         "--to is before --from"},
        {"an employee that is not a number",
         {QStringLiteral("absence"), QStringLiteral("list"), QStringLiteral("--employee"), QStringLiteral("1001;")},
         "--employee: \"1001;\" is not a whole number"},
        {"no such absence",
         {QStringLiteral("breakdown"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--type"), QStringLiteral("Sick"),
          QStringLiteral("--from"), QStringLiteral("2024-01-02")},
         "no Sick absence of employee 1001 starts on 2024-01-02"},
        {"no such plan",
         {QStringLiteral("assign"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--plan"), QStringLiteral("Gold"),
          QStringLiteral("--from"), QStringLiteral("2025-01-01")},
         "no plan named \"Gold\""},
        {"two ways to recalculate", {QStringLiteral("recalc"), QStringLiteral("--all"), QStringLiteral("--employee"), QStringLiteral("1001")},
         "exactly one of"},
        {"an absence into the year 2999",
         {QStringLiteral("absence"), QStringLiteral("add"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--type"),
          QStringLiteral("Sick"), QStringLiteral("--from"), QStringLiteral("2024-07-01"), QStringLiteral("--to"), QStringLiteral("2999-12-31")},
         "must be between 01 January 1900 and 31 December 2100"},
        {"an assignment in the year 9999",
         {QStringLiteral("assign"), QStringLiteral("--employee"), QStringLiteral("1001"), QStringLiteral("--plan"),
          QStringLiteral("Company Sick Pay"), QStringLiteral("--from"), QStringLiteral("9999-01-01")},
         "The assignment date must be between 01 January 1900"},
        {"employee ids that are not whole numbers",
         {QStringLiteral("accrued"), QStringLiteral("--date"), QStringLiteral("2024-06-28"), QStringLiteral("--employees"),
          QStringLiteral("1001,abc")},
         "--employees: \"1001,abc\" is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = osp(c.args);
        EXPECT_NE(r.exitCode, 0);
        // Exactly one newline means the error is one line, with no stack of follow-on messages.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // After all the refused commands the data is untouched: the two original absences, and no plan
    // added by the "Gold" or year-9999 cases.
    EXPECT_EQ(absenceStarts(), (QStringList{QStringLiteral("2024-03-18"), QStringLiteral("2024-03-25")}));
    RecordsetPtr plans = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_PLANS"));
    EXPECT_EQ(plans->value(QStringLiteral("N")).toLong(), 1);
}

TEST_P(OspCommands, AnSQLiteFileThatIsNotThereIsNotCreated)
{
    // File-path checks mean nothing on a server backend.
    if (isPostgres())
        GTEST_SKIP() << "a file path is an SQLite matter";
    const QString missing = QFileInfo(database().databaseName()).absoluteDir().filePath(QStringLiteral("missing.sqlite"));
    // Only --db with the missing path is given, without the fixture's options. Exactly that path
    // must not appear after the run.
    const CommandResult r = runOsp({QStringLiteral("absence"), QStringLiteral("list"), QStringLiteral("--employee"), QStringLiteral("1"),
                                    QStringLiteral("--db"), missing});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no database file"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Logging on creates the schema: a file that is not one of our databases must
// be refused before that, and stay as it was.
TEST_P(OspCommands, AFileThatIsNotOurDatabaseIsRefusedAndLeftAlone)
{
    if (isPostgres())
        GTEST_SKIP() << "a file path is an SQLite matter";
    // Three files to refuse: plain text, a real SQLite file with a foreign table, and a zero-byte
    // file.
    const QDir dir = QFileInfo(database().databaseName()).absoluteDir();
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
    const QString empty = dir.filePath(QStringLiteral("empty.sqlite"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("payroll notes\n");
        // Opened for writing and closed at the end of the block without a write, this leaves a
        // zero-byte file.
        QFile none(empty);
        ASSERT_TRUE(none.open(QIODevice::WriteOnly));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign_maker"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Things (Id INTEGER)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign_maker"));
    for (const QString& path : {text, foreign, empty}) {
        SCOPED_TRACE(path.toStdString());
        // Takes a byte-for-byte snapshot so the check after the run proves the file was not
        // touched.
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        const CommandResult r = runOsp({QStringLiteral("absence"), QStringLiteral("list"), QStringLiteral("--employee"),
                                        QStringLiteral("1"), QStringLiteral("--db"), path});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QStringLiteral("is not a database of this component"))) << r.err.toStdString();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
    // Our own database is still welcome.
    EXPECT_EQ(osp({QStringLiteral("absence"), QStringLiteral("list"), QStringLiteral("--employee"), QStringLiteral("1001")}).exitCode, 0);
}

// The reported case: with the plan templates unreadable, "osp recalc --all"
// rewrote every absence without a plan and said "Done".
TEST_P(OspCommands, RecalcWithUnreadableTemplatesFailsAndRewritesNothing)
{
    // Snapshot of every daily breakdown row as pay type and cost, in Ndx order.
    auto rows = [this] {
        QStringList out;
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN ORDER BY Ndx"));
        for (rs->MoveFirst(); rs && !rs->EOF_(); rs->MoveNext())
            out << rs->value(QStringLiteral("OSP_Pay_Type")).toString() + QLatin1Char('/') + rs->value(QStringLiteral("Cost")).toString();
        return out;
    };
    const QStringList before = rows();
    ASSERT_FALSE(before.isEmpty());
    // Renaming the templates table makes every read of the plan templates fail. ExecuteSQL reports
    // "Success" when a statement runs.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE REF_OSP_PLAN_TEMPLATES RENAME TO REF_OSP_PLAN_TEMPLATES_AWAY")),
              QStringLiteral("Success"));
    const CommandResult r = osp({QStringLiteral("recalc"), QStringLiteral("--all")});
    // The table is renamed back before any expectation, so later tests find it whatever this one
    // finds.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE REF_OSP_PLAN_TEMPLATES_AWAY RENAME TO REF_OSP_PLAN_TEMPLATES")),
              QStringLiteral("Success"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.out.contains(QLatin1String("Done"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("a read from the database failed"))) << r.err.toStdString();
    // No daily row may have been rewritten by the failed recalculation.
    EXPECT_EQ(rows(), before);
}

OSP_INSTANTIATE_DB_TESTS(OspCommands);

} // namespace
} // namespace osp::test
