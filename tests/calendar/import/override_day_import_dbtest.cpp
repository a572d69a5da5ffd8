/*
 * Database tests for importing override days from a CSV file. The fixture writes the input into a
 * temporary folder and calls importOverrideDays with a fixed today of 12 March 2007, so the log
 * name is known in advance. Each test then checks the result flags, compares the log written
 * beside the input byte for byte, and reads REF_SHIFT_PERSON_DAYS back through overrideDays. The
 * run learns who is on the books through the lambda it is handed, which calls the module's
 * GetPeopleRecordset; the PeopleBook answers the module's RequestPeopleRecordset signal. Scoped
 * recorders replace prompts and the file viewer, and the last tests go through the module's
 * ImportOverRideDays and the facade's ImportOverrideDaysReported instead.
 */
#include "calendar/import/override_day_run.h"
#include "calendar/working_calendar.h"
#include "facade/osp_module.h"
#include "facade/override_import.h"
#include "override_test_support.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace osp::test {
namespace {

// OSP_SOURCE_DIR is fixed at build time, so the stored data files (import_mixed.csv and its
// expected log) are found from any working folder.
const QString kDataDir = QStringLiteral(OSP_SOURCE_DIR "/tests/calendar/import/data");
// The date that names the logs (a function: the date type is not ready during static set-up).
OADate today() { return day(2007, 3, 12); }
// The log name must match today(): 12 March 2007 written as ddMMyyyy is 12032007, the same format
// the module uses with the real date further down.
const QString kLogName = QStringLiteral("ImportOverrides_12032007.log");

// Each case gets a fresh temporary folder for its inputs and logs, plus a module with its own
// PeopleBook.
class OverrideImport : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base set-up skipped the case or failed fatally, there is no database to attach
        // the module to, so set-up stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The module works on the case's database, as after its own log-on.
        attachTestSession(module_);
        ASSERT_TRUE(dir_.isValid());
    }

    // The bytes are written exactly as given, so tests control line endings and non-ASCII bytes.
    // Reusing a name (days.csv by default) replaces the earlier file.
    QString input(const QByteArray& bytes, const QString& name = QStringLiteral("days.csv"))
    {
        return writeFile(dir_.filePath(name), bytes);
    }

    // With the defaults (masterId 0, log on, silent), the file itself must name the employee on
    // each line. The lambda captures this and forwards every date the run asks about to the
    // module, where the PeopleBook answers.
    OverrideDayRunResult run(const QString& file, qint32 masterId = 0, bool createLog = true, bool silent = true)
    {
        OverrideDayRunOptions options;
        options.MasterId = masterId;
        options.CreateLog = createLog;
        options.Silent = silent;
        options.today = today();
        return importOverrideDays(server(), [this](const QString& day) { return module_.GetPeopleRecordset(day); }, file, options);
    }

    // The log is written beside the input file, so its path follows the input's folder.
    QString logPath() const { return dir_.filePath(kLogName); }

    QTemporaryDir dir_;
    OSPModule module_;
    // people_ is declared after module_ because it connects to module_ while being constructed.
    PeopleBook people_{module_};
};

