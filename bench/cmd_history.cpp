/*
 * Measures how recalculating one employee, and inserting an absence ahead of his whole history,
 * scale with the number of his absences. For each size a fresh database gets reference data and
 * one employee, whose generated absences are replaced by a weekly series. The employee is then
 * recalculated twice, timing the first build and the rerun, and a one-day sickness dated before
 * every other absence is added and timed. runHistory does this at the configured count and at four
 * times it, and reports the ratio of the two timings so that linear and quadratic growth can be
 * told apart.
 */
#include "bench_database.h"
#include "facade/module_state.h"
#include "bench_session.h"
#include "commands.h"
#include "figures.h"
#include "population.h"

#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/absence_processing.h"

#include <QElapsedTimer>

#include <cmath>

namespace osp::bench {
namespace {

// Master_Id of the only employee the runs measure; every delete, query and insert here filters on
// it.
constexpr qint32 kSubject = 1;
constexpr int kCadenceDays = 7; // one absence a week: the density stays the same as the history grows

// Nanoseconds divided into seconds, keeping sub-millisecond resolution.
double secondsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// One absence a week from the first year on: sicknesses of one to three days
// (a quarter continuing the one before over a weekend, so that chains form) and
// one- or two-day holidays.
bool writeAbsences(ClsServerExe& server, int firstYear, int count, quint32 seed, QString* why)
{
    // Clears whatever absences addEmployees generated for the subject, so only this weekly series
    // is measured and its size is exactly count.
    if (server.ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(int(kSubject))})
        != QLatin1String("Success")) {
        *why = server.lastError();
        return false;
    }
    RecordsetPtr rs;
    // Used only as a record set with the table's columns to add rows to; the new rows reach the
    // database together through BatchUpdate2 below.
    if (!FetchRecordsetForAdd(server, rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"))) {
        *why = server.lastError();
        return false;
    }
    // Seeded from the options, so the same seed gives the same series of sicknesses and holidays.
    Choices choices(seed);
    // Starts from the tenth of January and walks forward to the first Monday on or after it; each
    // later week begins seven days on.
    QDate monday(firstYear, 1, 10);
    while (monday.dayOfWeek() != Qt::Monday)
        monday = monday.addDays(1);
    for (int i = 0; i < count; ++i, monday = monday.addDays(kCadenceDays)) {
        const bool sick = choices.percent(60);
        // A sickness from Wednesday to Friday, continued on the Monday after now and then.
        const bool continued = sick && i > 0 && choices.percent(25);
        // A continuation starts on the week's Monday; any other absence starts two days later, on
        // Wednesday, so a sickness of up to three days ends by Friday.
        const QDate start = continued ? monday : monday.addDays(2);
        const QDate end = start.addDays(sick ? choices.below(3) : choices.below(2));
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kSubject)));
        rs->setValue(QStringLiteral("Reason"), Value(sick ? QStringLiteral("Sick") : QStringLiteral("Holiday")));
        rs->setValue(QStringLiteral("Start_Date"), Value(OADate::fromQDate(start)));
        rs->setValue(QStringLiteral("End_Date"), Value(OADate::fromQDate(end)));
        // Every row is written as completed.
        rs->setValue(QStringLiteral("Completed_Absence"), Value(1));
        rs->Update();
    }
    // Nothing reaches the database before this call; on failure none of the series is counted.
    if (!server.BatchUpdate2(rs)) {
        *why = server.lastError();
        return false;
    }
    return true;
}

// Timings of one run for a given number of absences, all in seconds.
struct HistoryRun {
    int absences = 0;
    double firstSeconds = 0;   // no daily rows yet
    double recalcSeconds = 0;  // every absence worked out again
    double addFirstSeconds = 0; // a new absence before all the others
};

