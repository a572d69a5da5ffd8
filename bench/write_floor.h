#pragma once

#include "raw_limit.h"

namespace osp {
class ClsServerExe;
}

namespace osp::bench {

// The fastest way this machine has of writing the daily rows, measured with the
// database's own client library instead of QtSql: on PostgreSQL libpq's COPY in
// text form; on SQLite one transaction of prepared multi-row VALUES inserts
// through the SQLite library, with the component's journal mode and
// synchronous setting. The rows are read untimed, value for value, from
// DB_OSP_DAILY_BREAKDOWN and written into the same empty copy as the QtSql
// baseline. This is the floor recalculation is measured against.
struct WriteFloorResult : RawLimitResult {
    QString method; // what was timed, for the report
};

WriteFloorResult measureWriteFloor(ClsServerExe& server);

} // namespace osp::bench
