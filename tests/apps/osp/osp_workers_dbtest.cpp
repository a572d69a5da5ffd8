// recalc split over workers or parts stores exactly the rows one run stores: a
// population of employees is put in place by osp run, its worked-out results are
// spoilt, and the whole run and the split runs must each bring back the same rows.
#include "osp_command.h"

#include "data/cls_server_exe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace osp::test {
namespace {

// Employees get ids from kFirstId up, 2001 to 2024, so the plan assignments, absences and the
// failing-employee test (2005) all refer to ids inside this range.
constexpr int kEmployees = 24;
constexpr qint32 kFirstId = 2001;

// Dates go into the scenario JSON as ISO text; for example 8 January 2024 becomes "2024-01-08".
QString isoDay(const QDate& d) { return d.toString(Qt::ISODate); }

// The example's plan, patterns and holidays with kEmployees employees of varied
// service, each with a few sicknesses (some close enough to link) in 2024.
QJsonObject population()
{
    // The example scenario supplies the plan, patterns and holidays; only its employees and steps
    // are replaced below.
    QFile file(examplesDir().filePath(QStringLiteral("sickness_full_to_half_pay.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject scenario = QJsonDocument::fromJson(file.readAll()).object();
    // The first employee of the example is the model that every generated employee copies before
    // its own fields are overwritten.
    const QJsonObject model = scenario.value(QStringLiteral("employees")).toArray().at(0).toObject();
    QJsonArray employees, steps;
    for (int i = 0; i < kEmployees; ++i) {
        const qint32 id = kFirstId + i;
        // Service start varies by year with i % 6 and by month with i % 12. For example, i = 0
        // gives 2018-01-01 and i = 13 gives 2019-02-01.
        const QDate service(2018 + i % 6, 1 + i % 12, 1);
        QJsonObject e = model;
        e.insert(QStringLiteral("Master_Id"), id);
        e.insert(QStringLiteral("Surname"), QStringLiteral("Worker%1").arg(id));
        e.insert(QStringLiteral("ServiceDate"), isoDay(service));
        // One rate row from the service date, between 15 and 21 by i % 7.
        e.insert(QStringLiteral("rates"), QJsonArray{QJsonObject{{QStringLiteral("from"), isoDay(service)},
                                                                {QStringLiteral("rate"), 15 + i % 7}}});
        e.insert(QStringLiteral("jobs"), QJsonArray{QJsonObject{{QStringLiteral("Start_Date"), isoDay(service)},
                                                               {QStringLiteral("Basic_Hours"), 37.5},
                                                               {QStringLiteral("Days_Per_Week"), 5}}});
        employees.append(e);
        // Every employee is assigned the same plan from 2024-01-01, so the later "--plan Company
        // Sick Pay" recalc covers all kEmployees of them.
        steps.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("AssignPlan")},
                                 {QStringLiteral("lMasterId"), id},
                                 {QStringLiteral("Plan_Name"), QStringLiteral("Company Sick Pay")},
                                 {QStringLiteral("dtAssignmentDate"), QStringLiteral("2024-01-01")}});
        // The first sickness starts between 8 and 17 January 2024, and each employee has 3 to 5 of
        // them.
        QDate start(2024, 1, 8 + i % 10);
        for (int a = 0; a < 3 + i % 3; ++a) {
            // Each absence lasts 2 to 10 days after its start, by (i + a) % 9.
            const QDate end = start.addDays(2 + (i + a) % 9);
            steps.append(QJsonObject{{QStringLiteral("op"), QStringLiteral("CreateNewAbsenceRecord")},
                                     {QStringLiteral("absence"),
                                      QJsonObject{{QStringLiteral("Master_Id"), id},
                                                  {QStringLiteral("Reason"), QStringLiteral("Sick")},
                                                  {QStringLiteral("Start_Date"), isoDay(start)},
                                                  {QStringLiteral("End_Date"), isoDay(end)}}}});
            // The next absence starts 3 days after this one ends when (i + a) % 4 == 0, otherwise
            // 20 + 5a days later. For i = 0: 8–10 Jan, then a 3-day gap to 13–14 Jan, then 25 days
            // to 8 Feb.
            start = end.addDays((i + a) % 4 == 0 ? 3 : 20 + 5 * a);
        }
    }
    scenario.insert(QStringLiteral("employees"), employees);
    scenario.insert(QStringLiteral("steps"), steps);
    return scenario;
}

// Each test starts from a database where the population has already been loaded and worked out
// once by "osp run".
class OspWorkers : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base fixture skipped the test or failed, there is no database to fill, so setting
        // up stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir_.isValid());
        // The scenario is written to a file in the fixture's temporary directory because "osp run"
        // takes a path.
        const QString path = dir_.filePath(QStringLiteral("population.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(population()).toJson());
        file.close();
        const CommandResult r = runOsp({QStringLiteral("run"), path}, &database());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    // Every command gets a fixed "--today" appended after its own arguments, so whole, split and
    // part runs all work out results as at the same day.
    CommandResult osp(QStringList args) { return runOsp(args << QStringLiteral("--today") << QStringLiteral("2024-12-31"), &database()); }

    // Every worked-out row, one text each, without keys a rebuild hands out anew.
    QStringList storedRows()
    {
        // Rows from all three tables go into one list. Each row starts with its SELECT text, so
        // rows from different tables cannot match each other.
        QStringList rows;
        for (const char* sql : {"SELECT * FROM DB_OSP_ABSENCE", "SELECT * FROM DB_OSP_DAILY_BREAKDOWN",
                                "SELECT * FROM DB_OSP_YEARLY_BREAKDOWN"}) {
            // Absence rows keep their Ndx, while daily and yearly rows drop it, together with
            // Change_Date in every table.
            const bool absences = QByteArray(sql).contains("DB_OSP_ABSENCE");
            RecordsetPtr rs = server().FetchSQL(QString::fromLatin1(sql));
            EXPECT_TRUE(rs) << sql;
            for (rs->MoveFirst(); rs && !rs->EOF_(); rs->MoveNext()) {
                QStringList values{QString::fromLatin1(sql)};
                for (int f = 0; f < rs->FieldCount(); ++f) {
                    const QString name = rs->field(f).name;
                    if (name.compare(QLatin1String("Change_Date"), Qt::CaseInsensitive) == 0
                        || (!absences && name.compare(QLatin1String("Ndx"), Qt::CaseInsensitive) == 0))
                        continue;
                    // Each field becomes "name=value", and the fields are joined by '|' into one
                    // text per row.
                    values << name + QLatin1Char('=') + rs->value(f).toString();
                }
                rows << values.join(QLatin1Char('|'));
            }
        }
        // Sorting makes the comparison independent of the order in which a run or its parts wrote
        // the rows.
        rows.sort();
        return rows;
    }

    // What a run must work out again: the plan years, the absences' totals, and
    // daily rows of somebody who has no absence (only the clean-up removes them).
    void spoilResults()
    {
        // Each statement must report "Success". The last one adds a daily row for Master_Id 1999,
        // who has no absence, so a run's clean-up can be seen in rowsWithoutAbsences().
        for (const char* sql :
             {"DELETE FROM DB_OSP_YEARLY_BREAKDOWN",
              "UPDATE DB_OSP_ABSENCE SET Continuous_Period = 0, Full_Pay_Days_In_Period = 0, Working_Days_Lost = 0, "
              "Plan_Name = NULL",
              "UPDATE DB_OSP_DAILY_BREAKDOWN SET Full_Pay_Ratio = 0, Cost = 0",
              "INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date) VALUES (1999, 0, '2024-02-01')"})
            ASSERT_EQ(server().ExecuteSQL(QString::fromLatin1(sql)), QStringLiteral("Success")) << sql;
    }

    // Counts the stray 1999 rows. It returns -1 when the query gives nothing, so a failed query is
    // not mistaken for zero rows.
    long rowsWithoutAbsences()
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = 1999"));
        return rs && !rs->EOF_() ? rs->value(0).toLong() : -1;
    }

    // Adds "--shard" and a part such as "2/3" to a copy of the arguments.
    static QStringList withPart(QStringList args, const QString& part) { return args << QStringLiteral("--shard") << part; }

    // The temporary directory lives as long as the fixture and holds the population file.
    QTemporaryDir dir_;
};

TEST_P(OspWorkers, ASplitRunStoresWhatOneRunStores)
{
    // "--clear-breakdown" is what removes the stray 1999 row in this run.
    const QStringList everyone{QStringLiteral("recalc"), QStringLiteral("--all"), QStringLiteral("--clear-breakdown")};
    spoilResults();
    // The single run on spoilt results sets the expected rows that every split run is compared
    // against.
    const CommandResult whole = osp(everyone);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    // Standard output must be exactly "Done: 24 employees", with no part or worker suffix.
    EXPECT_EQ(whole.out.trimmed().toStdString(), QStringLiteral("Done: %1 employees").arg(kEmployees).toStdString());
    EXPECT_EQ(rowsWithoutAbsences(), 0);
    const QStringList expected = storedRows();
    // More than 24 * 30 = 720 rows, so the comparison covers a real amount of worked-out data.
    ASSERT_GT(expected.size(), kEmployees * 30);

    spoilResults();
    // Spoiling must actually change the stored rows, or the equality check after the split runs
    // would prove nothing.
    ASSERT_NE(storedRows(), expected);
    if (isPostgres()) {
        // The list is copied because everyone is const and is reused below.
        const CommandResult split = osp(QStringList(everyone) << QStringLiteral("--workers") << QStringLiteral("3"));
        ASSERT_EQ(split.exitCode, 0) << split.err.toStdString();
        EXPECT_EQ(split.out.trimmed().toStdString(), QStringLiteral("Done: %1 employees (3 workers)").arg(kEmployees).toStdString());
        // A successful worker run writes nothing to standard error.
        EXPECT_EQ(split.err.toStdString(), "");
    } else {
        // Several writers to one file would only queue for its lock: the command says so and changes nothing.
        const CommandResult refused = osp(QStringList(everyone) << QStringLiteral("--workers") << QStringLiteral("3"));
        // The refused command must leave the stray row in place, which is checked just below.
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.err.contains(QLatin1String("--workers needs the shared server"))) << refused.err.toStdString();
        EXPECT_EQ(rowsWithoutAbsences(), 1);
        // The parts one after another, as machines of their own would run them; part 1 cleans up.
        int employees = 0;
        // Part 1/3 runs last, so its clean-up follows the other parts. Before it, the stray row
        // from spoilResults is still there.
        for (const char* part : {"2/3", "3/3", "1/3"}) {
            const CommandResult r = osp(withPart(everyone, QString::fromLatin1(part)));
            ASSERT_EQ(r.exitCode, 0) << part << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("(part %1)").arg(QString::fromLatin1(part)))) << r.out.toStdString();
            // The second space-separated word of the output is the part's employee count, for
            // example "8" in "Done: 8 employees (part 2/3)". The parts' counts must add up to
            // kEmployees.
            employees += r.out.section(QLatin1Char(' '), 1, 1).toInt();
        }
        EXPECT_EQ(employees, kEmployees);
    }
    // Both branches must end with the stray row removed.
    EXPECT_EQ(rowsWithoutAbsences(), 0);
    const QStringList split = storedRows();
    ASSERT_EQ(split.size(), expected.size());
    // Row-by-row assertions report the index of the first mismatch instead of two whole lists.
    for (qsizetype r = 0; r < split.size(); ++r)
        ASSERT_EQ(split[r], expected[r]) << "first difference at row " << r;

    // A plan's run split the same way, through the operation a host calls.
    spoilResults();
    // No "--clear-breakdown" here: SplitsThatCannotBeRunAreRefused shows it is refused with
    // "--plan".
    const QStringList plan{QStringLiteral("recalc"), QStringLiteral("--plan"), QStringLiteral("Company Sick Pay")};
    if (isPostgres()) {
        const CommandResult r = osp(QStringList(plan) << QStringLiteral("--workers") << QStringLiteral("2"));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed().toStdString(), QStringLiteral("Done: %1 employees (2 workers)").arg(kEmployees).toStdString());
    } else {
        for (const char* part : {"1/2", "2/2"}) {
            const CommandResult r = osp(withPart(plan, QString::fromLatin1(part)));
            ASSERT_EQ(r.exitCode, 0) << part << r.err.toStdString();
        }
    }
    // The plan run leaves the stray 1999 row from spoilResults, so it is removed by hand before
    // comparing with the rows of the whole run.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = 1999")),
              QStringLiteral("Success"));
    EXPECT_EQ(storedRows(), expected);
}