bool runOne(const BenchOptions& options, int absences, HistoryRun* run, QString* why)
{
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(options, why);
    if (!database)
        return false;
    // Enough whole years for one absence a week plus one spare: 500 absences take 3500 days, 9.59
    // years, rounded up to 10, so 11 years ending with kLastYear.
    const int years = int(std::ceil(double(absences) * kCadenceDays / 365.0)) + 1;
    const int firstYear = kLastYear - years + 1;
    BenchSession session;
    // The session's date is the last day of kLastYear, after the last generated absence.
    if (!session.open(*database, OADate::fromQDate(QDate(kLastYear, 12, 31)), why))
        return false;
    ClsServerExe& server = session.server();
    BenchPlans plans;
    PopulationSpec subject;
    subject.employees = 1;
    subject.firstYear = firstYear;
    subject.lastYear = kLastYear;
    subject.seed = options.seed;
    subject.firstId = kSubject;
    subject.fullHistory = true;
    PopulationCounts counts;
    // Short-circuits: the first failing step sets why and the later ones are skipped.
    if (!setUpReferenceData(server, firstYear, kLastYear, &plans, why) || !addEmployees(server, plans, subject, &counts, why)
        || !writeAbsences(server, firstYear, absences, options.seed, why))
        return false;
    run->absences = absences;

    QElapsedTimer timer;
    timer.start();
    // Both calculations run before any check; their error texts are joined, so a failure in either
    // stops the run.
    QString failure = RecalculateEmployee(session.module().engineSession(), kSubject).error().text;
    run->firstSeconds = secondsOf(timer);
    timer.restart();
    failure += RecalculateEmployee(session.module().engineSession(), kSubject).error().text;
    run->recalcSeconds = secondsOf(timer);
    if (!failure.isEmpty()) {
        *why = QStringLiteral("the recalculation failed: ") + failure;
        return false;
    }

    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                      {Value(int(kSubject))});
    if (!rs) {
        *why = server.lastError();
        return false;
    }
    // The third of January of the first year precedes the first generated absence, which starts
    // after the tenth, so the new sickness comes before all the others.
    const OADate day = OADate::fromQDate(QDate(firstYear, 1, 3));
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kSubject)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(day));
    rs->setValue(QStringLiteral("End_Date"), Value(day));
    // Only the record set changes here; the timer is restarted after, so the timing covers
    // CreateNewAbsenceRecord alone.
    rs->Update();
    timer.restart();
    failure = session.module().CreateNewAbsenceRecord(rs);
    run->addFirstSeconds = secondsOf(timer);
    if (!failure.isEmpty()) {
        *why = QStringLiteral("adding the first absence failed: ") + failure;
        return false;
    }
    return true;
}

} // namespace

// One employee with a long history: how recalculating him, and adding an
// absence before all the others, grows with his absences (A and 4A).
int runHistory(const BenchOptions& options)
{
    say(QStringLiteral("osp-bench history on %1: one employee with %2 and %3 absences, one a week, seed %4")
            .arg(options.backend)
            .arg(options.absences)
            .arg(options.absences * 4)
            .arg(options.seed));
    Figures figures;
    figures.add(QStringLiteral("bench"), QStringLiteral("history"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("seed"), QString::number(options.seed));
    HistoryRun small, large;
    // Each run creates its own database, so the 4x run starts from nothing and does not see the
    // first run's rows.
    for (auto [factor, run] : {std::pair{1, &small}, std::pair{4, &large}}) {
        QString why;
        if (!runOne(options, options.absences * factor, run, &why)) {
            say(QStringLiteral("osp-bench: ") + why);
            return 1;
        }
        say(QStringLiteral("%1 absences: first calculation %2, recalculation %3, an absence added before all %4")
                .arg(run->absences)
                .arg(humanSeconds(run->firstSeconds), humanSeconds(run->recalcSeconds), humanSeconds(run->addFirstSeconds)));
        // Keys end in _1x or _4x so both runs' figures fit on one line.
        const QString suffix = QStringLiteral("_%1x").arg(factor);
        figures.add(QStringLiteral("absences") + suffix, run->absences);
        figures.add(QStringLiteral("first_calc_s") + suffix, run->firstSeconds, 3);
        figures.add(QStringLiteral("recalc_s") + suffix, run->recalcSeconds, 3);
        figures.add(QStringLiteral("add_first_s") + suffix, run->addFirstSeconds, 3);
    }
    // Linear growth reads 4; the square of the absences would read 16.
    figures.add(QStringLiteral("recalc_growth_4x"), small.recalcSeconds > 0 ? large.recalcSeconds / small.recalcSeconds : 0.0, 2);
    // A zero timing for the small run gives a growth of 0 instead of a division by zero.
    figures.add(QStringLiteral("add_first_growth_4x"),
                small.addFirstSeconds > 0 ? large.addFirstSeconds / small.addFirstSeconds : 0.0, 2);
    say(figures.line());
    // Returns 0 when both runs finished; any failure has already printed why and returned 1.
    return 0;
}

} // namespace osp::bench
