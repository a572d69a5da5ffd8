// osp-bench summary: the absence summary over a unit of N employees (default
// 1,000) for one year, about thirty absence days each: opening (the host's
// statement read and filtered), filtering with a type button, regrouping the
// grid and building each report grouping. The daily rows are written straight
// into the tables: the summary only reads them.

#include "bench_database.h"
#include "bench_session.h"
#include "commands.h"
#include "figures.h"
#include "population.h"

#include "data/cls_server_exe.h"
#include "reference_host/host_records.h"
#include "ui/absence_summary/absence_summary_presenter.h"
#include "ui/absence_summary/summary_grid_model.h"

#include <QElapsedTimer>

namespace osp::bench {
namespace {

constexpr int kUnits = 10; // sub-units of the one top unit

double secondsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// The unit, its people and their absence days: about six absences of one to
// ten calendar days each per employee, of three types, weekends marked as not
// working days.
bool writeUnit(ClsServerExe& server, int employees, quint32 seed, long* days, QString* why)
{
    // Each ExecuteSQL below counts as failed unless it returns exactly this text.
    const QString ok = QStringLiteral("Success");
    // On any failure the message is taken from the server's last error, replacing whatever *why
    // held, and the whole unit's transaction is rolled back.
    auto failed = [&] {
        *why = server.lastError();
        server.RollbackTrans();
        return false;
    };
    if (!server.BeginTrans())
        return failed();
    // Unit 1 is the top unit. The ten sub-units take ids 100 to 109 and are each added with 1, the
    // top unit's id, as the next argument.
    if (!refhost::addUnit(server, 1, QStringLiteral("Company"), 0, why))
        return failed();
    for (int u = 0; u < kUnits; ++u)
        if (!refhost::addUnit(server, 100 + u, QStringLiteral("Unit %1").arg(u + 1), 1, why))
            return failed();
    // "Training" is a plan type of its own, so the summary offers it among the other types.
    if (server.ExecuteSQL(QStringLiteral("INSERT INTO REF_OSP_PLAN_TEMPLATES (Plan_Name, Plan_Type) VALUES (?, ?)"),
                          {Value(QStringLiteral("Courses")), Value(QStringLiteral("Training"))})
        != ok)
        return failed();
    // A single Choices seeded from the options drives every draw below, in order, including the
    // count of absences.
    Choices choices(seed);
    const char* types[] = {"Holiday", "Sick", "Training"};
    *days = 0;
    // Employee e gets id e+1, unit 100 + e % 10 and cost code CC(e % 25), so e = 23 gives id 24,
    // unit 103 and CC23. *days was reset to 0 just above, so a caller's value is overwritten.
    for (int e = 0; e < employees; ++e) {
        const qint32 id = 1 + e;
        refhost::EmployeeRecord record;
        record.Master_Id = id;
        // Surnames are zero-padded to four digits, so id 7 gives Surname0007.
        record.Surname = QStringLiteral("Surname%1").arg(id, 4, 10, QLatin1Char('0'));
        record.Forenames = QStringLiteral("Name%1").arg(id);
        record.ServiceDate = DateSerial(2015, 1, 1);
        record.StatusDate = record.ServiceDate;
        record.HourlyRate = Currency::fromUnits(20);
        record.Location_Id = 100 + e % kUnits;
        if (!refhost::addEmployee(server, record, why)
            || !refhost::addUnitMember(server, id, record.Location_Id, record.ServiceDate, OADate(), why))
            return failed();
        if (server.ExecuteSQL(QStringLiteral("UPDATE HOST_EMPLOYEE SET Cost_Code1 = ? WHERE Master_Id = ?"),
                              {Value(QStringLiteral("CC%1").arg(e % 25)), Value(int(id))})
            != ok)
            return failed();
        // From 2 January, each absence starts 10 days plus a below(45) draw after the previous
        // start, and lasts 1 plus a below(10) draw in days.
        QDate start(kLastYear, 1, 2);
        for (int a = 0; a < 6; ++a) {
            start = start.addDays(10 + choices.below(45));
            const int length = 1 + choices.below(10);
            const QString type = QString::fromLatin1(types[choices.below(3)]);
            const QDate end = start.addDays(length - 1);
            // The first absence that would end outside kLastYear ends this employee's absences, so
            // some employees get fewer than six.
            if (end.year() != kLastYear)
                break;
            if (server.ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date) "
                                                 "VALUES (?, ?, ?, ?)"),
                                  {Value(int(id)), Value(type), Value::date(start), Value::date(end)})
                != ok)
                return failed();
            // The highest Ndx is taken as the id of the absence just inserted, so that its daily
            // rows point at it.
            RecordsetPtr ndx = server.FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Ndx FROM DB_OSP_ABSENCE"));
            if (!ndx)
                return failed();
            const qint32 absenceId = ndx->value(0).toLong();
            // One daily row per calendar day. Saturdays and Sundays (days 6 and 7) get 0 hours,
            // cost and ratio, and other days get 7.5 hours and 150 units of cost. Weekend rows are
            // counted in *days too.
            for (QDate day = start; day <= end; day = day.addDays(1)) {
                const bool working = day.dayOfWeek() < 6;
                if (server.ExecuteSQL(
                        QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, Working_Day, "
                                       "Hours, Cost, Full_Pay_Ratio) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {Value(int(id)), Value(int(absenceId)), Value::date(day), Value(working ? 1 : 0),
                         Value(working ? 7.5 : 0.0), Value(Currency::fromUnits(working ? 150 : 0)),
                         Value(working ? 1.0 : 0.0)})
                    != ok)
                    return failed();
                ++*days;
            }
        }
    }
    if (!server.CommitTrans())
        return failed();
    return true;
}

} // namespace

