#pragma once

#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "host/session.h"
#include "support/active_fetch.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

namespace osp::test {

enum class Backend { SQLite, PostgreSQL };

// A fresh, empty database on one backend, dropped again when destroyed.
// PostgreSQL comes from OSP_TEST_PG_HOST / _PORT / _USER / _PASSWORD; without
// them the PostgreSQL cases are skipped, unless OSP_TEST_REQUIRE_PG is set,
// which makes them fail instead.
class TestDatabase {
public:
    static std::unique_ptr<TestDatabase> create(Backend backend, QString* whyNot);
    ~TestDatabase();

    Backend backend() const { return backend_; }
    // The arguments Initialise and LoginDB take for this database.
    QString dataSource() const { return dataSource_; }
    QString databaseName() const { return databaseName_; }
    QString user() const { return user_; }
    QString password() const { return password_; }

    // A new logged-on server, with the schema created when asked.
    std::unique_ptr<ClsServerExe> connect(bool ensureSchema = true) const;

private:
    TestDatabase() = default;
    Backend backend_ = Backend::SQLite;
    QString dataSource_, databaseName_, user_, password_;
    QString tempDir_;
};

// Every case runs once per backend; the active session holds a fresh,
// logged-on connection to a fresh database with the schema in place.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    ClsServerExe& server() { return session_->server(); }
    Session& session() { return *session_; }
    const SessionPtr& sessionPtr() const { return session_; }
    TestDatabase& database() { return *db_; }
    bool isPostgres() const { return GetParam() == Backend::PostgreSQL; }

private:
    std::unique_ptr<TestDatabase> db_;
    SessionPtr session_;
};

// The session of the running DbTest case (none outside one).
SessionPtr testSession();
// Makes the module the host of the running case's session, as its own log-on would.
void attachTestSession(OSPModule& module);

std::string backendName(const ::testing::TestParamInfo<Backend>& info);
void ensureCoreApplication();

} // namespace osp::test

#define OSP_INSTANTIATE_DB_TESTS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                        \
                             ::testing::Values(::osp::test::Backend::SQLite, ::osp::test::Backend::PostgreSQL),     \
                             ::osp::test::backendName)
