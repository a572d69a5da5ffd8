/*
 * Logs the module on with the test database's own credentials and writes a settings row through
 * the resulting DataServer. It then makes a second logon that must fail, and checks both the error
 * the host receives and that the first connection still serves reads.
 */
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class InitialiseTest : public DbTest {};

TEST_P(InitialiseTest, LogsOnAndAWrongLogOnLeavesTheWorkingConnection)
{
    OSPModule module;
    TestHost host(module);
    QString source = database().dataSource(), name = database().databaseName(), user = QStringLiteral("payroll"),
            account = database().user(), password = database().password(), office;
    // A successful logon makes this module the current one and records the user name passed in,
    // without raising any error.
    ASSERT_TRUE(module.Initialise(source, name, user, account, password, office));
    EXPECT_EQ(CurrentModule(), &module);
    EXPECT_EQ(module.UserName(), QStringLiteral("payroll"));
    EXPECT_EQ(host.errors().size(), 0);
    ASSERT_TRUE(DataServer());
    // This row is read back after the failed logon to show that the working connection was kept.
    ASSERT_EQ(DataServer()->ExecuteSQL(QStringLiteral("INSERT INTO REF_OSP_SETTINGS (Param, Val) VALUES (?, ?)"),
                                       {Value(QStringLiteral("k")), Value(QStringLiteral("v"))}),
              QStringLiteral("Success"));

    QString wrongPassword = QStringLiteral("not-the-password");
    // On PostgreSQL the wrong password alone makes the logon fail. On the other backend the
    // failure is forced with a database file in a folder that does not exist.
    QString badName = isPostgres() ? name : QStringLiteral("/no/such/folder/osp.sqlite");
    EXPECT_FALSE(module.Initialise(source, badName, user, account, wrongPassword, office));
    ASSERT_EQ(host.errors().size(), 1);
    // Exactly one error reaches the host, with a fixed description that echoes none of the input.
    EXPECT_EQ(host.errors().first()->Number(), 102);
    EXPECT_EQ(host.errors().first()->Level(), 0);
    EXPECT_EQ(host.errors().first()->Description(), QStringLiteral("Could not log onto the database."));
    EXPECT_FALSE(host.errors().first()->Description().contains(wrongPassword));
    // The fixed text cannot say why; the cause does, and never holds the password.
    const QString cause = host.errors().first()->Cause();
    EXPECT_TRUE(cause.contains(isPostgres() ? QStringLiteral("the server refused the account or password")
                                            : QStringLiteral("the database file cannot be opened")))
        << cause.toStdString();
    EXPECT_FALSE(cause.contains(wrongPassword)) << cause.toStdString();
    ASSERT_TRUE(DataServer());
    // The settings row written before the failure is still found, so the failed attempt did not
    // replace the connection.
    RecordsetPtr rs = DataServer()->FetchSQL(QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"),
                                             {Value(QStringLiteral("k"))});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);
}

OSP_INSTANTIATE_DB_TESTS(InitialiseTest);

} // namespace