int runSummary(const BenchOptions& options)
{
    QString why;
    std::unique_ptr<BenchDatabase> database = BenchDatabase::create(options, &why);
    if (!database) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    BenchSession session;
    // The session's date is 31 December of kLastYear, which is the host's today for this run.
    if (!session.open(*database, OADate::fromQDate(QDate(kLastYear, 12, 31)), &why)) {
        say(QStringLiteral("osp-bench: ") + why);
        return 1;
    }
    const int employees = options.employees;
    say(QStringLiteral("Writing a unit of %1 employees over %2 on %3...").arg(employees).arg(kLastYear).arg(database->description()));
    long days = 0;
    // All the unit's rows are written through the opened session's server, in one transaction.
    if (!writeUnit(session.server(), employees, options.seed, &days, &why)) {
        say(QStringLiteral("osp-bench: could not write the unit: ") + why);
        return 1;
    }
    say(QStringLiteral("%1 absence days written.").arg(days));
    // The summary is run at unit 1, the unit written as Company.
    session.host().setLocation(1);

    Figures figures;
    figures.add(QStringLiteral("command"), QStringLiteral("summary"));
    figures.add(QStringLiteral("backend"), options.backend);
    figures.add(QStringLiteral("employees"), employees);
    figures.add(QStringLiteral("days"), days);

    // The open time covers clearing the summary's memory, building and opening the presenter,
    // loading the year and filling the grid once.
    QElapsedTimer timer;
    timer.start();
    ui::clearSummaryMemory();
    ui::AbsenceSummaryPresenter presenter(session.module());
    presenter.open();
    // Dates are given as day/month/year text: 01/01/2024 to 31/12/2024 with kLastYear at 2024.
    const QString from = QStringLiteral("01/01/%1").arg(kLastYear);
    const QString to = QStringLiteral("31/12/%1").arg(kLastYear);
    const bool loaded = presenter.load(from, to);
    ui::SummaryGridModel grid;
    grid.setRows(&presenter.rows(), presenter.shown(), presenter.gridFields(), presenter.gridGroupFields());
    const double openSeconds = secondsOf(timer);
    // This is checked only after the time is taken. An empty or failed load ends the run with 1
    // and no figures line.
    if (!loaded || !presenter.hasRows()) {
        say(QStringLiteral("osp-bench: the summary read no rows"));
        return 1;
    }
    figures.add(QStringLiteral("rows"), presenter.rows().rowCount());
    figures.add(QStringLiteral("open_s"), openSeconds, 3);
    say(QStringLiteral("Open (read %1 rows, filter, group): %2").arg(presenter.rows().rowCount()).arg(humanSeconds(openSeconds)));

    // The host's statement alone, for comparison with the whole opening.
    timer.restart();
    RecordsetPtr raw = session.server().FetchSQL(presenter.hostSql());
    const double readSeconds = secondsOf(timer);
    figures.add(QStringLiteral("read_s"), readSeconds, 3);
    say(QStringLiteral("Of which the host's statement alone: %1").arg(humanSeconds(readSeconds)));
    // The raw record set is released before the next timing starts.
    raw.reset();

    // The type button is set off and then on, each time followed by a refilter and a regrid. The
    // time is halved to give one toggle, and the holiday setting ends at true.
    timer.restart();
    presenter.setHoliday(false);
    presenter.refilter();
    grid.setRows(&presenter.rows(), presenter.shown(), presenter.gridFields(), presenter.gridGroupFields());
    presenter.setHoliday(true);
    presenter.refilter();
    grid.setRows(&presenter.rows(), presenter.shown(), presenter.gridFields(), presenter.gridGroupFields());
    const double filterSeconds = secondsOf(timer) / 2;
    figures.add(QStringLiteral("filter_s"), filterSeconds, 3);
    say(QStringLiteral("Filter with a type button and regroup the grid: %1").arg(humanSeconds(filterSeconds)));

    // Two sorts on different columns, halved to give the time of one.
    timer.restart();
    grid.sort(grid.columnOfField(QStringLiteral("Hours")), Qt::DescendingOrder);
    grid.sort(grid.columnOfField(QStringLiteral("Day_Date")), Qt::AscendingOrder);
    const double sortSeconds = secondsOf(timer) / 2;
    figures.add(QStringLiteral("sort_s"), sortSeconds, 3);
    say(QStringLiteral("Sort the grid by a column: %1").arg(humanSeconds(sortSeconds)));

    double reportTotal = 0;
    // Each of the five groupings is timed on its own, and regroup_s below is their mean: the total
    // divided by 5.
    for (ui::ReportGrouping grouping : {ui::ReportGrouping::AbsencePeriod, ui::ReportGrouping::AbsenceType,
                                        ui::ReportGrouping::CostCentre, ui::ReportGrouping::Employee,
                                        ui::ReportGrouping::Location}) {
        timer.restart();
        const ui::SummaryTable report = presenter.report(grouping);
        const double seconds = secondsOf(timer);
        reportTotal += seconds;
        say(QStringLiteral("Report by %1 (%2 lines): %3")
                .arg(ui::reportGroupingCaption(grouping))
                .arg(report.rowCount())
                .arg(humanSeconds(seconds)));
    }
    figures.add(QStringLiteral("regroup_s"), reportTotal / 5, 3);
    // No peak restart was made, so this peak includes writing the unit and every step above.
    figures.add(QStringLiteral("peak_rss_kb"), peakRssKb());
    say(figures.line());
    return 0;
}

} // namespace osp::bench
