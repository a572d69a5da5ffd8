#pragma once

#include "bench_options.h"

namespace osp::bench {

// Each returns the process exit code; the last line printed is the figures line.
int runRecalc(const BenchOptions& options);
int runSave(const BenchOptions& options);
int runScale(const BenchOptions& options);
int runHistory(const BenchOptions& options);
int runSummary(const BenchOptions& options);
int runEntry(const BenchOptions& options);

// The last year of every generated history (absences run to its end and the
// host's today is its last day), so that runs compare across dates.
inline constexpr int kLastYear = 2024;

} // namespace osp::bench
