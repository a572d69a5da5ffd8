// Programs that share one database, and failures that must be told rather than
// passed off as success: several programs saving one employee at once, a
// read-only database, an employee or absence type that does not exist, refused
// override files, and the causes behind a failed log-on or a refused absence.
#include "osp_command.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <unistd.h>
#include <vector>

namespace osp::test {
namespace {

// Shortens the many UTF-8 literals below into QStrings.
QString S(const char* text) { return QString::fromUtf8(text); }

// Makes an SQLite file unwritable for this process too (root ignores file
// modes, so the file is made immutable then) and undoes it afterwards.
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path) : path_(path)
    {
        // A non-root owner only has to lose the write bits for the file to refuse writes.
        if (geteuid() != 0) {
            ok_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            return;
        }
        // As root, the file counts as unwritable only if chattr exits with 0, and only then does
        // the destructor clear the flag again.
        immutable_ = QProcess::execute(S("chattr"), {S("+i"), path_}) == 0;
        ok_ = immutable_;
    }
    ~UnwritableFile()
    {
        // Without the immutable flag this branch also runs when setPermissions failed, and it
        // leaves owner read and write only, whatever the modes were before.
        if (immutable_)
            QProcess::execute(S("chattr"), {S("-i"), path_});
        else
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
    bool immutable_ = false;
};

class OspReliability : public DbTest {
protected:
    // Every test starts from the example's world plus a second employee, 1002, on the same plan
    // with one sickness absence of its own.
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base fixture has skipped or failed there is no database to seed, so the rest is
        // left out.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(files_.isValid());
        // The example's world with a second employee on the same plan.
        QFile example(examplesDir().filePath(S("sickness_full_to_half_pay.json")));
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        QJsonObject world = QJsonDocument::fromJson(example.readAll()).object();
        QJsonArray employees = world.value(S("employees")).toArray();
        // The second employee is a copy of the first employee record with only Master_Id and
        // Surname changed, so it has the same details otherwise.
        QJsonObject second = employees.first().toObject();
        second.insert(S("Master_Id"), 1002);
        second.insert(S("Surname"), S("Okafor"));
        employees.append(second);
        world.insert(S("employees"), employees);
        QJsonArray steps = world.value(S("steps")).toArray();
        steps.append(QJsonObject{{S("op"), S("AssignPlan")}, {S("lMasterId"), 1002},
                                 {S("Plan_Name"), S("Company Sick Pay")}, {S("dtAssignmentDate"), S("2024-01-01")}});
        // A five-day sickness absence, 2024-02-05 to 2024-02-09, so employee 1002 has stored
        // figures that a plan recalculation must write.
        steps.append(QJsonObject{{S("op"), S("CreateNewAbsenceRecord")},
                                 {S("absence"), QJsonObject{{S("Master_Id"), 1002}, {S("Reason"), S("Sick")},
                                                           {S("Start_Date"), S("2024-02-05")}, {S("End_Date"), S("2024-02-09")}}}});
        world.insert(S("steps"), steps);
        const QString path = writeFile(S("world.json"), QJsonDocument(world).toJson());
        // The whole world is loaded through osp run into the fixture's database, and a non-zero
        // exit stops the test before it starts.
        const CommandResult r = runOsp({S("run"), path}, &database());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    // Each command gets --today 2024-12-31, so its results do not depend on the date the tests
    // run.
    CommandResult osp(QStringList args) { return runOsp(args << S("--today") << S("2024-12-31"), &database()); }

    // Starts the program and returns at once: the caller must wait for it and read its output, and
    // the process is killed if the pointer is destroyed first.
    std::unique_ptr<QProcess> startOsp(QStringList args)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // databaseArgs is handed the environment to add to, and that same environment is set on
        // the process before it starts.
        args << S("--today") << S("2024-12-31") << databaseArgs(database(), &env);
        process->setProcessEnvironment(env);
        process->start(ospBinary(), args);
        return process;
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(files_.filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return file.fileName();
    }