// Employee 2005 is one of the generated population, kFirstId + 4.
TEST_P(OspWorkers, AnEmployeeThatFailsInAWorkerFailsTheCommand)
{
    // A stray absence in 1850 makes the engine refuse to work the employee out.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date) "
                                                 "VALUES (2005, 'Sick', '1850-01-01', '1850-01-02')")),
              QStringLiteral("Success"));
    // No "--clear-breakdown", so the run only works out employees.
    const QStringList everyone{QStringLiteral("recalc"), QStringLiteral("--all")};
    CommandResult r;
    if (isPostgres()) {
        r = osp(QStringList(everyone) << QStringLiteral("--workers") << QStringLiteral("2"));
    } else {
        // The part that holds him reports him; the other part is clean.
        const CommandResult first = osp(withPart(everyone, QStringLiteral("1/2")));
        const CommandResult second = osp(withPart(everyone, QStringLiteral("2/2")));
        // Comparing the two success flags requires exactly one of the two parts to fail.
        EXPECT_NE(first.exitCode == 0, second.exitCode == 0) << first.err.toStdString() << second.err.toStdString();
        // Whichever run failed is checked for the single report line below.
        r = first.exitCode != 0 ? first : second;
    }
    EXPECT_NE(r.exitCode, 0);
    // The failure is reported as one line on standard error, not one line per worker or part.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    // The message names the failing employee by id after "employees failed: ".
    EXPECT_TRUE(r.err.contains(QLatin1String("employees failed: 2005: "))) << r.err.toStdString();
}