// The stored file has 9 lines and 6 are refused, so succeeded is false even though the database
// did not fail. The expected log holds @FILE@ wherever the input path goes, because every log line
// starts with that path.
TEST_P(OverrideImport, EachLineOutcomeIsStoredAndLoggedByteForByte)
{
    people_.add(1001);
    people_.add(1002);
    // 1003 joins only on 1 April, so the date check refuses 1003's line, as the comment below on
    // the final table says.
    people_.add(1003, day(2007, 4, 1)); // joins after the dates of the file
    // The existing days show what the import replaces: 1002's 8 March day ends with type 0 and no
    // type-1 row remains beside it.
    addOverrideDay(1001, day(2007, 3, 10), 1);
    addOverrideDay(1002, day(2007, 3, 8), 1);
    addOverrideDay(1003, day(2007, 3, 5), 1);

    const QString file = input(readBytes(kDataDir + QStringLiteral("/import_mixed.csv")));
    const OverrideDayRunResult result = run(file);

    EXPECT_FALSE(result.succeeded);
    EXPECT_FALSE(result.databaseFailed);
    EXPECT_EQ(result.linesRead, 9);
    EXPECT_EQ(result.linesFailed, 6);
    EXPECT_EQ(result.logPath, logPath());
    QByteArray expected = readBytes(kDataDir + QStringLiteral("/import_mixed.log"));
    expected.replace("@FILE@", file.toLatin1());
    EXPECT_EQ(readBytes(logPath()), expected);

    // The repeated line for 1001 on 5 March wins; the refused lines changed
    // nothing, not even 1003's day on a date where 1003 was not yet employed.
    EXPECT_EQ(overrideDays(), (QStringList{"1001|2007-03-05|0", "1001|2007-03-10|1", "1002|2007-03-08|0",
                                           "1003|2007-03-05|1"}));
    // A depth of 0 means the run closed its own transaction whatever the outcome.
    EXPECT_EQ(server().transactionDepth(), 0);
}

TEST_P(OverrideImport, AnEmployeeIdCarryingSqlIsRefusedAndNeverReachesTheDatabase)
{
    people_.add(1001);
    // Employee 12 has a stored day, so a statement built from either malicious id that reached the
    // database would change or remove it.
    addOverrideDay(12, day(2007, 3, 5), 1);
    const QString file = input("Master_Id,WhichDate,Type\r\n"
                               "12; DROP TABLE REF_SHIFT_PERSON_DAYS,05 Mar 2007,0\r\n"
                               "12 OR 1=1,05 Mar 2007,0\r\n"
                               "1001,05 Mar 2007,1\r\n");
    const OverrideDayRunResult result = run(file);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.linesFailed, 2);
    // The host is never asked about a malformed id.
    EXPECT_EQ(people_.asked, QStringList{"05 Mar 2007"});
    EXPECT_EQ(overrideDays(), (QStringList{"12|2007-03-05|1", "1001|2007-03-05|1"}));
}

// The caller's id stands in for a missing MASTER_ID column. The log still writes its columns in
// its own order (WhichDate, Master_Id, Type) whatever order the file uses, and fills Master_Id
// with 1234.
TEST_P(OverrideImport, CallerNamedEmployeeReplacesTheFilesColumnOrLackOfIt)
{
    people_.add(1234);
    // No MASTER_ID column: accepted only because the caller names the employee.
    const QString withoutColumn = input("TYPE,WhichDate\r\n1,05 Mar 2007\r\n0,06 Mar 2007\r\n");
    EXPECT_TRUE(run(withoutColumn, 1234).succeeded);
    EXPECT_EQ(overrideDays(), (QStringList{"1234|2007-03-05|1", "1234|2007-03-06|0"}));
    EXPECT_EQ(readBytes(logPath()), QByteArray("Import File,Line Number,Result,WhichDate,Master_Id,Type\r\n")
                                        + withoutColumn.toLatin1() + ",1,Imported Successfully,05 Mar 2007,1234,1\r\n"
                                        + withoutColumn.toLatin1() + ",2,Imported Successfully,06 Mar 2007,1234,0\r\n");

    // With the same file and no named employee, the header has no employee column, so the run
    // stops at the header.
    const OverrideDayRunResult refused = run(withoutColumn, 0);
    EXPECT_FALSE(refused.headerAccepted);
    EXPECT_FALSE(refused.succeeded);

    // A MASTER_ID column is ignored when the caller names the employee.
    const QString withColumn = input("WhichDate,Master_Id,Type\r\n07 Mar 2007,999,1\r\n", QStringLiteral("b.csv"));
    // The file's 999 is ignored: the 7 March day is stored under 1234.
    EXPECT_TRUE(run(withColumn, 1234, false).succeeded);
    EXPECT_EQ(overrideDays(), (QStringList{"1234|2007-03-05|1", "1234|2007-03-06|0", "1234|2007-03-07|1"}));
}

