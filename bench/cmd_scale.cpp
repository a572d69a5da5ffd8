/*
 * Runs the recalc benchmark at one, two and four times the requested employee count, each as a
 * child process of this same executable, and prints one combined figures line. For each size it
 * builds the child's command line, echoes the child's standard output through say() while
 * remembering the last line, then parses that line as key=value figures. The chosen figures are
 * copied into its own Figures with a _1x, _2x or _4x suffix. After the three runs it adds the
 * 4x-over-1x ratios of time per employee and of recalculation memory.
 */
#include "commands.h"
#include "figures.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace osp::bench {
namespace {

// The figures of a child's last line.
QMap<QString, QString> parseFigures(const QString& line)
{
    // Splits on spaces and keeps each part whose '=' comes after its first character: "a=1 b==2 =3
    // c" gives a→1 and b→=2, and drops =3 and c. A repeated key keeps its last value.
    QMap<QString, QString> figures;
    for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            figures.insert(part.left(eq), part.mid(eq + 1));
    }
    return figures;
}

} // namespace

// Each size runs as its own process (a recalc without the raw limit on a fresh
// database), so that its peak memory is its own and nothing is cached from the
// size before.
int runScale(const BenchOptions& options)
{
    say(QStringLiteral("osp-bench scale on %1: %2, %3 and %4 employees over %5 years, seed %6")
            .arg(options.backend)
            .arg(options.employees)
            .arg(options.employees * 2)
            .arg(options.employees * 4)
            .arg(options.years)
            .arg(options.seed));
    Figures figures;
    figures.add(QStringLiteral("bench"), QStringLiteral("scale"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("years"), options.years);
    figures.add(QStringLiteral("seed"), QString::number(options.seed));
    // Only the 1x run and the last (4x) run are remembered, for the growth ratios after the loop.
    double firstPerEmployee = 0, lastPerEmployee = 0;
    long firstRss = 0, lastRss = 0;
    for (int factor : {1, 2, 4}) {
        const int employees = options.employees * factor;
        QStringList arguments{QStringLiteral("recalc"), QStringLiteral("--skip-limit"), QStringLiteral("--backend"),
                              options.backend, QStringLiteral("--employees"), QString::number(employees),
                              QStringLiteral("--years"), QString::number(options.years), QStringLiteral("--seed"),
                              QString::number(options.seed)};
        if (options.postgres())
            arguments << QStringLiteral("--pg-host") << options.pgHost << QStringLiteral("--pg-port")
                      << QString::number(options.pgPort) << QStringLiteral("--pg-user") << options.pgUser;
        QProcess child;
        // The password travels in the child's environment, never on its command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (options.postgres())
            env.insert(QStringLiteral("OSP_BENCH_PG_PASSWORD"), options.pgPassword);
        child.setProcessEnvironment(env);
        // The child's standard error goes straight to this process's own. Only its standard output
        // is read, and its last line is parsed as figures.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QString last;
        // Loops while the child runs or a whole line is still buffered. A one-second wait with
        // nothing ready just rechecks the state, so a child that exits with no more output ends
        // the loop.
        while (child.state() != QProcess::NotRunning || child.canReadLine()) {
            if (!child.canReadLine() && !child.waitForReadyRead(1000))
                continue;
            while (child.canReadLine()) {
                last = QString::fromUtf8(child.readLine()).trimmed();
                say(QStringLiteral("  [%1] %2").arg(employees).arg(last));
            }
        }
        // Output left after exit without a closing newline is caught here, and its last line
        // replaces the remembered one.
        const QString rest = QString::fromUtf8(child.readAll()).trimmed();
        if (!rest.isEmpty()) {
            last = rest.split(QLatin1Char('\n')).last();
            say(QStringLiteral("  [%1] %2").arg(employees).arg(last));
        }
        // A crash or a nonzero exit stops the whole command with 1, before any figures line is
        // printed.
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            say(QStringLiteral("osp-bench: the run at %1 employees failed").arg(employees));
            return 1;
        }
        const QMap<QString, QString> run = parseFigures(last);
        // A missing key reads as an empty string, so its number is 0.
        const double perEmployee = run.value(QStringLiteral("recalc_ms_per_employee")).toDouble();
        const double firstCalc = run.value(QStringLiteral("first_calc_ms_per_employee")).toDouble();
        // What the recalculation itself held: the process's own peak includes the generated population.
        const long rss = run.value(QStringLiteral("rss_recalc_growth_kb")).toLong();
        const long processPeak = run.value(QStringLiteral("rss_peak_kb")).toLong(); // no raw limit in these runs
        say(QStringLiteral("%1 employees: %2 ms per employee (first calculation %3 ms), %4 day rows, recalculation's "
                           "memory %5 MiB (process peak %6 MiB)")
                .arg(employees)
                .arg(perEmployee, 0, 'f', 3)
                .arg(firstCalc, 0, 'f', 3)
                .arg(run.value(QStringLiteral("day_rows")))
                .arg(rss / 1024.0, 0, 'f', 1)
                .arg(processPeak / 1024.0, 0, 'f', 1));
        const QString suffix = QStringLiteral("_%1x").arg(factor);
        figures.add(QStringLiteral("employees") + suffix, employees);
        figures.add(QStringLiteral("day_rows") + suffix, run.value(QStringLiteral("day_rows")));
        figures.add(QStringLiteral("ms_per_employee") + suffix, perEmployee, 3);
        figures.add(QStringLiteral("first_calc_ms_per_employee") + suffix, firstCalc, 3);
        figures.add(QStringLiteral("rss_recalc_growth_kb") + suffix, rss);
        figures.add(QStringLiteral("rss_peak_kb") + suffix, processPeak);
        if (factor == 1) {
            firstPerEmployee = perEmployee;
            firstRss = rss;
        }
        lastPerEmployee = perEmployee;
        lastRss = rss;
    }
    // Ratio of the 4x run to the 1x run: 0.400 and 0.520 ms per employee give 1.30. A 0 at 1x
    // writes 0.00 instead of dividing.
    figures.add(QStringLiteral("time_growth_4x"), firstPerEmployee > 0 ? lastPerEmployee / firstPerEmployee : 0.0, 2);
    figures.add(QStringLiteral("rss_growth_4x"), firstRss > 0 ? double(lastRss) / double(firstRss) : 0.0, 2);
    say(figures.line());
    return 0;
}

} // namespace osp::bench