TEST_P(OspWorkers, SplitsThatCannotBeRunAreRefused)
{
    // Each case pairs a trace name with the arguments after "recalc" and a fragment the error must
    // contain.
    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {"one employee split", {QStringLiteral("--employee"), QStringLiteral("2001"), QStringLiteral("--shard"), QStringLiteral("1/2")},
         "split --all or --plan"},
        {"both ways at once",
         {QStringLiteral("--all"), QStringLiteral("--shard"), QStringLiteral("1/2"), QStringLiteral("--workers"), QStringLiteral("2")},
         "either --workers or --shard"},
        {"a part past the end", {QStringLiteral("--all"), QStringLiteral("--shard"), QStringLiteral("3/2")}, "the part must be from 1 to 2"},
        {"no workers", {QStringLiteral("--all"), QStringLiteral("--workers"), QStringLiteral("0")}, "--workers: from 1 to 64"},
        {"clearing for a plan", {QStringLiteral("--plan"), QStringLiteral("Company Sick Pay"), QStringLiteral("--clear-breakdown")},
         "go with --all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "recalc" is put in front of each case's arguments, and osp() appends "--today".
        const CommandResult r = osp(QStringList{QStringLiteral("recalc")} << c.args);
        EXPECT_NE(r.exitCode, 0);
        // Each refusal is a single line on standard error.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
}

// Without this instantiation the TEST_P cases above would not run.
OSP_INSTANTIATE_DB_TESTS(OspWorkers);

} // namespace
} // namespace osp::test
