/*
 * Runs the osp command's full recalculation at growing worker counts against one PostgreSQL server
 * and records, for each count, wall time, throughput, speed-up over one worker and CPU use. Client
 * CPU is the change in this process's reaped-children usage across a run. Server CPU is read from
 * /proc: the postmaster, found as the parent of a backend this file opens itself, with its reaped
 * children, plus every live child. Each run adds figures named workers_K_ and prints one line
 * through say; the first failed run stops the measurement.
 */
#include "worker_scaling.h"

#include "commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/resource.h>
#include <unistd.h>

namespace osp::bench {
namespace {

// Counts only children that have ended and been waited for; waitForFinished waits for the osp
// process, so the before and after readings bracket one run.
double cpuSecondsOfChildren()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // Seconds plus microseconds / 1e6, user and system time together.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of a process (its own, plus its reaped children's when
// asked) from /proc, in seconds; -1 when it cannot be read.
double cpuSecondsOfProcess(qint64 pid, bool withReapedChildren)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name in parentheses, which may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fewer than 15 fields would put fields.at(14) out of range.
    if (fields.size() < 15)
        return -1;
    // utime, stime, cutime, cstime are fields 14-17 of the file: 11-14 here.
    double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    if (withReapedChildren)
        ticks += fields.at(13).toDouble() + fields.at(14).toDouble();
    // Clock ticks to seconds: 250 ticks at 100 ticks per second give 2.5.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // A missing field or unreadable text gives 0 rather than -1, which matches no postmaster.
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// The CPU the whole server has used so far: the postmaster with the backends it
// has reaped, and the backends still running. -1 when the server is not on this
// machine (or its processes cannot be read).
class ServerCpu {
public:
    // A connection of its own, by name, so the component's connections are not touched; the
    // destructor closes and removes it.
    explicit ServerCpu(const BenchDatabase& database) : connection_(QStringLiteral("osp_bench_server_cpu"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
        const QString source = database.dataSource();
        // The data source is taken as host:port; with no port the text after ':' is empty and
        // toInt gives 0.
        db.setHostName(source.section(QLatin1Char(':'), 0, 0));
        db.setPort(source.section(QLatin1Char(':'), 1, 1).toInt());
        db.setDatabaseName(database.databaseName());
        db.setUserName(database.user());
        db.setPassword(database.password());
        if (!db.open())
            return;
        QSqlQuery own(db);
        // A PostgreSQL backend is forked by the postmaster, so the parent of this connection's
        // backend is the server's root process.
        if (own.exec(QStringLiteral("SELECT pg_backend_pid()")) && own.next())
            postmaster_ = parentOf(own.value(0).toLongLong());
        // When the server is on another machine, or the query failed, the pid cannot be read from
        // this /proc and known() stays false.
        if (cpuSecondsOfProcess(postmaster_, true) < 0)
            postmaster_ = -1;
    }
    ~ServerCpu()
    {
        QSqlDatabase::database(connection_).close();
        QSqlDatabase::removeDatabase(connection_);
    }
    bool known() const { return postmaster_ > 0; }
    double seconds() const
    {
        if (!known())
            return -1;
        double total = cpuSecondsOfProcess(postmaster_, true);
        // Every live child of the postmaster: backends, writers, autovacuum.
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : pids) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (number && parentOf(pid) == postmaster_)
                total += std::max(0.0, cpuSecondsOfProcess(pid, false));
        }
        return total;
    }

private:
    QString connection_;
    qint64 postmaster_ = -1;
};

QString ospCommand(const BenchOptions& options)
{
    if (!options.ospPath.isEmpty())
        return options.ospPath;
    // By default the osp binary is found relative to this program's directory.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../apps/osp/osp"));
}

} // namespace

