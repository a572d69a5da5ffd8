// osp-bench entry: opening the absence entry screen for one employee with
// --years of history (default ten), among --employees colleagues with the
// last three years each. Timed without widgets, as the screen's presenters do
// it: the first tab (employee, type lists, absences, the page shown first),
// then the calendar tab and the plan assignments tab when first shown. Each
// opening is repeated; the figures are the median and the slowest, with the
// statements each sends to the database.

#include "bench_database.h"
#include "bench_session.h"
#include "commands.h"
#include "figures.h"
#include "population.h"

#include "data/cls_server_exe.h"
#include "engine/recalculate_absence_data.h"
#include "facade/osp_module.h"
#include "ui/absence_entry/absence_calendar_presenter.h"
#include "ui/absence_entry/absence_entry_presenter.h"
#include "ui/absence_entry/plan_assignments_presenter.h"

#include <QElapsedTimer>

#include <vector>

namespace osp::bench {
namespace {

// The employee timed on the screen; colleagues take the ids after it.
constexpr qint32 kSubject = 1;
// Each step is timed this many times, each time with new presenters.
constexpr int kOpenings = 25;

double secondsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Times of one step over the openings, and its statements (the same each time).
struct StepTimes {
    std::vector<double> seconds;
    qint64 statements = 0;
    // statements holds the last opening's count only, since it is taken to be the same each time;
    // the median and slowest come from quantile at 0.5 and 1.0.
    void add(Figures& figures, const QString& key, const QString& caption) const
    {
        const double median = quantile(seconds, 0.5), slowest = quantile(seconds, 1.0);
        figures.add(key + QStringLiteral("_median_s"), median, 4);
        figures.add(key + QStringLiteral("_max_s"), slowest, 4);
        figures.add(key + QStringLiteral("_statements"), statements);
        say(QStringLiteral("%1: median %2, slowest %3, %4 statements")
                .arg(caption, humanSeconds(median), humanSeconds(slowest))
                .arg(statements));
    }
};

} // namespace

// Builds a fresh database and population, calculates once, then times the three steps of opening
// the screen kOpenings times. Returns 0 with the figures as the last line printed, or 1 after
// printing the reason.
int runEntry(const BenchOptions& options)
{
    QString why;
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(options, &why);
    if (!database) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    // The span is inclusive: with --years 10 the history runs from kLastYear - 9 to kLastYear.
    const int firstYear = kLastYear - options.years + 1;
    BenchSession session;
    // Today is the last day of kLastYear, so the whole generated span falls on or before it.
    if (!session.open(*database, OADate::fromQDate(QDate(kLastYear, 12, 31)), &why)) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    ClsServerExe& server = session.server();
    // Colleagues fill the tables around him; 200 unless --employees says otherwise.
    const int colleagues = options.employees == BenchOptions().employees ? 200 : options.employees;
    say(QStringLiteral("osp-bench entry on %1: one employee from %2 to %3 among %4 colleagues, seed %5")
            .arg(database->description())
            .arg(firstYear)
            .arg(kLastYear)
            .arg(colleagues)
            .arg(options.seed));
    BenchPlans plans;
    PopulationSpec subject;
    subject.employees = 1;
    subject.firstYear = firstYear;
    subject.lastYear = kLastYear;
    subject.seed = options.seed;
    subject.firstId = kSubject;
    subject.fullHistory = true;
    PopulationSpec others;
    others.employees = colleagues;
    // Colleagues get the last three years, or fewer when the subject's own span is shorter: with
    // --years 2 they start at kLastYear - 1.
    others.firstYear = std::max(firstYear, kLastYear - 2);
    others.lastYear = kLastYear;
    // A different seed, so the colleagues' generated data does not repeat the subject's.
    others.seed = options.seed + 1;
    others.firstId = kSubject + 1;
    PopulationCounts counts;
    // Reference data for the whole span comes first, because both employee sets are added with its
    // plans.
    if (!setUpReferenceData(server, firstYear, kLastYear, &plans, &why) || !addEmployees(server, plans, subject, &counts, &why)
        || (colleagues > 0 && !addEmployees(server, plans, others, &counts, &why))) {
        say(QStringLiteral("osp-bench: cannot generate the population: ") + why);
        return 1;
    }
    // One calculation before any timing, so the openings read data that is already calculated and
    // the timings leave it out.
    const BulkRunResult calculated = RecalculateAbsenceData(session.module().engineSession(), true, true, true, QString(), false, false, nullptr);
    if (!calculated.ok()) {
        say(QStringLiteral("osp-bench: the first calculation failed: ") + calculated.failures.value(0) + calculated.message);
        return 1;
    }
    // Counts the subject's rows in one table, with the table name put in the text and the id
    // bound; -1 when nothing comes back.
    const auto count = [&](const char* table) {
        RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Master_Id = ?").arg(QLatin1String(table)),
                                          {Value(int(kSubject))});
        return rs && !rs->EOF_() ? rs->value(0).toLong() : -1L;
    };
    const long absences = count("DB_OSP_ABSENCE"), dayRows = count("DB_OSP_DAILY_BREAKDOWN"),
               assignments = count("DB_OSP_PLANS"), planYears = count("DB_OSP_YEARLY_BREAKDOWN");
    say(QStringLiteral("his history: %1 absences, %2 daily rows, %3 plan assignments, %4 plan years")
            .arg(absences)
            .arg(dayRows)
            .arg(assignments)
            .arg(planYears));

