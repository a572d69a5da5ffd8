/*
 * Times single absence saves for one employee with a ten-year history among a generated
 * population. runSave generates the subject and the others, calculates everyone once, then picks
 * the shortest and the longest recent sickness that has room to grow by a day and a later sickness
 * to carry the save through. timeSaves repeats saveWithEnd on each after warm-up saves,
 * alternating the end a day out and back, and the median, 95th percentile, statement and
 * round-trip counts are reported. Finally the long absence is cut to two days and restored, to
 * compare what a save runs at either length.
 */
#include "bench_database.h"
#include "bench_session.h"
#include "commands.h"
#include "figures.h"
#include "population.h"
#include "profile_window.h"

#include "data/cls_server_exe.h"
#include "engine/recalculate_absence_data.h"

#include <QElapsedTimer>

#include <vector>

namespace osp::bench {
namespace {

// Master_Id of the measured employee; the others are numbered from the next id up.
constexpr qint32 kSubject = 1;      // the employee with ten years of history
constexpr int kHistoryYears = 10;

// Ordered by start so neighbouring rows are consecutive absences; pickAbsences relies on this for
// the gap to the next one.
RecordsetPtr subjectAbsences(ClsServerExe& server)
{
    return server.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                           {Value(int(kSubject))});
}

// An absence by its Ndx and its first and last days.
struct Candidate {
    qint32 ndx = 0;
    OADate start, end;
    // Both ends count: an absence starting and ending on the same day is 1 day long.
    long days() const { return end - start + 1; }
};

// Sicknesses of the last two years with a later sickness after them (so that a
// save has following absences to carry through) and room to grow by a day.
// The shortest and the longest.
bool pickAbsences(ClsServerExe& server, Candidate* shortOne, Candidate* longOne)
{
    RecordsetPtr rs = subjectAbsences(server);
    if (!rs)
        return false;
    struct Row {
        qint32 ndx;
        QString reason;
        OADate start, end;
    };
    std::vector<Row> rows;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        rows.push_back({rs->value(QStringLiteral("Ndx")).toLong(), rs->value(QStringLiteral("Reason")).toString(),
                        rs->value(QStringLiteral("Start_Date")).toDate(), rs->value(QStringLiteral("End_Date")).toDate()});
    const OADate from = OADate::fromQDate(QDate(kLastYear - 1, 1, 1));
    bool found = false;
    // The last absence is never a candidate, as no absence follows it.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const Row& r = rows[i];
        // Skips non-sicknesses, absences starting before the first of January of the year before
        // kLastYear, and those whose next absence starts less than three days after their end. An
        // absence ending on Friday with the next starting Monday has a gap of 3 and passes; a day
        // longer, it still ends before the next begins.
        if (r.reason != QLatin1String("Sick") || r.start < from || rows[i + 1].start - r.end < 3)
            continue;
        bool laterSick = false;
        // Any sickness later in the history qualifies, not only the next absence; the scan runs to
        // the end without stopping at a match.
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            laterSick = laterSick || rows[j].reason == QLatin1String("Sick");
        if (!laterSick)
            continue;
        const Candidate c{r.ndx, r.start, r.end};
        // Strict comparisons keep the first found of equal length; the first candidate sets both
        // outputs, so one absence may be both short and long.
        if (!found || c.days() < shortOne->days())
            *shortOne = c;
        if (!found || c.days() > longOne->days())
            *longOne = c;
        found = true;
    }
    return found;
}

// One entry per recorded save, the vectors in step with each other; failure holds the first error,
// after which recording stops.
struct SaveSeries {
    std::vector<double> seconds;
    std::vector<qint64> statements;
    std::vector<qint64> hostStatements; // of those, run by the host answering questions
    std::vector<qint64> roundTrips;
    QString failure;
};

struct OneSave {
    double seconds = 0;
    qint64 statements = 0;
    qint64 hostStatements = 0;
    qint64 roundTrips = 0;
    QString failure;
};

