#pragma once

#include <QString>

namespace osp {
class ClsServerExe;
}

namespace osp::bench {

// The empty copy of DB_OSP_DAILY_BREAKDOWN the raw write limit is measured on:
// the same columns, types and indexes under another name. Registered beside the
// component's tables before log-on so that the log-on creates it.
inline constexpr const char* kRawTable = "BENCH_RAW_DAILY_BREAKDOWN";
void registerRawTable();

struct RawLimitResult {
    bool ok = false;
    long rows = 0;
    double seconds = 0;
    QString why;
};

// Reads every DB_OSP_DAILY_BREAKDOWN row (untimed), then times inserting the
// same rows, column for column and value for value, into the empty copy: one
// transaction, one prepared statement executed once per row. Nothing is
// computed, so no implementation can write the rows faster on this database.
RawLimitResult measureRawWriteLimit(ClsServerExe& server);

} // namespace osp::bench
