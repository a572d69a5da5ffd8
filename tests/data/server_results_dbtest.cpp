/*
 * Database tests, run once for each backend the fixture instantiates, of how the data server
 * reports success and failure through its Result and Status values. The cases check that a
 * failure's reason text matches lastError and carries no code, and that execute counts the rows it
 * changed. They also check that a refused setting write reads as unsaved, that a commit after an
 * inner rollback fails and keeps nothing, and that a server never logged on fails with one fixed
 * reason. The fixture's setting helper reads values back, and refuseSettingsWrites plants database
 * triggers for the refusal case.
 */
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace osp;
using osp::test::DbTest;

namespace {

class ServerResultsTest : public DbTest {
protected:
    // Makes every insert into and update of REF_OSP_SETTINGS fail in the database
    // itself, after the row was read and staged: the write is what fails.
    void refuseSettingsWrites()
    {
        QStringList statements;
        // PostgreSQL triggers need a separate trigger function, and one trigger there can cover
        // both INSERT and UPDATE.
        if (isPostgres()) {
            statements << QStringLiteral("CREATE FUNCTION refuse_settings() RETURNS trigger AS $body$ BEGIN "
                                         "RAISE EXCEPTION 'settings refused'; END $body$ LANGUAGE plpgsql")
                       << QStringLiteral("CREATE TRIGGER refuse_settings BEFORE INSERT OR UPDATE ON REF_OSP_SETTINGS "
                                         "FOR EACH ROW EXECUTE FUNCTION refuse_settings()");
        } else {
            // These SQLite triggers each name a single event, so inserts and updates each get
            // their own trigger raising the same message.
            statements << QStringLiteral("CREATE TRIGGER refuse_settings_insert BEFORE INSERT ON REF_OSP_SETTINGS "
                                         "BEGIN SELECT RAISE(ABORT, 'settings refused'); END")
                       << QStringLiteral("CREATE TRIGGER refuse_settings_update BEFORE UPDATE ON REF_OSP_SETTINGS "
                                         "BEGIN SELECT RAISE(ABORT, 'settings refused'); END");
        }
        // A fatal assertion inside this void helper returns only from the helper, so the calling
        // test carries on after a failed trigger creation.
        for (const QString& sql : statements)
            ASSERT_TRUE(server().execute(sql)) << server().lastError().toStdString();
    }