// One save as a host makes it: the absence's end changed in the employee's record
// set and the set handed to UpdateAbsenceRecord. Only the call is timed; reading
// the record set before it is not.
OneSave saveWithEnd(BenchSession& session, qint32 ndx, OADate end)
{
    OneSave save;
    ClsServerExe& server = session.server();
    // A new record set is read for each save, so the row carries what the previous save wrote.
    RecordsetPtr rs = subjectAbsences(server);
    if (!rs) {
        save.failure = QStringLiteral("cannot read the absences: ") + server.lastError();
        return save;
    }
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        if (rs->value(QStringLiteral("Ndx")).toLong() == ndx)
            break;
    // Reaching the end without a match means no absence with this Ndx exists any more.
    if (rs->EOF_()) {
        save.failure = QStringLiteral("the absence has gone");
        return save;
    }
    rs->setValue(QStringLiteral("End_Date"), Value(end));
    // The edit stays in the record set until UpdateAbsenceRecord writes it; only that call is
    // timed and counted.
    rs->Update();
    const qint64 before = server.statementCount(), hostBefore = session.hostStatements();
    const qint64 tripsBefore = server.roundTripCount();
    QElapsedTimer timer;
    timer.start();
    const QString result = session.module().UpdateAbsenceRecord(rs);
    save.seconds = double(timer.nsecsElapsed()) / 1e9;
    save.statements = server.statementCount() - before;
    save.hostStatements = session.hostStatements() - hostBefore;
    save.roundTrips = server.roundTripCount() - tripsBefore;
    // The host's events are cleared after every save, whether or not it succeeded.
    session.host().clearEvents();
    if (!result.isEmpty())
        save.failure = QStringLiteral("UpdateAbsenceRecord: ") + result;
    return save;
}

// Saves the absence again and again: its end a day out, then back.
SaveSeries timeSaves(BenchSession& session, const Candidate& absence, int saves)
{
    SaveSeries series;
    // The first four saves run but are not recorded.
    constexpr int kWarmUp = 4;
    // The profile window spans the whole loop, warm-up saves and the record set reads in
    // saveWithEnd included.
    const ProfileWindow profiled;
    for (int i = 0; i < saves + kWarmUp; ++i) {
        // Even rounds set the end a day later, odd rounds restore it; four warm-up saves keep the
        // first recorded save an extension. With saves odd, the loop ends with the absence a day
        // longer.
        const OneSave save = saveWithEnd(session, absence.ndx, i % 2 == 0 ? absence.end.addDays(1) : absence.end);
        if (!save.failure.isEmpty()) {
            series.failure = save.failure;
            return series;
        }
        if (i >= kWarmUp) {
            series.seconds.push_back(save.seconds);
            series.statements.push_back(save.statements);
            series.hostStatements.push_back(save.hostStatements);
            series.roundTrips.push_back(save.roundTrips);
        }
    }
    return series;
}

} // namespace