    // What the component keeps of an employee, as text: every absence's totals,
    // every plan year's figures and the number of daily rows.
    QString storedFigures(qint32 masterId)
    {
        // Each row becomes its fields joined by '|', and the rows are joined by newlines, so two
        // calls can be compared as text.
        QStringList lines;
        const QList<Value> id{Value(int(masterId))};
        auto add = [&](const QString& sql) {
            RecordsetPtr rs = server().FetchSQL(sql, id);
            // A failed query becomes a "cannot read" line, not an empty result, so a comparison of
            // two reads still shows the failure.
            if (!rs) {
                lines << S("cannot read: ") + server().lastError();
                return;
            }
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                QStringList cells;
                for (int f = 0; f < rs->FieldCount(); ++f)
                    cells << rs->value(f).toString();
                lines << cells.join(QLatin1Char('|'));
            }
        };
        // Every query orders its rows, so the text only changes when the stored values change.
        add(S("SELECT Start_Date, End_Date, Working_Days_Lost, Full_Pay_Days_In_Period, ReducedPay1_Pay_Days_In_Period, "
              "ReducedPay2_Pay_Days_In_Period, No_Pay_Days_In_Period, Absence_Cost_In_Period FROM DB_OSP_ABSENCE "
              "WHERE Master_Id = ? ORDER BY Start_Date"));
        add(S("SELECT Plan_Type, Start_Date, Full_Taken, Reduced1_Taken, Reduced2_Taken, NoPay_Taken, Full_Remaining "
              "FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Plan_Type, Start_Date"));
        // Only the number of daily rows is taken, not their contents.
        add(S("SELECT COUNT(*) AS N FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ?"));
        return lines.join(QLatin1Char('\n'));
    }

