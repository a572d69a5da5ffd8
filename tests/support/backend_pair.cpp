/*
 * Names a two-backend case by joining its backends' names, e.g. SQLite then PostgreSQL gives
 * SQLiteAndPostgreSQL.
 */
#include "support/backend_pair.h"

namespace osp::test {

std::string backendPairName(const ::testing::TestParamInfo<BackendPair>& info)
{
    auto name = [](Backend b) { return b == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL"); };
    return name(info.param.first) + "And" + name(info.param.second);
}

} // namespace osp::test
