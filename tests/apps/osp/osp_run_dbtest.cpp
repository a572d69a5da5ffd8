// osp run end to end: the built command runs each example scenario on the
// fixture's database (SQLite and PostgreSQL) and its JSON must equal the
// checked-in expected output; bad scenarios change nothing.
#include "osp_command.h"

#include "data/cls_server_exe.h"

#include <QFile>
#include <QTemporaryDir>

namespace osp::test {
namespace {

class OspRun : public DbTest {
protected:
    // Gives -1 when the query fails or returns no row, which no real count can equal.
    qint64 count(const QString& table)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table));
        return rs && !rs->EOF_() ? rs->value(QStringLiteral("N")).toLong() : -1;
    }

    // Always the same file name, so each call replaces the scenario written before it.
    QString writeScenario(const QByteArray& text)
    {
        const QString path = scratch_.filePath(QStringLiteral("scenario.json"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    QTemporaryDir scratch_;
};

TEST_P(OspRun, ExamplesGiveTheirExpectedOutput)
{
    const QStringList examples = examplesDir().entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // At least two examples, so the path that resets the database between examples is exercised
    // too.
    ASSERT_GE(examples.size(), 2);
    for (const QString& name : examples) {
        SCOPED_TRACE(name.toStdString());
        // Each example on a fresh database of the backend.
        if (&name != &examples.first()) {
            // Tearing down and setting up again gives each later example a fresh database, the
            // same as the first one had.
            TearDown();
            SetUp();
        }
        QFile expectedFile(examplesDir().filePath(QStringLiteral("expected/") + name));
        ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "no expected output for " << name.toStdString();
        // Both sides are passed through withoutWriteTimes, so the write times are not part of the
        // comparison.
        const QJsonValue expected = withoutWriteTimes(QJsonDocument::fromJson(expectedFile.readAll()).object());

        const CommandResult r = runOsp({QStringLiteral("run"), examplesDir().filePath(name), QStringLiteral("--json")}, &database());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QString()); // no progress bar without a terminal
        QJsonParseError error;
        const QJsonDocument actual = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.left(300).toStdString();
        // firstDifference gives an empty string when the two documents match, so a failure prints
        // where they first differ.
        EXPECT_EQ(firstDifference(withoutWriteTimes(actual.object()), expected).toStdString(), std::string());
    }
}

TEST_P(OspRun, ReadableOutputShowsEachDayAndTheTotals)
{
    const CommandResult r =
        runOsp({QStringLiteral("run"), examplesDir().filePath(QStringLiteral("sickness_full_to_half_pay.json"))}, &database());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The waiting day, a day paid at half the April rate, a bank holiday, and the totals.
    EXPECT_TRUE(r.out.contains(QStringLiteral("2024-03-18 Mon  yes   7.50  0.00  0.00  0.00  1.00     £0.00  waiting")))
        << r.out.toStdString();
    // 82.50 per day on 2 April; 1 April has "no" in its second column and costs nothing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("2024-04-02 Tue  yes   7.50  0.00  1.00  0.00  0.00    £82.50")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2024-04-01 Mon   no   0.00  0.00  0.00  0.00  0.00     £0.00")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Totals           13  97.50  1.00 10.00  0.00  2.00   £952.50")));
}

TEST_P(OspRun, ABadScenarioIsRefusedBeforeAnythingRuns)
{
    QFile example(examplesDir().filePath(QStringLiteral("sickness_full_to_half_pay.json")));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    // The second absence's start date becomes impossible; the world and the first steps are fine.
    text.replace("\"Start_Date\": \"2024-03-25\", \"End_Date\": \"2024-04-05\"",
                 "\"Start_Date\": \"2024-02-30\", \"End_Date\": \"2024-04-05\"");
    const CommandResult r = runOsp({QStringLiteral("run"), writeScenario(text), QStringLiteral("--json")}, &database());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("steps[2].absence.Start_Date: bad date \"2024-02-30\""))) << r.err.toStdString();
    // Both tables stay empty, so the scenario was checked in full before any step wrote to the
    // database.
    EXPECT_EQ(count(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);
    EXPECT_EQ(count(QStringLiteral("DB_OSP_ABSENCE")), 0);
}

TEST_P(OspRun, AStepNamingNoAbsenceStopsTheRunWithItsPlace)
{
    QFile example(examplesDir().filePath(QStringLiteral("sickness_full_to_half_pay.json")));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    // Moves the match date one day later, to 2024-03-26, where no absence starts; the date is
    // valid, so the scenario passes the earlier checks.
    text.replace("\"match\": {\"Master_Id\": 1001, \"Reason\": \"Sick\", \"Start_Date\": \"2024-03-25\"}",
                 "\"match\": {\"Master_Id\": 1001, \"Reason\": \"Sick\", \"Start_Date\": \"2024-03-26\"}");
    const CommandResult r = runOsp({QStringLiteral("run"), writeScenario(text)}, &database());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    // The message names the step's index and operation together with what it could not find.
    EXPECT_TRUE(r.err.contains(QStringLiteral("steps[4] (UpdateAbsenceRecord): no Sick absence of employee 1001 starts on 2024-03-26")))
        << r.err.toStdString();
}

TEST_P(OspRun, BadFilesAndArgumentsAreOneLineErrors)
{
    struct Case {
        const char* name;
        QStringList args;
        const char* message;
    };
    const QString missing = scratch_.filePath(QStringLiteral("missing.json"));
    // Valid JSON cut short, so it fails the JSON parse while the file itself can still be read.
    const QString notJson = writeScenario("{\"today\": ");
    const Case cases[] = {
        {"no such file", {QStringLiteral("run"), missing}, "cannot read the file"},
        {"not JSON", {QStringLiteral("run"), notJson}, "not JSON at offset"},
        {"unknown option", {QStringLiteral("run"), notJson, QStringLiteral("--jsn")}, "unknown option --jsn"},
        {"unknown command", {QStringLiteral("frobnicate")}, "unknown command: frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No database is passed, so each of these must fail on the file or the arguments alone.
        const CommandResult r = runOsp(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
}

OSP_INSTANTIATE_DB_TESTS(OspRun);

} // namespace
} // namespace osp::test