    int absenceCount(qint32 masterId)
    {
        RecordsetPtr rs = server().FetchSQL(S("SELECT COUNT(*) AS N FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(int(masterId))});
        // -1 when the query fails, which no real count can equal.
        return rs ? int(rs->value(S("N")).toLong()) : -1;
    }

    // From here on no program can write to the database; false when that cannot be arranged.
    bool makeReadOnly()
    {
        // On PostgreSQL the setting applies to sessions opened later, which covers every osp
        // process the test starts after this.
        if (isPostgres())
            return server().ExecuteSQL(S("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(database().databaseName()))
                == S("Success");
        // A rollback journal needs no files beside the database to read it.
        if (server().ExecuteSQL(S("PRAGMA journal_mode=DELETE")) != S("Success"))
            return false;
        // Kept in a member so that TearDown makes the file writable again even when the test fails
        // first.
        unwritable_ = std::make_unique<UnwritableFile>(database().databaseName());
        return unwritable_->ok();
    }

    // A refusal must exit non-zero and write exactly one newline-ended line to standard error,
    // without the Qt PostgreSQL driver name in it.
    static void expectOneLine(const CommandResult& r)
    {
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(S("QPSQL"))) << r.err.toStdString();
    }

    QTemporaryDir files_;
    std::unique_ptr<UnwritableFile> unwritable_;

    void TearDown() override
    {
        // The file is made writable again before the base fixture's teardown runs.
        unwritable_.reset();
        DbTest::TearDown();
    }
};

TEST_P(OspReliability, ProgramsSavingOneEmployeeAtOnceTakeTurnsAndLeaveNoStaleTotals)
{
    // Rounds of programs started together, each adding one day of sickness to
    // the same employee: every one must get its turn, and what is stored must be
    // what a fresh recalculation makes of all the absences.
    const int rounds = 3;
    // Six processes per round, all started before any is waited on, so they compete for the same
    // employee.
    const int together = 6;
    QDate day(2024, 7, 1);
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < together; ++i) {
            const QString date = day.toString(Qt::ISODate);
            running.push_back(startOsp({S("absence"), S("add"), S("--employee"), S("1001"), S("--type"), S("Sick"),
                                        S("--from"), date, S("--to"), date}));
            // From 2024-07-01, a Monday, the dates go Mon 1, Wed 3, Fri 5, Mon 8 and so on: Friday
            // moves three days and every other day two, so each date is a weekday and no two are
            // next to each other.
            day = day.addDays(day.dayOfWeek() == 5 ? 3 : 2);
        }
        // Up to 120 seconds each, since a process may wait on the others' locks; each one must
        // succeed and print nothing on standard error.
        for (const auto& process : running) {
            ASSERT_TRUE(process->waitForFinished(120000));
            const QString err = QString::fromUtf8(process->readAllStandardError());
            EXPECT_EQ(process->exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
    // The two absences employee 1001 starts with, plus one per process: 2 + 3 × 6 = 20.
    EXPECT_EQ(absenceCount(1001), 2 + rounds * together);

    const QString stored = storedFigures(1001);
    const CommandResult recalc = osp({S("recalc"), S("--employee"), S("1001")});
    ASSERT_EQ(recalc.exitCode, 0) << recalc.err.toStdString();
    // A recalculation that changes nothing shows the concurrent saves left totals equal to a fresh
    // calculation of all the absences.
    EXPECT_EQ(storedFigures(1001), stored);
}

TEST_P(OspReliability, WritesToAReadOnlyDatabaseFailAloud)
{
    // A stored total a recalculation must put right, so that it has something to write.
    ASSERT_EQ(server().ExecuteSQL(S("UPDATE DB_OSP_YEARLY_BREAKDOWN SET NoPay_Taken = 99")), S("Success"));
    // One valid override line, so the import reaches the point of writing.
    const QString overrides = writeFile(S("days.csv"), "WHICHDATE,TYPE\n01 Jul 2024,1\n");
    ASSERT_TRUE(makeReadOnly()) << "the database cannot be made read-only here";

    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"recalc one employee", {S("recalc"), S("--employee"), S("1001")}},
        {"recalc a plan", {S("recalc"), S("--plan"), S("Company Sick Pay")}},
        {"recalc everyone", {S("recalc"), S("--all")}},
        {"add an absence",
         {S("absence"), S("add"), S("--employee"), S("1001"), S("--type"), S("Sick"), S("--from"), S("2024-09-02"), S("--to"),
          S("2024-09-03")}},
        {"import override days", {S("import-overrides"), overrides, S("--employee"), S("1001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = osp(c.args);
        // Each command must fail on its own with a message that names the read-only state, and
        // print no success word.
        expectOneLine(r);
        EXPECT_TRUE(r.err.contains(S("read-only"))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(S("Recalculated")) || r.out.contains(S("Added")) || r.out.contains(S("Imported")))
            << r.out.toStdString();
    }
    // A minimum still at 99 means no command rewrote any yearly row.
    RecordsetPtr years = server().FetchSQL(S("SELECT MIN(NoPay_Taken) AS Low FROM DB_OSP_YEARLY_BREAKDOWN"));
    ASSERT_TRUE(years);
    EXPECT_EQ(years->value(S("Low")).toDouble(), 99.0);
}

// Both employees on the plan fail to save, so the single error line points to a file listing them
// instead of printing each one.
TEST_P(OspReliability, ManyFailedEmployeesMakeOneLineThatNamesTheList)
{
    ASSERT_EQ(server().ExecuteSQL(S("UPDATE DB_OSP_YEARLY_BREAKDOWN SET NoPay_Taken = 99")), S("Success"));
    ASSERT_TRUE(makeReadOnly()) << "the database cannot be made read-only here";
    const CommandResult r = osp({S("recalc"), S("--plan"), S("Company Sick Pay")});
    expectOneLine(r);
    // The path is taken as everything up to the first whitespace after "listed in".
    const QRegularExpressionMatch listed = QRegularExpression(S("listed in (\\S+)")).match(r.err);
    ASSERT_TRUE(listed.hasMatch()) << r.err.toStdString();
    QFile list(listed.captured(1));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << list.fileName().toStdString();
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The list file is deleted once it has been read, before the checks, so a failed check leaves
    // no file behind.
    list.remove();
    // One line per employee, in the order 1001 and then 1002, each starting with the id and a
    // colon.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith(S("1001: "))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(S("1002: "))) << lines.at(1).toStdString();
}

TEST_P(OspReliability, RecalculatingWhatDoesNotExistIsRefused)
{
    // 4242 is no employee of the seeded world, so nothing must be recalculated.
    const CommandResult nobody = osp({S("recalc"), S("--employee"), S("4242")});
    expectOneLine(nobody);
    EXPECT_TRUE(nobody.err.contains(S("no employee 4242"))) << nobody.err.toStdString();
    EXPECT_FALSE(nobody.out.contains(S("Recalculated")));

    // Employee 1001 exists but no plan has the absence type Dental, so this is refused for the
    // type alone.
    const CommandResult noType = osp({S("recalc"), S("--employee"), S("1001"), S("--type"), S("Dental")});
    expectOneLine(noType);
    EXPECT_TRUE(noType.err.contains(S("no plan is of the absence type \"Dental\""))) << noType.err.toStdString();

    // The same employee with the type Sick succeeds, which shows the refusal above came from the
    // type.
    const CommandResult fine = osp({S("recalc"), S("--employee"), S("1001"), S("--type"), S("Sick")});
    EXPECT_EQ(fine.exitCode, 0) << fine.err.toStdString();
    EXPECT_TRUE(fine.out.contains(S("Recalculated")));
}

TEST_P(OspReliability, EachOverrideImportOutcomeHasItsOwnMessage)
{
    struct Case {
        const char* name;
        QByteArray content;
        int exitCode; // 0 or "not 0"
        const char* message;
    };
    // Exit code 2 means some or all of the file was refused, while a file with only a header still
    // succeeds because nothing in it was refused.
    const Case cases[] = {
        {"good and bad lines", "WHICHDATE,TYPE\n01 Jul 2024,1\n02 Jul 2024,7\n", 2, "1 of 2 lines imported and kept, 1 refused"},
        {"a refused header", "WHEN,TYPE\n01 Jul 2024,1\n", 2, "the header \"WHEN,TYPE\" is not accepted"},
        {"an empty file", "", 2, "is empty: nothing was imported"},
        {"only a header", "WHICHDATE,TYPE\n", 0, "has no lines after its header"},
        {"every line good", "WHICHDATE,TYPE\n03 Jul 2024,0\n", 0, "Imported 1 override day from"},
    };
    // Numbers the files, so each case writes its own file and none overwrites another.
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(S("overrides%1.csv").arg(++file), c.content);
        const CommandResult r = osp({S("import-overrides"), path, S("--employee"), S("1001")});
        if (c.exitCode == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(S(c.message))) << r.out.toStdString();
        } else {
            expectOneLine(r);
            EXPECT_TRUE(r.err.contains(S(c.message))) << r.err.toStdString();
            // A failure must not claim that nothing was kept: in the mixed file the good line is
            // kept.
            EXPECT_FALSE(r.err.contains(S("nothing was kept"))) << r.err.toStdString();
        }
    }
    // The good line of the mixed file was kept, as was the good file's.
    RecordsetPtr kept = server().FetchSQL(S("SELECT WhichDate FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = 1001 ORDER BY WhichDate"));
    ASSERT_TRUE(kept);
    QStringList dates;
    for (kept->MoveFirst(); !kept->EOF_(); kept->MoveNext())
        dates << formatIsoDate(kept->value(S("WhichDate")).toDate());
    // 2024-07-01 comes from the mixed file and 2024-07-03 from the good file; the type 7 line and
    // the line under the refused header are not stored.
    EXPECT_EQ(dates, (QStringList{S("2024-07-01"), S("2024-07-03")}));
}

TEST_P(OspReliability, ARefusedAbsenceSaysWhy)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* cause;
    };
    // The overlap dates fall inside an absence employee 1001 already has, and 2022 is before the
    // employee's start, so each case is refused for one different cause.
    const Case cases[] = {
        {"an overlap", "2024-03-20", "2024-03-21", "overlap with an existing absence"},
        {"before the employee started", "2022-05-02", "2022-05-03", "was not an employee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = osp({S("absence"), S("add"), S("--employee"), S("1001"), S("--type"), S("Sick"), S("--from"),
                                     S(c.from), S("--to"), S(c.to)});
        expectOneLine(r);
        EXPECT_TRUE(r.err.contains(S("the absence was not added: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(S(c.cause))) << r.err.toStdString();
    }
    // Still only the two starting absences, so neither refused add left a row.
    EXPECT_EQ(absenceCount(1001), 2);
}

TEST_P(OspReliability, AnEmployeeHeldByAnotherProgramTooLongIsReportedAsLocked)
{
    // Another program holds the employee (SQLite: the whole database) and does
    // not let go: the command waits its time, then says so.
    QSqlDatabase other;
    std::unique_ptr<TransactionGuard> held;
    // A unique connection name, so the second SQLite connection cannot clash with any other
    // connection Qt already knows.
    const QString name = S("osp_holder_") + QUuid::createUuid().toString(QUuid::Id128);
    if (isPostgres()) {
        held = std::make_unique<TransactionGuard>(server());
        ASSERT_TRUE(held->isOpen());
        // On PostgreSQL the test's own connection opens a transaction and locks employee 1001
        // until the guard is reset.
        ASSERT_TRUE(server().LockEmployee(1001)) << server().lastError().toStdString();
    } else {
        other = QSqlDatabase::addDatabase(S("QSQLITE"), name);
        other.setDatabaseName(database().databaseName());
        ASSERT_TRUE(other.open());
        QSqlQuery begin(other);
        // BEGIN IMMEDIATE takes the SQLite write lock at once, which locks out writes to the whole
        // database, not just to one employee.
        ASSERT_TRUE(begin.exec(S("BEGIN IMMEDIATE")));
    }
    const CommandResult r = osp({S("absence"), S("add"), S("--employee"), S("1001"), S("--type"), S("Sick"), S("--from"),
                                 S("2024-09-02"), S("--to"), S("2024-09-03")});
    // The lock is released only after the command has given up, so the command cannot have waited
    // it out.
    if (isPostgres()) {
        held.reset();
    } else {
        QSqlQuery(other).exec(S("ROLLBACK"));
        other.close();
        // The handle is dropped before removeDatabase, because Qt warns about removing a
        // connection that is still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    expectOneLine(r);
    EXPECT_TRUE(r.err.contains(S("the absence was not added: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(S("lock"))) << r.err.toStdString();
    // Still two absences: the locked add wrote nothing.
    EXPECT_EQ(absenceCount(1001), 2);
}

TEST_P(OspReliability, AFailedLogOnSaysWhyInOneLine)
{
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        const char* cause;
        // When true, the check for the log-on wording is skipped, because the refusal comes before
        // any log-on.
        bool refusedBeforeLogOn = false;
    };
    std::vector<Case> cases;
    if (isPostgres()) {
        // A password that differs from the real one only by its prefix.
        const QString wrong = S("not-") + database().password();
        const QString server = database().dataSource();
        const QStringList account{S("--user"), database().user()};
        cases.push_back({"a wrong password", QStringList{S("--server"), server, S("--database"), database().databaseName()} + account,
                         wrong, "the server refused the account or password"});
        cases.push_back({"a missing database", QStringList{S("--server"), server, S("--database"), S("osp_no_such_db")} + account,
                         database().password(), "the database does not exist on the server"});
        // Port 1 on the local host, where the connection is expected to fail.
        cases.push_back({"an unreachable server", QStringList{S("--server"), S("127.0.0.1:1"), S("--database"), S("x")} + account,
                         database().password(), "the server cannot be reached"});
    } else {
        // 200 repeats of a 28-byte sentence make a 5,600-byte file that is not an SQLite database.
        const QString damaged = writeFile(S("damaged.sqlite"), QByteArray("this is no database at all. ").repeated(200));
        // Refused before any log-on: the file is checked read-only first.
        cases.push_back({"a damaged file", {S("--db"), damaged}, QString(), "is not a database of this component", true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the program only through the environment, and for SQLite it is
        // empty.
        env.insert(S("OSP_DB_PASSWORD"), c.password);
        process.setProcessEnvironment(env);
        process.start(ospBinary(), QStringList{S("absence"), S("list"), S("--employee"), S("1001")} + c.args);
        ASSERT_TRUE(process.waitForFinished(60000));
        CommandResult r;
        r.exitCode = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        expectOneLine(r);
        if (!c.refusedBeforeLogOn) {
            EXPECT_TRUE(r.err.contains(S("could not log onto the database"))) << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.contains(S(c.cause))) << r.err.toStdString();
        // A password given to the program must never be echoed in its error message.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(r.err.contains(c.password)) << r.err.toStdString();
        }
    }
}

// Instantiates the parameterized tests for the database backends the shared macro supplies.
OSP_INSTANTIATE_DB_TESTS(OspReliability);

} // namespace
} // namespace osp::test