int runSave(const BenchOptions& options)
{
    QString why;
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(options, &why);
    if (!database) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    // Ten years ending with kLastYear: kLastYear - 9 to kLastYear.
    const int historyStart = kLastYear - kHistoryYears + 1;
    const int populationStart = kLastYear - options.years + 1;
    BenchSession session;
    if (!session.open(*database, OADate::fromQDate(QDate(kLastYear, 12, 31)), &why)) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    ClsServerExe& server = session.server();
    say(QStringLiteral("osp-bench save on %1: employee %2 with %3 to %4, beside %5 others over %6 to %7, seed %8")
            .arg(database->description())
            .arg(kSubject)
            .arg(historyStart)
            .arg(kLastYear)
            .arg(options.employees - 1)
            .arg(populationStart)
            .arg(kLastYear)
            .arg(options.seed));

    BenchPlans plans;
    PopulationSpec subject;
    subject.employees = 1;
    subject.firstYear = historyStart;
    subject.lastYear = kLastYear;
    subject.seed = options.seed;
    subject.firstId = kSubject;
    subject.fullHistory = true;
    PopulationSpec others;
    // With one employee in the options, no others are generated.
    others.employees = options.employees - 1;
    others.firstYear = populationStart;
    others.lastYear = kLastYear;
    // A different seed and ids starting after the subject keep the others apart from him.
    others.seed = options.seed + 1;
    others.firstId = kSubject + 1;
    PopulationCounts counts;
    // Reference data reaches back to the earlier of the two start years so both generations find
    // it.
    if (!setUpReferenceData(server, std::min(historyStart, populationStart), kLastYear, &plans, &why)
        || !addEmployees(server, plans, subject, &counts, &why)) {
        say(QStringLiteral("osp-bench: cannot generate the history: ") + why);
        return 1;
    }
    // Read before counts is passed to the second addEmployees call, so this holds the subject's
    // absences.
    const long subjectAbsenceCount = counts.absences;
    if (others.employees > 0 && !addEmployees(server, plans, others, &counts, &why)) {
        say(QStringLiteral("osp-bench: cannot generate the population: ") + why);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // Every employee needs daily rows before saves are timed; any failure stops the bench.
    const BulkRunResult calculated = RecalculateAbsenceData(session.module().engineSession(), true, true, true, QString(), false, false, nullptr);
    if (!calculated.ok()) {
        say(QStringLiteral("osp-bench: the first calculation failed: %1 %2")
                .arg(calculated.message, calculated.failures.value(0)));
        return 1;
    }
    say(QStringLiteral("%1 employees calculated in %2; employee %3 has %4 absences")
            .arg(calculated.employees)
            .arg(humanSeconds(double(timer.nsecsElapsed()) / 1e9))
            .arg(kSubject)
            .arg(subjectAbsenceCount));

    Candidate shortOne, longOne;
    if (!pickAbsences(server, &shortOne, &longOne)) {
        say(QStringLiteral("osp-bench: no sickness to save in the history"));
        return 1;
    }
    Figures figures;
    figures.add(QStringLiteral("bench"), QStringLiteral("save"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("employees"), options.employees);
    figures.add(QStringLiteral("history_years"), kHistoryYears);
    figures.add(QStringLiteral("history_absences"), subjectAbsenceCount);
    figures.add(QStringLiteral("saves"), options.saves);
    figures.add(QStringLiteral("seed"), QString::number(options.seed));
    // Each candidate is copied into the list; the short one is timed before the long one on the
    // same session.
    for (const auto& [label, absence] : {std::pair{QStringLiteral("short"), shortOne}, std::pair{QStringLiteral("long"), longOne}}) {
        const SaveSeries series = timeSaves(session, absence, options.saves);
        if (!series.failure.isEmpty()) {
            say(QStringLiteral("osp-bench: saving the %1 absence failed: %2").arg(label, series.failure));
            return 1;
        }
        const auto [fewest, most] = std::minmax_element(series.statements.begin(), series.statements.end());
        const auto [hostFewest, hostMost] = std::minmax_element(series.hostStatements.begin(), series.hostStatements.end());
        const double median = quantile(series.seconds, 0.5), p95 = quantile(series.seconds, 0.95);
        // Prints the length and the length a day longer, the two ends the saves alternate between.
        say(QStringLiteral("%1 absence (%2 to %3, %4/%5 days): median %6, p95 %7, %8 to %9 statements per save "
                           "(%10 to %11 of them run by the host)")
                .arg(label, formatShortDate(absence.start), formatShortDate(absence.end))
                .arg(absence.days())
                .arg(absence.days() + 1)
                .arg(humanSeconds(median), humanSeconds(p95))
                .arg(*fewest)
                .arg(*most)
                .arg(*hostFewest)
                .arg(*hostMost));
        figures.add(label + QStringLiteral("_days"), absence.days());
        figures.add(label + QStringLiteral("_median_ms"), median * 1000.0, 2);
        figures.add(label + QStringLiteral("_p95_ms"), p95 * 1000.0, 2);
        figures.add(label + QStringLiteral("_statements_min"), *fewest);
        figures.add(label + QStringLiteral("_statements_max"), *most);
        figures.add(label + QStringLiteral("_host_statements_max"), *hostMost);
        // The largest number of statements in one save not run by the host, each save's difference
        // taken on its own.
        qint64 ownMost = 0;
        for (std::size_t i = 0; i < series.statements.size(); ++i)
            ownMost = std::max(ownMost, series.statements[i] - series.hostStatements[i]);
        figures.add(label + QStringLiteral("_own_statements_max"), ownMost);
        figures.add(label + QStringLiteral("_round_trips_max"),
                    *std::max_element(series.roundTrips.begin(), series.roundTrips.end()));
    }
    // The same absence, same place in the history, at two days and at its full
    // length: what a save runs must not depend on the length.
    const OneSave shrunk = saveWithEnd(session, longOne.ndx, longOne.start.addDays(1));
    // Restores the recorded end, whatever the series left it at.
    const OneSave restored = saveWithEnd(session, longOne.ndx, longOne.end);
    if (!shrunk.failure.isEmpty() || !restored.failure.isEmpty()) {
        say(QStringLiteral("osp-bench: resizing the long absence failed: %1%2").arg(shrunk.failure, restored.failure));
        return 1;
    }
    const auto resized = [&](const OneSave& save) {
        return QStringLiteral("%1 statements (%2 of them the host's)").arg(save.statements).arg(save.hostStatements);
    };
    say(QStringLiteral("long absence cut to 2 days: %1; back to %2 days: %3")
            .arg(resized(shrunk))
            .arg(longOne.days())
            .arg(resized(restored)));
    // Own statements, the total less the host's, are the figures meant to stay the same at both
    // lengths.
    figures.add(QStringLiteral("cut_to_2_days_own_statements"), shrunk.statements - shrunk.hostStatements);
    figures.add(QStringLiteral("back_to_long_own_statements"), restored.statements - restored.hostStatements);
    figures.add(QStringLiteral("cut_to_2_days_statements"), shrunk.statements);
    figures.add(QStringLiteral("cut_to_2_days_host_statements"), shrunk.hostStatements);
    figures.add(QStringLiteral("back_to_long_statements"), restored.statements);
    figures.add(QStringLiteral("back_to_long_host_statements"), restored.hostStatements);
    figures.add(QStringLiteral("rss_peak_kb"), peakRssKb());
    say(figures.line());
    // Returns 0 only after every step above succeeded.
    return 0;
}

} // namespace osp::bench