TEST_P(OverrideImport, ADatabaseFailureKeepsNothingAndTheLogSaysSo)
{
    people_.add(1001);
    people_.add(666);
    addOverrideDay(1001, day(2007, 3, 5), 1);
    // The helper's ASSERTs only leave the helper, so the case must check for a fatal failure
    // itself before going on.
    refuseOverrideDaysOf(666, false, isPostgres());
    if (HasFatalFailure())
        return;

    const QString file = input("WhichDate,Master_Id,Type\r\n"
                               "05 Mar 2007,1001,0\r\n"
                               "06 Mar 2007,1001,1\r\n"
                               "06 Mar 2007,666,1\r\n"
                               "07 Mar 2007,1001,7\r\n");
    // The working calendar's generation counts how often it was told to re-read override days. An
    // import that was rolled back must leave it unchanged.
    const quint64 calendarBefore = workingCalendarGeneration();
    const OverrideDayRunResult result = run(file);
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.databaseFailed);
    EXPECT_TRUE(result.databaseError.contains(QStringLiteral("refused"))) << result.databaseError.toStdString();
    // Nothing changed, so the working-day calendar keeps what it read.
    EXPECT_EQ(workingCalendarGeneration(), calendarBefore);
    // The replaced day is back and nothing new was added.
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});
    EXPECT_EQ(server().transactionDepth(), 0);
    const QByteArray f = file.toLatin1();
    EXPECT_EQ(readBytes(logPath()),
              "Import File,Line Number,Result,WhichDate,Master_Id,Type\r\n" + f
                  + ",1,Not Imported - the database could not be updated,05 Mar 2007,1001,0\r\n" + f
                  + ",2,Not Imported - the database could not be updated,06 Mar 2007,1001,1\r\n" + f
                  + ",3,Not Imported - the database could not be updated,06 Mar 2007,666,1\r\n" + f
                  + ",4,Overide 'Type' invalid most be 1 or 0,07 Mar 2007,1001,7\r\n");

    // Without the failing employee the same kind of file goes through.
    const QString good = input("WhichDate,Master_Id,Type\r\n05 Mar 2007,1001,0\r\n", QStringLiteral("good.csv"));
    // Without 666 the insert commits, 1001's 5 March day becomes type 0, and the calendar
    // generation rises.
    EXPECT_TRUE(run(good, 0, false).succeeded);
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|0"});
    EXPECT_GT(workingCalendarGeneration(), calendarBefore);
}

TEST_P(OverrideImport, Windows1252NamesAndTextsSurviveIntoTheLog)
{
    people_.add(1001);
    // The folder name holds letters outside ASCII, so both the log's path and the input path
    // echoed in the log must carry them correctly.
    QDir(dir_.path()).mkpath(QStringLiteral("\u00DCberstunden Zo\u00EB"));
    const QString file = writeFile(dir_.filePath(QStringLiteral("\u00DCberstunden Zo\u00EB/tage.csv")),
                                   "Name,WhichDate,Master_Id,Type\r\n"
                                   "Zo\xEB \xD8\x64\x65g\xE5rd,5 M\xE4rz 2007,1001,1\r\n"
                                   "Ren\xE9\x65 \x80,05 Mar 2007,1001,1\r\n");
    // The first line's date uses a non-English month name and is refused. Its bytes come back
    // unchanged in the log's WhichDate column, while the second line is stored.
    const OverrideDayRunResult result = run(file);
    EXPECT_FALSE(result.succeeded);
    const QString log = dir_.filePath(QStringLiteral("\u00DCberstunden Zo\u00EB/") + kLogName);
    EXPECT_EQ(result.logPath, log);
    const QByteArray f = file.toLatin1(); // Latin-1 letters only: the same bytes in Windows-1252
    EXPECT_EQ(readBytes(log), "Import File,Line Number,Result,WhichDate,Master_Id,Type\r\n" + f
                                  + ",1,Overide 'WhichDate' is not a valid date,5 M\xE4rz 2007,1001,1\r\n" + f
                                  + ",2,Imported Successfully,05 Mar 2007,1001,1\r\n");
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});
}

