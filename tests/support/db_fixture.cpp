/*
 * Creates a fresh database for each test case and the fixture that logs on to it. For SQLite the
 * database is a file in a temporary directory that is kept until the TestDatabase is destroyed.
 * For PostgreSQL it is a uniquely named database, created and later dropped over a shared admin
 * connection. DbTest::SetUp logs a new data server on, builds the schema and makes the session
 * both the active one and the one testSession returns; TearDown releases them again.
 */
#include "support/db_fixture.h"

#include "facade/osp_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <unistd.h>

namespace osp::test {
namespace {

// Set only while a DbTest case runs, for testSession and attachTestSession.
SessionPtr g_testSession;

QString env(const char* name) { return qEnvironmentVariable(name); }

bool postgresConfigured() { return !env("OSP_TEST_PG_HOST").isEmpty(); }

QString adminConnectionName() { return QStringLiteral("osp_test_admin"); }

QSqlDatabase adminConnection(QString* whyNot)
{
    // An open admin connection is reused. Otherwise it is set up again from the OSP_TEST_PG_
    // variables on the postgres database, because the test database does not exist yet.
    if (QSqlDatabase::contains(adminConnectionName())) {
        QSqlDatabase db = QSqlDatabase::database(adminConnectionName());
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConnectionName());
    db.setHostName(env("OSP_TEST_PG_HOST"));
    db.setPort(env("OSP_TEST_PG_PORT").toInt());
    db.setUserName(env("OSP_TEST_PG_USER"));
    db.setPassword(env("OSP_TEST_PG_PASSWORD"));
    db.setDatabaseName(QStringLiteral("postgres"));
    // The connection is returned even when closed; callers check isOpen.
    if (!db.open())
        *whyNot = QStringLiteral("cannot reach the test PostgreSQL: ") + db.lastError().text();
    return db;
}

} // namespace

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps using argc and argv, so they must outlive it; static storage does
    // that, and the instance itself is never deleted.
    static int argc = 1;
    static char name[] = "osp-tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

std::unique_ptr<TestDatabase> TestDatabase::create(Backend backend, QString* whyNot)
{
    ensureCoreApplication();
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->backend_ = backend;
    if (backend == Backend::SQLite) {
        QTemporaryDir dir;
        // Otherwise the directory would vanish when dir goes out of scope; the destructor removes
        // it through tempDir_.
        dir.setAutoRemove(false);
        if (!dir.isValid()) {
            *whyNot = QStringLiteral("no temporary directory");
            return nullptr;
        }
        db->tempDir_ = dir.path();
        db->dataSource_ = QStringLiteral("sqlite");
        db->databaseName_ = dir.filePath(QStringLiteral("osp.sqlite"));
        return db;
    }
    if (!postgresConfigured()) {
        *whyNot = QStringLiteral("PostgreSQL is not configured (OSP_TEST_PG_HOST)");
        return nullptr;
    }
    QSqlDatabase admin = adminConnection(whyNot);
    if (!admin.isOpen())
        return nullptr;
    // The process id plus 12 random hex characters keeps concurrent test processes apart. The name
    // holds only letters, digits and underscores, so it goes into CREATE DATABASE unquoted.
    const QString name = QStringLiteral("osp_t_%1_%2")
                             .arg(getpid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QSqlQuery create(admin);
    if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        *whyNot = QStringLiteral("cannot create a test database: ") + create.lastError().text();
        return nullptr;
    }
    db->dataSource_ = env("OSP_TEST_PG_HOST") + QLatin1Char(':') + env("OSP_TEST_PG_PORT");
    db->databaseName_ = name;
    db->user_ = env("OSP_TEST_PG_USER");
    db->password_ = env("OSP_TEST_PG_PASSWORD");
    return db;
}

TestDatabase::~TestDatabase()
{
    if (backend_ == Backend::SQLite) {
        if (!tempDir_.isEmpty())
            QDir(tempDir_).removeRecursively();
        return;
    }
    if (databaseName_.isEmpty())
        return;
    QString ignored;
    QSqlDatabase admin = adminConnection(&ignored);
    if (admin.isOpen()) {
        QSqlQuery drop(admin);
        // WITH (FORCE) also ends connections still open on the database, so the drop does not fail
        // while one lingers; its result is ignored.
        drop.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName_));
    }
}

std::unique_ptr<ClsServerExe> TestDatabase::connect(bool ensureSchema) const
{
    auto server = CreateDataServer();
    // Null when LoginDB answers anything but Success or when the schema cannot be created.
    if (server->LoginDB(dataSource_, databaseName_, user_, password_) != QLatin1String("Success"))
        return nullptr;
    if (ensureSchema && !server->EnsureSchema())
        return nullptr;
    return server;
}

void DbTest::SetUp()
{
    QString whyNot;
    db_ = TestDatabase::create(GetParam(), &whyNot);
    if (!db_) {
        // An unconfigured PostgreSQL skips the case unless OSP_TEST_REQUIRE_PG is set; every other
        // failure fails it.
        if (GetParam() == Backend::PostgreSQL && !postgresConfigured() && env("OSP_TEST_REQUIRE_PG").isEmpty())
            GTEST_SKIP() << whyNot.toStdString();
        FAIL() << whyNot.toStdString();
    }
    auto server = CreateDataServer();
    ASSERT_EQ(server->LoginDB(db_->dataSource(), db_->databaseName(), db_->user(), db_->password()),
              QStringLiteral("Success"))
        << "cannot log on to the fresh test database: " << server->lastError().toStdString();
    ASSERT_TRUE(server->EnsureSchema()) << "cannot create the schema: " << server->lastError().toStdString();
    session_ = std::make_shared<Session>(std::move(server));
    // Publishing the session lets the ActiveServer-based helpers and attachTestSession reach this
    // case's database.
    g_testSession = session_;
    setActiveSession(session_.get());
}

void DbTest::TearDown()
{
    // Leaves the active session alone if the test switched it to another one.
    if (ActiveSession() == session_.get())
        setActiveSession(nullptr);
    g_testSession.reset();
    session_.reset();
    db_.reset();
}

SessionPtr testSession() { return g_testSession; }

void attachTestSession(OSPModule& module) { module.attachSession(g_testSession); }

std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace osp::test
