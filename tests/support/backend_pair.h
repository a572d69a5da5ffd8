#pragma once

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace osp::test {

// The databases of a test with two modules in one process.
using BackendPair = std::pair<Backend, Backend>;

// "SQLiteAndPostgreSQL" and the like, for INSTANTIATE_TEST_SUITE_P.
std::string backendPairName(const ::testing::TestParamInfo<BackendPair>& info);

// One module logged on to a database of its own, with the host that answers it.
// Tests derive their site from it and add the rows they need.
struct ModuleSite {
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<OSPModule> module;
    std::unique_ptr<TestHost> host;

    ClsServerExe& server() const { return module->session()->server(); }

    // Why it could not log on; "" once logged on.
    QString logOn(Backend backend)
    {
        QString whyNot;
        database = TestDatabase::create(backend, &whyNot);
        if (!database)
            return whyNot;
        module = std::make_unique<OSPModule>();
        host = std::make_unique<TestHost>(*module);
        QString source = database->dataSource(), name = database->databaseName(), login = QStringLiteral("tester"),
                user = database->user(), password = database->password(), office;
        if (!module->Initialise(source, name, login, user, password, office))
            return QStringLiteral("cannot log on");
        return QString();
    }

    // The host before its module, the module before its database.
    void takeDown()
    {
        host.reset();
        module.reset();
        database.reset();
    }
};

// Logs each site on to a database of its backend (site.logOn(backend) gives why
// not, "" once logged on). A PostgreSQL server that is not there skips the test
// unless one is required; any other failure fails it.
template <class Site>
void logOnBoth(Site& first, Site& second, const BackendPair& backends)
{
    for (auto [site, backend] : {std::pair{&first, backends.first}, std::pair{&second, backends.second}}) {
        const QString whyNot = site->logOn(backend);
        if (whyNot.isEmpty())
            continue;
        if (backend == Backend::PostgreSQL && qEnvironmentVariableIsEmpty("OSP_TEST_PG_HOST")
            && qEnvironmentVariableIsEmpty("OSP_TEST_REQUIRE_PG"))
            GTEST_SKIP() << whyNot.toStdString();
        FAIL() << whyNot.toStdString();
    }
}

} // namespace osp::test