TEST_P(OverrideImport, MessagesOnlyWhenNotSilent)
{
    ScopedPromptScript prompts;
    const QString missing = dir_.filePath(QStringLiteral("missing.csv"));
    // The header repeats WhichDate; a repeated column is refused as a bad format.
    const QString badHeader = input("WhichDate,WhichDate,Master_Id,Type\r\n05 Mar 2007,05 Mar 2007,1001,1\r\n");

    // The first two runs are silent, so neither failure shows a prompt.
    EXPECT_FALSE(run(missing, 0, true, true).fileFound);
    EXPECT_FALSE(run(badHeader, 0, true, true).headerAccepted);
    EXPECT_TRUE(prompts->shown().isEmpty());

    EXPECT_FALSE(run(missing, 0, true, false).succeeded);
    EXPECT_FALSE(run(badHeader, 0, true, false).succeeded);
    // Only the two runs that are not silent prompt, in call order. The missing file is reported
    // with an information button.
    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Sorry, the specified file was not found."));
    EXPECT_EQ(prompts->shown()[0].buttons, vbInformation);
    EXPECT_EQ(prompts->shown()[1].text, QStringLiteral("The file specified is not in the correct format."));
    // Neither wrote a log nor changed anything.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(overrideDays().isEmpty());
}

TEST_P(OverrideImport, TheLogIsOfferedForViewingOnlyWhenNotSilentAndWritten)
{
    people_.add(1001);
    ScopedPromptScript prompts;
    ScopedViewer viewer;
    const QString file = input("WhichDate,Master_Id,Type\r\n05 Mar 2007,1001,1\r\n");

    // Each queued answer is used by the next question. Here the first run declines to view the log
    // and the second accepts, so the viewer opens exactly once.
    prompts->queueAnswer(vbNo);
    EXPECT_TRUE(run(file, 0, true, false).succeeded);
    prompts->queueAnswer(vbYes);
    EXPECT_TRUE(run(file, 0, true, false).succeeded);
    // The silent third run still succeeds and writes the log, but asks nothing, which is why only
    // two prompts are recorded.
    EXPECT_TRUE(run(file, 0, true, true).succeeded);

    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[1].text, QStringLiteral("Do you want to view the log file?"));
    EXPECT_EQ(prompts->shown()[1].buttons, vbQuestion + vbYesNo);
    EXPECT_EQ(prompts->shown()[1].title, QStringLiteral("Create Log?"));
    EXPECT_EQ(viewer->opened, QStringList{logPath()});

    // A log that cannot be written is skipped without a question.
    ASSERT_TRUE(QFile::remove(logPath()));
    // A folder under the log's name makes the log impossible to write. The run still succeeds but
    // reports no log path and asks no question.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(kLogName));
    const OverrideDayRunResult unwritable = run(file, 0, true, false);
    EXPECT_TRUE(unwritable.succeeded);
    EXPECT_TRUE(unwritable.logPath.isEmpty());
    EXPECT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(viewer->opened.size(), 1);
}

TEST_P(OverrideImport, ModuleOperationUsesTheDefaults)
{
    people_.add(1001);
    ScopedPromptScript prompts;
    const QString file = input("WhichDate,Master_Id,Type\r\n05 Mar 2007,1001,1\r\n06 Mar 2007,1001,0\r\n");
    EXPECT_TRUE(module_.ImportOverRideDays(file));
    EXPECT_EQ(overrideDays(), (QStringList{"1001|2007-03-05|1", "1001|2007-03-06|0"}));
    // Silent and without a log by default.
    EXPECT_TRUE(prompts->shown().isEmpty());
    // Only the input file is in the folder, which proves no log was written.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"days.csv"});

    // Passing silent as false makes the missing file show exactly one prompt.
    EXPECT_FALSE(module_.ImportOverRideDays(dir_.filePath(QStringLiteral("missing.csv")), 0, true, false));
    EXPECT_EQ(prompts->shown().size(), 1);

    // The log carries today's date in its name.
    const QString bad = input("WhichDate,Master_Id,Type\r\n05 Mar 2007,1001,x\r\n", QStringLiteral("bad.csv"));
    EXPECT_FALSE(module_.ImportOverRideDays(bad, 0, true));
    // The module passes no test date, so the log takes its name from the real current date in
    // ddMMyyyy form.
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("ImportOverrides_")
                                            + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                                            + QStringLiteral(".log"))));
}

