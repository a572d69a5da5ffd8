#pragma once

#include "support/db_fixture.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace osp::test {

// The databases of a test with two modules in one process.
using BackendPair = std::pair<Backend, Backend>;

// "SQLiteAndPostgreSQL" and the like, for INSTANTIATE_TEST_SUITE_P.
std::string backendPairName(const ::testing::TestParamInfo<BackendPair>& info);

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
