/*
 * Database tests for removing override days listed in a CSV file. Like the import tests, they use
 * a fixed today of 12 March 2007 for log names, and they check results, logs and the stored table.
 * removeOverrideDays takes only the server, file and options, so no people lookup is involved, and
 * the fixture attaches no module. Each line deletes at most one matching row. The log uses its own
 * header and leaves Type empty unless the file has that column.
 */
#include "calendar/import/override_day_run.h"
#include "calendar/working_calendar.h"
#include "facade/osp_module.h"
#include "override_test_support.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp::test {
namespace {

// The date that names the logs (a function: the date type is not ready during static set-up).
OADate today() { return day(2007, 3, 12); }
// 12032007 is today() written as ddMMyyyy.
const QString kLogName = QStringLiteral("RemoveOverrides_12032007.log");
// The first column is headed File Name here, while the import log says Import File.
const QByteArray kLogHeader("File Name,Line Number,Result,WhichDate,Master_Id,Type\r\n");

class OverrideRemoval : public DbTest {
protected:
    QString input(const QByteArray& bytes, const QString& name = QStringLiteral("remove.csv"))
    {
        return writeFile(dir_.filePath(name), bytes);
    }

    // With masterId 0 the file must carry a Master_Id column, as the header test below shows.
    OverrideDayRunResult run(const QString& file, qint32 masterId = 0, bool createLog = true, bool silent = true)
    {
        OverrideDayRunOptions options;
        options.MasterId = masterId;
        options.CreateLog = createLog;
        options.Silent = silent;
        options.today = today();
        return removeOverrideDays(server(), file, options);
    }

    QString logPath() const { return dir_.filePath(kLogName); }

    QTemporaryDir dir_;
};

TEST_P(OverrideRemoval, EachLineDeletesOneMatchingDayAndIsLogged)
{
    addOverrideDay(1001, day(2007, 3, 5), 1);
    addOverrideDay(1001, day(2007, 3, 6), 0);
    addOverrideDay(1002, day(2007, 3, 5), 1);
    addOverrideDay(1002, day(2007, 3, 5), 0); // the same date twice: one line removes one
    addOverrideDay(1003, day(2007, 3, 5), 1);

    const QString file = input("WhichDate,Master_Id\r\n"
                               "05 Mar 2007,1001\r\n"
                               "07 Mar 2007,1001\r\n"
                               "31 Feb 2007,1001\r\n"
                               "05 Mar 2007,1002\r\n"
                               "05 Mar 2007,1002\r\n"
                               "05 Mar 2007,1002\r\n"
                               "05 Mar 2007,1003; DROP TABLE REF_SHIFT_PERSON_DAYS\r\n"
                               "2007-03-06,1001\r\n");
    const OverrideDayRunResult result = run(file);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.linesFailed, 4);
    const QByteArray f = file.toLatin1();
    EXPECT_EQ(readBytes(logPath()), kLogHeader + f + ",1,Deleted Successfully,05 Mar 2007,1001,\r\n" + f
                                        + " ,2,A Matching entry could not be found,07 Mar 2007,1001,\r\n" + f
                                        + ",3,'WhichDate' is not a valid date,31 Feb 2007,1001,\r\n" + f
                                        + ",4,Deleted Successfully,05 Mar 2007,1002,\r\n" + f
                                        + ",5,Deleted Successfully,05 Mar 2007,1002,\r\n" + f
                                        + " ,6,A Matching entry could not be found,05 Mar 2007,1002,\r\n" + f
                                        + " ,7,A Matching entry could not be found,05 Mar 2007,"
                                          "1003; DROP TABLE REF_SHIFT_PERSON_DAYS,\r\n"
                                        + f + ",8,Deleted Successfully,2007-03-06,1001,\r\n");
    EXPECT_EQ(overrideDays(), QStringList{"1003|2007-03-05|1"});
    EXPECT_EQ(server().transactionDepth(), 0);
}

// Type,WhichDate without an employee is refused. With 2002 named, only 2002's day goes, and the
// file's Type value is echoed in the log.
TEST_P(OverrideRemoval, CallerNamedEmployeeAndAnEchoedTypeColumn)
{
    addOverrideDay(1001, day(2007, 3, 5), 1);
    addOverrideDay(2002, day(2007, 3, 5), 1);
    // Header of WHICHDATE alone: accepted only with the employee named.
    const QString file = input("Type,WhichDate\r\n1,05 Mar 2007\r\n");
    EXPECT_FALSE(run(file, 0).headerAccepted);
    EXPECT_EQ(overrideDays().size(), 2);

    const OverrideDayRunResult result = run(file, 2002);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(readBytes(logPath()), kLogHeader + file.toLatin1() + ",1,Deleted Successfully,05 Mar 2007,2002,1\r\n");
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});

    // A MASTER_ID column is ignored when the caller names the employee.
    const QString withColumn = input("WhichDate,Master_Id\r\n05 Mar 2007,2002\r\n", QStringLiteral("b.csv"));
    // The file names 2002 but the caller names 1001, so 1001's day is deleted and the table ends
    // empty.
    EXPECT_TRUE(run(withColumn, 1001, false).succeeded);
    EXPECT_TRUE(overrideDays().isEmpty());
}