// The facade's report, which the osp command reads to tell each outcome apart:
// the run's own outcome in full, in the module's session, silently.
TEST_P(OverrideImport, TheReportedImportTellsEachOutcomeApart)
{
    // Every case runs through the facade on the module's session with the same people, and 666
    // refused by the database. Each one checks the report's flags, its counts, and that it names
    // no log and no stop reason.
    people_.add(1001);
    people_.add(666);
    ScopedPromptScript prompts;
    struct Case {
        const char* name;
        QByteArray content; // none: no file
        qint32 masterId;
        bool succeeded, headerAccepted, databaseFailed;
        int linesRead, linesFailed;
    };
    const Case cases[] = {
        {"no file", QByteArray(), 0, false, false, false, 0, 0},
        {"refused header", "WhichDate,Type\r\n05 Mar 2007,1\r\n", 0, false, false, false, 0, 0},
        {"one line refused", "WhichDate,Master_Id,Type\r\n05 Mar 2007,1001,1\r\n06 Mar 2007,1001,7\r\n", 0, false, true,
         false, 2, 1},
        {"all kept, employee named", "WhichDate,Type\r\n08 Mar 2007,0\r\n", 1001, true, true, false, 1, 0},
        {"refused by the database", "WhichDate,Master_Id,Type\r\n09 Mar 2007,666,1\r\n", 0, false, true, true, 1, 0},
    };
    // The trigger goes in before the loop, so only the last case, whose line names 666, meets it.
    refuseOverrideDaysOf(666, false, isPostgres());
    if (HasFatalFailure())
        return;
    for (const Case& c : cases) {
        const QString file = c.content.isNull() ? dir_.filePath(QStringLiteral("missing.csv"))
                                                : input(c.content, QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        const OverrideImportReport report = ImportOverrideDaysReported(module_, file, c.masterId, false);
        EXPECT_EQ(report.succeeded, c.succeeded) << c.name;
        EXPECT_EQ(report.fileFound, !c.content.isNull()) << c.name;
        EXPECT_EQ(report.headerAccepted, c.headerAccepted) << c.name;
        EXPECT_EQ(report.databaseFailed, c.databaseFailed) << c.name;
        EXPECT_EQ(report.databaseError.contains(QLatin1String("refused")), c.databaseFailed) << c.name;
        EXPECT_EQ(report.linesRead, c.linesRead) << c.name;
        EXPECT_EQ(report.linesFailed, c.linesFailed) << c.name;
        EXPECT_TRUE(report.logPath.isEmpty()) << c.name;
        EXPECT_TRUE(report.stoppedBecause.isEmpty()) << c.name;
    }
    EXPECT_TRUE(prompts->shown().isEmpty()) << "the report never asks";
    // Only two days remain: the valid line from the case with one refused line, and the 8 March
    // day from the case that named its employee.
    EXPECT_EQ(overrideDays(), (QStringList{"1001|2007-03-05|1", "1001|2007-03-08|0"}));

    // A module that has not logged on imports nothing.
    OSPModule unconnected;
    const OverrideImportReport none = ImportOverrideDaysReported(
        unconnected, input("WhichDate,Master_Id,Type\r\n10 Mar 2007,1001,1\r\n", QStringLiteral("late.csv")), 0, false);
    EXPECT_FALSE(none.succeeded);
    EXPECT_FALSE(none.fileFound);
    EXPECT_EQ(overrideDays(), (QStringList{"1001|2007-03-05|1", "1001|2007-03-08|0"}));
}

// The fixture's cases are instantiated once for each database setup that OSP_INSTANTIATE_DB_TESTS
// provides.
OSP_INSTANTIATE_DB_TESTS(OverrideImport);

} // namespace
} // namespace osp::test
