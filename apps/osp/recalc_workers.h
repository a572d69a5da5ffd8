#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace osp::cli {

// What the parent of `recalc --workers N` learns from its workers: each worker
// is this program run again on one part of the employees (`--shard i/N
// --as-worker`), on its own connection, and reports on its standard output in
// lines the parent reads (workerLine* below).
struct WorkersOutcome {
    int employees = 0;     // summed over the workers
    QStringList failures;  // "<Master_Id>: <what failed>", every worker's
    QStringList broken;    // one line per worker that did not finish its part
};

// Runs `count` workers with the recalc command's words (without --workers) and waits
// for all of them; `progress` hears the summed count of employees begun and
// employees listed so far.
WorkersOutcome runRecalcWorkers(const QStringList& words, int count,
                                const std::function<void(int begun, int listed)>& progress);

// The lines a worker prints, and the parent reads.
QString workerProgressLine(int begun, int listed);   // "progress 12 250"
QString workerFailureLine(const QString& failure);    // "failed 1204: why"
QString workerDoneLine(int employees);                // "done 250"
QString workerStoppedLine(const QString& why);        // "stopped why" (nothing ran)

// "Employee 12 of 250" in a progress caption of the bulk runs: begun and
// listed; false when the caption does not say.
bool employeeCountsOf(const QString& caption, int* begun, int* listed);

} // namespace osp::cli