TEST_P(OverrideRemoval, ADatabaseFailureKeepsEveryDay)
{
    addOverrideDay(1001, day(2007, 3, 5), 1);
    addOverrideDay(666, day(2007, 3, 5), 1);
    // The trigger is set on DELETE, so removing 666's day raises an error. The rollback also
    // restores 1001's day, which was deleted on the earlier line.
    refuseOverrideDaysOf(666, true, isPostgres());
    if (HasFatalFailure())
        return;
    const QString file = input("WhichDate,Master_Id\r\n05 Mar 2007,1001\r\n05 Mar 2007,666\r\n");
    const OverrideDayRunResult result = run(file);
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.databaseFailed);
    // The database's own reason reaches the caller, as it does for an import.
    EXPECT_TRUE(result.databaseError.contains(QStringLiteral("refused"))) << result.databaseError.toStdString();
    EXPECT_EQ(overrideDays(), (QStringList{"666|2007-03-05|1", "1001|2007-03-05|1"}));
    EXPECT_EQ(server().transactionDepth(), 0);
    const QByteArray f = file.toLatin1();
    EXPECT_EQ(readBytes(logPath()), kLogHeader + f
                                        + ",1,Not Deleted - the database could not be updated,05 Mar 2007,1001,\r\n"
                                        + f + ",2,Not Deleted - the database could not be updated,05 Mar 2007,666,\r\n");
}

// The days cannot even be read: nothing is judged or removed, and the answer says
// the database failed and why, where it used to fail without either.
TEST_P(OverrideRemoval, ADayTableThatCannotBeReadIsADatabaseFailureWithItsReason)
{
    addOverrideDay(1001, day(2007, 3, 5), 1);
    const QString file = input("WhichDate,Master_Id\r\n05 Mar 2007,1001\r\n");
    // The day table is renamed away, so the run cannot read the days at all.
    ASSERT_TRUE(server().execute(QStringLiteral("ALTER TABLE REF_SHIFT_PERSON_DAYS RENAME TO HIDDEN_PERSON_DAYS")).ok())
        << server().lastError().toStdString();
    const OverrideDayRunResult result = run(file);
    // The table is renamed back before any check, so overrideDays and the later cases find it
    // again. This statement is an ASSERT, so a failure here stops the case.
    ASSERT_TRUE(server().execute(QStringLiteral("ALTER TABLE HIDDEN_PERSON_DAYS RENAME TO REF_SHIFT_PERSON_DAYS")).ok())
        << server().lastError().toStdString();
    EXPECT_TRUE(result.headerAccepted);
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.databaseFailed);
    // The database's message must name the missing table. The check ignores case.
    EXPECT_TRUE(result.databaseError.contains(QLatin1String("ref_shift_person_days"), Qt::CaseInsensitive))
        << result.databaseError.toStdString();
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});
    EXPECT_EQ(server().transactionDepth(), 0);
}

TEST_P(OverrideRemoval, MessagesOnlyWhenNotSilent)
{
    ScopedPromptScript prompts;
    addOverrideDay(1001, day(2007, 3, 5), 1);
    const QString missing = dir_.filePath(QStringLiteral("missing.csv"));
    const QString badHeader = input("WhichDate,Type\r\n05 Mar 2007,1\r\n");

    // These runs use the default silent setting and show nothing.
    EXPECT_FALSE(run(missing).succeeded);
    EXPECT_FALSE(run(badHeader).succeeded);
    EXPECT_TRUE(prompts->shown().isEmpty());

    EXPECT_FALSE(run(missing, 0, true, false).fileFound);
    EXPECT_FALSE(run(badHeader, 0, true, false).headerAccepted);
    ASSERT_EQ(prompts->shown().size(), 2);
    // The removal's missing-file text capitalises Specified, unlike the import's.
    EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Sorry, the Specified file was not found."));
    EXPECT_EQ(prompts->shown()[1].text, QStringLiteral("The file specified is not in the correct format."));
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});
}

TEST_P(OverrideRemoval, ModuleOperation)
{
    // This case builds its own module and attaches it to the session, because the fixture does
    // not.
    OSPModule module;
    attachTestSession(module);
    addOverrideDay(1001, day(2007, 3, 5), 1);
    addOverrideDay(1001, day(2007, 3, 6), 1);
    const QString file = input("WhichDate\r\n06 Mar 2007\r\n");
    const quint64 calendarBefore = workingCalendarGeneration();
    // Only the 6 March day matches, and removing it makes the working calendar re-read.
    EXPECT_TRUE(module.RemoveOverRideDays(file, 1001));
    EXPECT_EQ(overrideDays(), QStringList{"1001|2007-03-05|1"});
    // The working-day calendar reads override days afresh after a removal.
    EXPECT_GT(workingCalendarGeneration(), calendarBefore);
    // A second call with nothing left to match returns false.
    EXPECT_FALSE(module.RemoveOverRideDays(file, 1001));
}

OSP_INSTANTIATE_DB_TESTS(OverrideRemoval);

} // namespace
} // namespace osp::test
