/*
 * Benchmarks recalculating every employee of a generated population. runRecalc creates a database
 * and session, generates reference data and employees, runs a first calculation that builds the
 * daily rows, hand-sets some of them, then times a full recalculation while counting statements,
 * round trips and the host's share and tracking memory. It prints what the population made the
 * engine produce, then optionally measures worker scaling, a write floor and a plain QtSql insert
 * baseline, setting the recalculation against them as ratios. All figures are gathered into one
 * Figures line printed at the end.
 */
#include "bench_database.h"
#include "bench_session.h"
#include "commands.h"
#include "figures.h"
#include "profile_window.h"
#include "population.h"
#include "raw_limit.h"
#include "worker_scaling.h"
#include "write_floor.h"

#include "data/cls_server_exe.h"
#include "engine/recalculate_absence_data.h"

#include <QElapsedTimer>

namespace osp::bench {
namespace {

// Returns the first column of the first row as a number, or -1 when the query cannot be fetched or
// returns no row, so a failed count shows as -1 in the figures.
long countRows(ClsServerExe& server, const QString& sql)
{
    RecordsetPtr rs = server.FetchSQL(sql);
    return rs && !rs->EOF_() ? rs->value(0).toLong() : -1;
}

double secondsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Prints the start message if any, at most five failures, then how many were left out: eight
// failures show five and "... and 3 more".
void reportFailures(const BulkRunResult& result)
{
    if (!result.message.isEmpty())
        say(QStringLiteral("  the run did not start: %1").arg(result.message));
    for (int i = 0; i < result.failures.size() && i < 5; ++i)
        say(QStringLiteral("  failed: %1").arg(result.failures.at(i)));
    if (result.failures.size() > 5)
        say(QStringLiteral("  ... and %1 more failures").arg(result.failures.size() - 5));
}

} // namespace

int runRecalc(const BenchOptions& options)
{
    QString why;
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(options, &why);
    if (!database) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    // With years at 3, the population covers kLastYear - 2 to kLastYear inclusive.
    const int firstYear = kLastYear - options.years + 1;
    BenchSession session;
    if (!session.open(*database, OADate::fromQDate(QDate(kLastYear, 12, 31)), &why)) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    ClsServerExe& server = session.server();
    say(QStringLiteral("osp-bench recalc on %1: %2 employees, %3 to %4, seed %5")
            .arg(database->description())
            .arg(options.employees)
            .arg(firstYear)
            .arg(kLastYear)
            .arg(options.seed));

    // The load time covers reference data and employee generation together.
    QElapsedTimer timer;
    timer.start();
    BenchPlans plans;
    PopulationSpec spec;
    spec.employees = options.employees;
    spec.firstYear = firstYear;
    spec.lastYear = kLastYear;
    spec.seed = options.seed;
    PopulationCounts counts;
    if (!setUpReferenceData(server, firstYear, kLastYear, &plans, &why) || !addEmployees(server, plans, spec, &counts, &why)) {
        say(QStringLiteral("osp-bench: cannot generate the population: ") + why);
        return 1;
    }
    const double loadSeconds = secondsOf(timer);
    say(QStringLiteral("generated in %1: %2 absences (%3 half days, %4 linked sicknesses), %5 override days, "
                       "%6 changes of pattern")
            .arg(humanSeconds(loadSeconds))
            .arg(counts.absences)
            .arg(counts.halfDays)
            .arg(counts.linkedSicknesses)
            .arg(counts.overrideDays)
            .arg(counts.careerChanges));

    // The first calculation builds every daily row, half days from the absences;
    // clerks then hand-set some rows.
    timer.restart();
    // Runs before the hand-setting, so hand-set rows exist only for the second run to keep.
    const BulkRunResult first = RecalculateAbsenceData(session.module().engineSession(), true, true, true, QString(), false, false, nullptr);
    const double firstSeconds = secondsOf(timer);
    reportFailures(first);
    // A negative count means the hand-setting failed and why holds the reason; zero hand-set rows
    // is accepted.
    const long handSet = handSetDailyRows(server, options.seed, 20, &why);
    if (handSet < 0) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    say(QStringLiteral("first calculation (no daily rows yet): %1; then %2 daily rows hand-set")
            .arg(humanSeconds(firstSeconds))
            .arg(handSet));

    // (a) The full recalculation of every employee, hand-set rows kept.
    // The recalculation's own memory: what the process holds before it (the generated
    // population among it) is not the engine's, and grows with the population anyway.
    const long rssBeforeRecalc = currentRssKb(), peakBeforeRecalc = peakRssKb();
    // Only when the peak could be restarted does the peak read after the run reflect the
    // recalculation alone; the growth figures below depend on this.
    const bool peakRestarted = restartPeakRss();
    // Counters are read before and after, and only the differences are reported, so generation and
    // the first calculation are left out.
    const qint64 statementsBefore = server.statementCount(), roundTripsBefore = server.roundTripCount();
    const qint64 hostStatementsBefore = session.hostStatements(), questionsBefore = session.hostQuestions();
    timer.restart();
    BulkRunResult run;
    {
        // The profile window lives only inside this block, around the recalculation call and
        // nothing else.
        const ProfileWindow profiled;
        run = RecalculateAbsenceData(session.module().engineSession(), false, false, true, QString(), false, false, nullptr);
    }
    const double recalcSeconds = secondsOf(timer);
    const qint64 statements = server.statementCount() - statementsBefore;
    const qint64 roundTrips = server.roundTripCount() - roundTripsBefore;
    const qint64 hostStatements = session.hostStatements() - hostStatementsBefore;
    const qint64 hostQuestions = session.hostQuestions() - questionsBefore;
    reportFailures(run);
    const long dayRows = countRows(server, QStringLiteral("SELECT COUNT(*) FROM DB_OSP_DAILY_BREAKDOWN"));
    const long absences = countRows(server, QStringLiteral("SELECT COUNT(*) FROM DB_OSP_ABSENCE"));
    // Daily rows still flagged as overridden after the recalculation, that is, hand-set rows the
    // run kept.
    const long kept = countRows(server, QStringLiteral("SELECT COUNT(*) FROM DB_OSP_DAILY_BREAKDOWN WHERE Hours_Overriden <> 0"));

    Figures figures;
    figures.add(QStringLiteral("bench"), QStringLiteral("recalc"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("employees"), run.employees);
    figures.add(QStringLiteral("years"), options.years);
    figures.add(QStringLiteral("seed"), QString::number(options.seed));
    figures.add(QStringLiteral("absences"), absences);
    figures.add(QStringLiteral("day_rows"), dayRows);
    figures.add(QStringLiteral("hand_set"), handSet);
    figures.add(QStringLiteral("hand_set_kept"), kept);
    // Failures of both calculations are added together.
    figures.add(QStringLiteral("failures"), int(first.failures.size() + run.failures.size()));
    figures.add(QStringLiteral("load_s"), loadSeconds, 3);
    figures.add(QStringLiteral("first_calc_s"), firstSeconds, 3);
    figures.add(QStringLiteral("recalc_s"), recalcSeconds, 3);
    figures.add(QStringLiteral("recalc_rows_per_s"), dayRows / recalcSeconds, 0);
    // max(1, …) keeps the divisor at least one, so a run with no employees yields 0 rather than
    // dividing by zero.
    figures.add(QStringLiteral("recalc_ms_per_employee"), recalcSeconds * 1000.0 / std::max(1, run.employees), 3);
    figures.add(QStringLiteral("first_calc_ms_per_employee"), firstSeconds * 1000.0 / std::max(1, first.employees), 3);
    figures.add(QStringLiteral("statements"), statements);
    figures.add(QStringLiteral("statements_per_employee"), double(statements) / std::max(1, run.employees), 1);
    // Statements sent together wait for one answer: on a server, what the time goes on.
    figures.add(QStringLiteral("round_trips_per_employee"), double(roundTrips) / std::max(1, run.employees), 1);
    // Host questions and the statements run answering them are differences over the timed
    // recalculation only.
    figures.add(QStringLiteral("host_questions"), hostQuestions);
    figures.add(QStringLiteral("host_statements"), hostStatements);

    say(QStringLiteral("employees %1, absences %2, day rows %3").arg(run.employees).arg(absences).arg(dayRows));
    // What the population made the engine do, so that a change of generator shows.
    const auto count = [&](const char* table, const char* where) {
        // Builds a COUNT query for the table and where clause and runs it through countRows, so a
        // failed query reads -1.
        return countRows(server, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(where)));
    };
    // These counts are separate queries run after the recalculation, outside the timed section.
    say(QStringLiteral("day rows by pay: full %1, reduced 1 %2, reduced 2 %3, none %4, not working %5; waiting days %6, "
                       "half days %7; absences linked %8, long-term sick %9")
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "OSP_Pay_Type = 0"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "OSP_Pay_Type = 1"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "OSP_Pay_Type = 2"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "OSP_Pay_Type = 3"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "OSP_Pay_Type = 4"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "Waiting_Day <> 0"))
            .arg(count("DB_OSP_DAILY_BREAKDOWN", "Half_Day <> 0"))
            .arg(count("DB_OSP_ABSENCE", "Continuous_Period <> 0"))
            .arg(count("DB_OSP_ABSENCE", "Is_Long_Term_Sick <> 0")));
    // Rows per second is truncated to a whole number for printing.
    say(QStringLiteral("(a) recalculation: %1, %2 rows/s, %3 statements (%4 per employee; %5 of them run by the host "
                       "answering %6 questions), %7 of %8 hand-set rows kept")
            .arg(humanSeconds(recalcSeconds))
            .arg(qint64(dayRows / recalcSeconds))
            .arg(statements)
            .arg(double(statements) / std::max(1, run.employees), 0, 'f', 1)
            .arg(hostStatements)
            .arg(hostQuestions)
            .arg(kept)
            .arg(handSet));

    // Before the floor and the baseline, which hold every row in memory at once.
    figures.add(QStringLiteral("rss_recalc_peak_kb"), peakRssKb());
    if (peakRestarted) {
        figures.add(QStringLiteral("rss_before_recalc_kb"), rssBeforeRecalc);
        // The peak after the run less the resident size before it, clamped at zero.
        figures.add(QStringLiteral("rss_recalc_growth_kb"), std::max(0L, peakRssKb() - rssBeforeRecalc));
    }
    // Worker scaling runs only when workers are requested, and is given this run's daily row
    // count.
    if (options.workers > 0 && !measureWorkerScaling(options, *database, dayRows, figures, &why)) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    // skipLimit leaves out the floor, the baseline and every ratio against them.
    if (!options.skipLimit) {
        const WriteFloorResult floor = measureWriteFloor(server);
        if (!floor.ok) {
            say(QStringLiteral("osp-bench: the write floor failed: ") + floor.why);
            return 1;
        }
        // The baseline uses the same server connection as the recalculation, after the write
        // floor.
        const RawLimitResult baseline = measureRawWriteLimit(server);
        if (!baseline.ok) {
            say(QStringLiteral("osp-bench: the QtSql baseline failed: ") + baseline.why);
            return 1;
        }
        say(QStringLiteral("(b) write floor (%1): %2 rows in %3, %4 rows/s")
                .arg(floor.method)
                .arg(floor.rows)
                .arg(humanSeconds(floor.seconds))
                .arg(qint64(floor.rows / floor.seconds)));
        say(QStringLiteral("(c) QtSql baseline (one prepared insert a row): %1 rows in %2, %3 rows/s")
                .arg(baseline.rows)
                .arg(humanSeconds(baseline.seconds))
                .arg(qint64(baseline.rows / baseline.seconds)));
        // Each ratio divides an engine time by a measured write time: 2.00 means the engine took
        // twice as long.
        say(QStringLiteral("ratio (a)/(b): %1 (first calculation: %2); against (c): %3")
                .arg(recalcSeconds / floor.seconds, 0, 'f', 2)
                .arg(firstSeconds / floor.seconds, 0, 'f', 2)
                .arg(recalcSeconds / baseline.seconds, 0, 'f', 2));
        figures.add(QStringLiteral("floor_rows"), floor.rows);
        figures.add(QStringLiteral("floor_s"), floor.seconds, 3);
        figures.add(QStringLiteral("floor_rows_per_s"), floor.rows / floor.seconds, 0);
        figures.add(QStringLiteral("ratio"), recalcSeconds / floor.seconds, 2);
        figures.add(QStringLiteral("first_calc_ratio"), firstSeconds / floor.seconds, 2);
        figures.add(QStringLiteral("qtsql_baseline_s"), baseline.seconds, 3);
        figures.add(QStringLiteral("qtsql_baseline_ratio"), recalcSeconds / baseline.seconds, 2);
    }
    // peakBeforeRecalc was read before the peak was restarted, so the larger of the two covers the
    // whole process, generation included.
    figures.add(QStringLiteral("rss_peak_kb"), std::max(peakBeforeRecalc, peakRssKb()));
    say(figures.line());
    // Figures are printed even when a calculation failed; the exit code is 0 only if both
    // calculations are ok.
    return first.ok() && run.ok() ? 0 : 1;
}

} // namespace osp::bench