    QString setting(const QString& param)
    {
        const Result<RecordsetPtr> rs = server().fetch(QStringLiteral("SELECT Val FROM REF_OSP_SETTINGS WHERE Param = ?"), {Value(param)});
        if (!rs)
            return QStringLiteral("<unreadable>");
        return rs.value()->EOF_() ? QStringLiteral("<none>") : rs.value()->value(QStringLiteral("Val")).toString();
    }
};

// Every failing operation says why, and says what lastError says, so callers that
// still read lastError and callers that read the Result agree.
TEST_P(ServerResultsTest, EveryFailureCarriesTheReasonLastErrorKeeps)
{
    // Without its key column the rows cannot be written back.
    RecordsetPtr readOnly = server().FetchSQL(QStringLiteral("SELECT Param, Val FROM REF_OSP_SETTINGS WHERE Ndx = 0"));
    // The fetch omits Ndx, so the staged new row below is what batchUpdate is later asked to write
    // and cannot.
    ASSERT_TRUE(readOnly);
    ASSERT_TRUE(readOnly->AddNew());
    ASSERT_TRUE(readOnly->setValue(QStringLiteral("Param"), Value(QStringLiteral("A"))));
    ASSERT_TRUE(readOnly->Update());

    struct Case {
        const char* what;
        std::function<Error()> run;
    };
    // Every case returns only its Error, so the loop checks them all the same way; the lambdas
    // capture by reference, so they use this test's server and readOnly.
    const Case cases[] = {
        {"a read of a missing table", [&] { return server().fetch(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")).error(); }},
        {"a statement that does not parse", [&] { return server().execute(QStringLiteral("UPDAT nothing")).error(); }},
        {"a batch of a result that is no table's", [&] { return server().batchUpdate(readOnly).error(); }},
        {"a commit without a transaction", [&] { return server().CommitTrans().error(); }},
        {"an employee lock outside a transaction", [&] { return server().LockEmployee(1001).error(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Error error = c.run();
        EXPECT_FALSE(error.text.isEmpty());
        // Compared straight after each call, because lastError is the server's most recent reason.
        EXPECT_EQ(error.text, server().lastError());
        EXPECT_FALSE(error.code.has_value()) << "the data layer has no host error numbers";
    }
    // The older entry points agree: fetch is not ok, ExecuteSQL answers with the string "Failure",
    // and BatchUpdate2 returns false.
    EXPECT_FALSE(server().fetch(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")).ok());
    EXPECT_EQ(server().ExecuteSQL(QStringLiteral("UPDAT nothing")), QStringLiteral("Failure"));
    EXPECT_FALSE(server().BatchUpdate2(readOnly));
}

TEST_P(ServerResultsTest, ExecuteCountsTheRowsChangedAndAFailureChangesNone)
{
    ASSERT_TRUE(server().execute(QStringLiteral("INSERT INTO REF_OSP_SETTINGS (Param, Val) VALUES (?, ?)"),
                                 {Value(QStringLiteral("A")), Value(QStringLiteral("1"))}));
    ASSERT_TRUE(server().execute(QStringLiteral("INSERT INTO REF_OSP_SETTINGS (Param, Val) VALUES (?, ?)"),
                                 {Value(QStringLiteral("B")), Value(QStringLiteral("1"))}));
    const Result<int> changed = server().execute(QStringLiteral("UPDATE REF_OSP_SETTINGS SET Val = ? WHERE Val = ?"),
                                                 {Value(QStringLiteral("2")), Value(QStringLiteral("1"))});
    ASSERT_TRUE(changed) << changed.error().text.toStdString();
    // Both rows inserted above have Val "1", so both A and B are changed to "2".
    EXPECT_EQ(changed.value(), 2);
    EXPECT_EQ(server().rowsAffected(), 2);

    const Result<int> none = server().execute(QStringLiteral("UPDATE REF_OSP_SETTINGS SET Val = ? WHERE Val = ?"),
                                              {Value(QStringLiteral("3")), Value(QStringLiteral("no such"))});
    // A WHERE clause matching nothing gives a successful Result holding 0.
    ASSERT_TRUE(none) << "changing no row is not a failure";
    EXPECT_EQ(none.value(), 0);

    const Result<int> duplicate = server().execute(QStringLiteral("INSERT INTO REF_OSP_SETTINGS (Param, Val) VALUES (?, ?)"),
                                                   {Value(QStringLiteral("A")), Value(QStringLiteral("1"))});
    EXPECT_FALSE(duplicate) << "the key is unique";
    EXPECT_EQ(server().rowsAffected(), 0);
    // A still holds "2" from the update, so the failed duplicate insert changed nothing.
    EXPECT_EQ(setting(QStringLiteral("A")), QStringLiteral("2"));
}

// A setting whose write the database refused must not read as saved, neither for
// a new row nor for a changed one; the reason is the database's.
TEST_P(ServerResultsTest, ASettingTheDatabaseRefusedIsNotReportedAsSaved)
{
    // Saved before the triggers exist, so a row is already there for the update case below.
    ASSERT_TRUE(SaveOSPSetting(server(), QStringLiteral("Kept"), QStringLiteral("old")));
    refuseSettingsWrites();

    const Status added = SaveOSPSetting(server(), QStringLiteral("New"), QStringLiteral("x"));
    EXPECT_FALSE(added);
    EXPECT_TRUE(added.error().text.contains(QStringLiteral("settings refused"))) << added.error().text.toStdString();
    // The refused insert left no row behind.
    EXPECT_EQ(setting(QStringLiteral("New")), QStringLiteral("<none>"));

    const Status changed = SaveOSPSetting(server(), QStringLiteral("Kept"), QStringLiteral("new"));
    EXPECT_FALSE(changed);
    // The refused update left the earlier value in place.
    EXPECT_EQ(setting(QStringLiteral("Kept")), QStringLiteral("old"));
    EXPECT_EQ(server().transactionDepth(), 0) << "the failed batch closed its transaction";
}

TEST_P(ServerResultsTest, ACommitAfterAFailedStepInsideSaysSoAndKeepsNothing)
{
    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    ASSERT_TRUE(server().execute(QStringLiteral("INSERT INTO REF_OSP_SETTINGS (Param, Val) VALUES (?, ?)"),
                                 {Value(QStringLiteral("A")), Value(QStringLiteral("1"))}));
    // An inner level is opened and rolled back, which marks the whole all-or-nothing transaction
    // as failed.
    ASSERT_TRUE(server().BeginTrans());
    server().RollbackTrans();
    const Status committed = server().CommitTrans();
    EXPECT_FALSE(committed);
    EXPECT_TRUE(committed.error().text.contains(QStringLiteral("cannot be committed"))) << committed.error().text.toStdString();
    // After the refused commit the outer level is still open and must be rolled back; this also
    // discards the insert made inside it.
    EXPECT_TRUE(server().RollbackTrans());
    EXPECT_EQ(setting(QStringLiteral("A")), QStringLiteral("<none>"));
}

// A server that never logged on fails every operation with the same plain reason;
// a transaction used to fail without any.
TEST_P(ServerResultsTest, AServerNotLoggedOnSaysSo)
{
    // A new server from CreateDataServer that has never called login.
    auto idle = CreateDataServer();
    const QString notLoggedOn = QStringLiteral("not logged on");
    EXPECT_EQ(idle->BeginTrans().error().text, notLoggedOn);
    EXPECT_EQ(idle->BeginAllOrNothingTrans().error().text, notLoggedOn);
    EXPECT_EQ(idle->EnsureSchema().error().text, notLoggedOn);
    EXPECT_EQ(idle->fetch(QStringLiteral("SELECT 1")).error().text, notLoggedOn);
    EXPECT_EQ(idle->execute(QStringLiteral("DELETE FROM REF_OSP_SETTINGS")).error().text, notLoggedOn);
    // The rows to batch come from the logged-on server, since the idle one can fetch nothing.
    EXPECT_EQ(idle->batchUpdate(server().NewRowsOf(QStringLiteral("REF_OSP_SETTINGS"))).error().text, notLoggedOn);
    EXPECT_EQ(idle->lastError(), notLoggedOn);
    // A database file in a folder that does not exist makes LoginDB answer "Failure".
    EXPECT_EQ(idle->LoginDB(QStringLiteral("sqlite"), QStringLiteral("/no/such/folder/x.sqlite"), QString(), QString()),
              QStringLiteral("Failure"));
    // SQLite given an empty file name fails with its own reason rather than "not logged on".
    const Status login = idle->login(QStringLiteral("sqlite"), QString(), QString(), QString());
    EXPECT_EQ(login.error().text, QStringLiteral("no database file given"));
}

// Registers the fixture's tests once for each database backend the fixture supports.
OSP_INSTANTIATE_DB_TESTS(ServerResultsTest);

} // namespace
