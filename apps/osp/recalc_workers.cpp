/*
 * Starts this same executable several times as recalc workers, one per shard, and collects the
 * lines they print. readLines splits each worker's standard output into lines, updating that
 * worker's counters or appending to the shared outcome. After each read, the summed counts go to
 * the progress callback. A local event loop runs until every process has finished or failed to
 * start. Then each worker's leftover output, last standard-error line and exit state decide
 * whether it is listed as broken. The line builders and employeeCountsOf supply both ends of the
 * text protocol.
 */
#include "recalc_workers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace osp::cli {
namespace {

// One worker's process and what it said so far.
struct Worker {
    QString part; // "2/4"
    std::unique_ptr<QProcess> process;
    QByteArray pending; // standard output not yet ended by a newline
    // begun and listed hold the worker's latest progress line. done stays -1 until a "done" line
    // arrives, which is how the parent tells a finished part from an unfinished one.
    int begun = 0, listed = 0, done = -1;
    QString stopped;
    bool finished = false;
};

// Reads the worker's complete lines; failures go straight into the outcome.
void readLines(Worker& worker, WorkersOutcome& outcome)
{
    worker.pending += worker.process->readAllStandardOutput();
    qsizetype end;
    // Only complete lines are taken. For example, pending "progress 3 10\nfai" yields one line and
    // keeps "fai" until more output arrives.
    while ((end = worker.pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(worker.pending.left(end));
        worker.pending.remove(0, end + 1);
        // The first word selects the kind of line and rest is everything after the first space.
        // Lines with any other first word are ignored.
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("progress")) {
            worker.begun = rest.section(QLatin1Char(' '), 0, 0).toInt();
            worker.listed = rest.section(QLatin1Char(' '), 1, 1).toInt();
        } else if (word == QLatin1String("failed")) {
            outcome.failures << rest;
        } else if (word == QLatin1String("done")) {
            worker.done = rest.toInt();
        } else if (word == QLatin1String("stopped")) {
            worker.stopped = rest;
        }
    }
}

} // namespace

QString workerProgressLine(int begun, int listed) { return QStringLiteral("progress %1 %2").arg(begun).arg(listed); }
// simplified turns newlines and runs of whitespace into single spaces, so a failure or a stop
// reason always stays one protocol line.
QString workerFailureLine(const QString& failure) { return QStringLiteral("failed ") + failure.simplified(); }
QString workerDoneLine(int employees) { return QStringLiteral("done %1").arg(employees); }
QString workerStoppedLine(const QString& why) { return QStringLiteral("stopped ") + why.simplified(); }

bool employeeCountsOf(const QString& caption, int* begun, int* listed)
{
    // The expression is static, so it is compiled once. The first "Employee N of M" in the caption
    // is the one used.
    static const QRegularExpression counts(QStringLiteral("Employee (\\d+) of (\\d+)"));
    const QRegularExpressionMatch match = counts.match(caption);
    if (!match.hasMatch())
        return false;
    *begun = match.captured(1).toInt();
    *listed = match.captured(2).toInt();
    return true;
}

WorkersOutcome runRecalcWorkers(const QStringList& words, int count,
                                const std::function<void(int, int)>& progress)
{
    WorkersOutcome outcome;
    // The vector is sized once and never grows, so the references to workers captured by the
    // signal lambdas stay valid.
    std::vector<Worker> workers(static_cast<size_t>(count));
    QEventLoop loop;
    int running = 0;
    const auto report = [&] {
        int begun = 0, listed = 0;
        for (const Worker& w : workers) {
            begun += w.begun;
            listed += w.listed;
        }
        if (progress)
            progress(begun, listed);
    };
    for (int i = 0; i < count; ++i) {
        Worker& worker = workers[size_t(i)];
        worker.part = QStringLiteral("%1/%2").arg(i + 1).arg(count);
        worker.process = std::make_unique<QProcess>();
        QProcess* process = worker.process.get();
        // The password travels in the environment, as for the parent; never on the command line.
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        QObject::connect(process, &QProcess::readyReadStandardOutput, &loop, [&worker, &outcome, &report] {
            readLines(worker, outcome);
            report();
        });
        // running counts the workers not yet ended. The loop quits when the last one ends, through
        // either this signal or a start failure.
        QObject::connect(process, &QProcess::finished, &loop, [&worker, &running, &loop] {
            worker.finished = true;
            if (--running == 0)
                loop.quit();
        });
        QObject::connect(process, &QProcess::errorOccurred, &loop, [&worker, &running, &loop](QProcess::ProcessError error) {
            // A worker that never started sends no finished signal.
            if (error == QProcess::FailedToStart && !worker.finished) {
                worker.finished = true;
                if (--running == 0)
                    loop.quit();
            }
        });
        ++running;
        // Each worker gets the parent's words, followed by its own --shard part such as "2/4" and
        // --as-worker.
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("recalc")} << words << QStringLiteral("--shard") << worker.part
                                                             << QStringLiteral("--as-worker"));
    }
    // With a count of 0 nothing is started, the loop is skipped, and the outcome stays empty.
    if (running > 0)
        loop.exec();

    for (Worker& worker : workers) {
        QProcess& process = *worker.process;
        // A last read takes output that arrived after the final readyRead signal, including a
        // closing "done" line.
        readLines(worker, outcome);
        // The worker's own last word on standard error, without its "osp: ".
        QString said = QString::fromUtf8(process.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
        if (said.startsWith(QLatin1String("osp: ")))
            said = said.mid(5);
        // The reason shown is chosen in order: the worker's own "stopped" text, then its last
        // standard-error line, then a start failure, then a crash, and last the exit code.
        const QString why = !worker.stopped.isEmpty() ? worker.stopped
            : !said.isEmpty()                         ? said
            : process.error() == QProcess::FailedToStart
            ? QStringLiteral("could not be started: ") + process.errorString()
            : process.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                          : QStringLiteral("ended with exit code %1").arg(process.exitCode());
        // Employees are counted whenever a "done" line arrived, even from a worker that is then
        // listed as broken.
        if (worker.done >= 0)
            outcome.employees += worker.done;
        // A worker that finished its part but listed failures has said so already.
        const bool finishedItsPart = worker.done >= 0 && process.exitStatus() == QProcess::NormalExit
            && process.error() != QProcess::FailedToStart;
        if (!finishedItsPart)
            outcome.broken << QStringLiteral("worker %1 did not finish its part: %2").arg(worker.part, why);
    }
    return outcome;
}

} // namespace osp::cli