    StepTimes records, calendar, planTab;
    bool shown = true;
    QElapsedTimer timer;
    // Each opening runs its three steps in the screen's order, and the calendar step reads the
    // first tab's absences and page.
    for (int i = 0; i < kOpenings; ++i) {
        // Statements are the difference in the shared connection's count around each step, so they
        // include those the host runs for its questions.
        qint64 before = server.statementCount();
        timer.start();
        ui::AbsenceEntryPresenter entry(session.module());
        entry.setLMasterId(kSubject);
        entry.loadTypeLists();
        entry.load();
        const ui::AbsencePage page = entry.page();
        records.seconds.push_back(secondsOf(timer));
        records.statements = server.statementCount() - before;
        // An empty result in any opening fails the run, but only after every opening has been
        // timed.
        shown = shown && page.shown && !page.days.empty();

        before = server.statementCount();
        timer.restart();
        ui::AbsenceCalendarPresenter days;
        days.setMasterId(kSubject);
        days.setAbsenceIds(ui::listedAbsenceIds(entry.absences()));
        // The calendar starts at the first page's start date, with the plan name of the current
        // absence row.
        days.setupCalendarYear(page.start, entry.absences()->value(QStringLiteral("Plan_Name")).toString());
        days.fill();
        calendar.seconds.push_back(secondsOf(timer));
        calendar.statements = server.statementCount() - before;
        shown = shown && !days.marks().isEmpty();

        before = server.statementCount();
        timer.restart();
        ui::PlanAssignmentsPresenter assigned(session.module());
        assigned.setMasterId(kSubject);
        assigned.load();
        planTab.seconds.push_back(secondsOf(timer));
        planTab.statements = server.statementCount() - before;
        shown = shown && assigned.plans() && !assigned.page().planName.isEmpty();
    }
    if (!shown) {
        say(QStringLiteral("osp-bench: the screen showed nothing of the employee"));
        return 1;
    }

    Figures figures;
    figures.add(QStringLiteral("bench"), QStringLiteral("entry"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("years"), options.years);
    figures.add(QStringLiteral("colleagues"), colleagues);
    figures.add(QStringLiteral("seed"), QString::number(options.seed));
    figures.add(QStringLiteral("absences"), absences);
    figures.add(QStringLiteral("day_rows"), dayRows);
    figures.add(QStringLiteral("openings"), kOpenings);
    records.add(figures, QStringLiteral("open"), QStringLiteral("Open on the absence records tab"));
    calendar.add(figures, QStringLiteral("calendar_tab"), QStringLiteral("Then the calendar tab"));
    planTab.add(figures, QStringLiteral("plan_tab"), QStringLiteral("Then the plan assignments tab"));
    // Peak resident memory of the whole process, generation and calculation included.
    figures.add(QStringLiteral("peak_rss_kb"), peakRssKb());
    say(figures.line());
    return 0;
}

} // namespace osp::bench
