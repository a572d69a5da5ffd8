#pragma once

#include "bench_database.h"
#include "bench_options.h"
#include "figures.h"

namespace osp::bench {

// recalc --workers: the whole population recalculated by the osp command
// (`osp recalc --all --workers K`) at 1, 2, 4, ... up to options.workers worker
// processes on the one PostgreSQL server, each run timed with the CPU the
// command and its workers used and, when the server runs on this machine, the
// CPU its backends used: where the run saturates. Figures workers_K_*; false
// with why when a run failed.
bool measureWorkerScaling(const BenchOptions& options, const BenchDatabase& database, long dayRows, Figures& figures,
                          QString* why);

} // namespace osp::bench