bool measureWorkerScaling(const BenchOptions& options, const BenchDatabase& database, long dayRows, Figures& figures,
                          QString* why)
{
    // Worker counts double from 2 while below options.workers, and options.workers itself comes
    // last: 6 gives 1, 2, 4, 6; 8 gives 1, 2, 4, 8; 0 or 1 give only 1.
    QList<int> counts{1};
    for (int k = 2; k < options.workers; k *= 2)
        counts << k;
    if (options.workers > 1)
        counts << options.workers;
    // Opened once, so every run's server CPU is read through the same connection.
    const ServerCpu server(database);
    const int cores = int(sysconf(_SC_NPROCESSORS_ONLN));
    say(QStringLiteral("workers: osp recalc --all --workers K on one PostgreSQL server, %1 cores on this machine%2")
            .arg(cores)
            .arg(server.known() ? QString() : QStringLiteral(" (the server's CPU cannot be read from here)")));
    double oneWorker = 0;
    for (const int k : counts) {
        QProcess osp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the child through OSP_DB_PASSWORD; the other log-on values are
        // arguments.
        env.insert(QStringLiteral("OSP_DB_PASSWORD"), database.password());
        osp.setProcessEnvironment(env);
        const QStringList args{QStringLiteral("recalc"), QStringLiteral("--all"), QStringLiteral("--workers"),
                               QString::number(k), QStringLiteral("--server"), database.dataSource(),
                               QStringLiteral("--database"), database.databaseName(), QStringLiteral("--user"),
                               database.user(), QStringLiteral("--today"), QStringLiteral("%1-12-31").arg(kLastYear)};
        const double clientBefore = cpuSecondsOfChildren();
        const double serverBefore = server.seconds();
        QElapsedTimer timer;
        timer.start();
        osp.start(ospCommand(options), args);
        // The command gets 10 seconds to start; waitForFinished(-1) then waits without a limit.
        if (!osp.waitForStarted(10000)) {
            *why = QStringLiteral("cannot start %1: %2").arg(ospCommand(options), osp.errorString());
            return false;
        }
        osp.waitForFinished(-1);
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        const double client = cpuSecondsOfChildren() - clientBefore;
        const double serverCpu = server.known() ? server.seconds() - serverBefore : -1;
        const QString out = QString::fromUtf8(osp.readAllStandardOutput()).trimmed();
        if (osp.exitStatus() != QProcess::NormalExit || osp.exitCode() != 0) {
            *why = QStringLiteral("osp recalc --workers %1 failed: %2").arg(k).arg(QString::fromUtf8(osp.readAllStandardError()).trimmed());
            return false;
        }
        // The employee count is the second space-separated word of the output: "Done 500
        // employees" gives 500.
        const int employees = out.section(QLatin1Char(' '), 1, 1).toInt();
        // The list starts with 1, so oneWorker is set before any other count divides by it: 120 s
        // alone and 40 s with four workers give a speed-up of 3.00.
        if (k == 1)
            oneWorker = wall;
        const QString key = QStringLiteral("workers_%1_").arg(k);
        figures.add(key + QStringLiteral("s"), wall, 3);
        figures.add(key + QStringLiteral("employees_per_s"), employees / wall, 1);
        figures.add(key + QStringLiteral("rows_per_s"), dayRows / wall, 0);
        figures.add(key + QStringLiteral("speedup"), oneWorker / wall, 2);
        figures.add(key + QStringLiteral("client_cpu_s"), client, 2);
        if (serverCpu >= 0)
            figures.add(key + QStringLiteral("server_cpu_s"), serverCpu, 2);
        // Busy cores: how much of the machine each side kept busy over the run.
        const QString busy = serverCpu >= 0
            ? QStringLiteral("client %1 cores, server %2 cores, together %3 of %4")
                  .arg(client / wall, 0, 'f', 2)
                  .arg(serverCpu / wall, 0, 'f', 2)
                  .arg((client + serverCpu) / wall, 0, 'f', 2)
                  .arg(cores)
            : QStringLiteral("client %1 cores").arg(client / wall, 0, 'f', 2);
        say(QStringLiteral("  %1 worker%2: %3, %4 employees/s, %5 rows/s, x%6 of one worker; busy: %7")
                .arg(k)
                .arg(k == 1 ? QString() : QStringLiteral("s"))
                .arg(humanSeconds(wall))
                .arg(employees / wall, 0, 'f', 1)
                .arg(qint64(dayRows / wall))
                .arg(oneWorker / wall, 0, 'f', 2)
                .arg(busy));
    }
    return true;
}

} // namespace osp::bench
