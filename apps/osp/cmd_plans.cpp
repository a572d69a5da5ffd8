// osp assign, years, recalc, year-end, accrued: plans and plan years.
#include "cli_args.h"
#include "data/cls_server_exe.h"
#include "cli_output.h"
#include "cli_session.h"
#include "commands.h"
#include "data/cls_server_exe.h"
#include "facade/employee_runs.h"
#include "plans/cls_plan_template.h"
#include "progress_bar.h"
#include "recalc_workers.h"

#include <QDir>
#include <QTemporaryFile>
#include "reference_host/scenario/scenario_setup.h"
#include "reference_host/scenario/scenario_values.h"

namespace osp::cli {
namespace {

// Employees that failed, as one line however many there are: the first
// failure, and the whole list in a file the line names when there are more.
int reportFailures(const QStringList& failures, int employees)
{
    // With employees at 0 the total is not known and the line gives only the failure count.
    const QString counted = employees > 0 ? QStringLiteral("%1 of %2 employees failed").arg(failures.size()).arg(employees)
                                          : QStringLiteral("%1 employees failed").arg(failures.size());
    // A single failure with no known total reads as a one-employee recalculation.
    if (failures.size() == 1 && employees == 0)
        return fail(QStringLiteral("the recalculation failed for employee ") + failures.first().simplified());
    if (failures.size() == 1)
        return fail(counted + QStringLiteral(": ") + failures.first().simplified());
    // Qt replaces XXXXXX with a unique name. setAutoRemove(false) keeps the file after the
    // QTemporaryFile is destroyed, so the path printed still exists. Three failures out of 40 give
    // "3 of 40 employees failed, the first …; every failure is listed in …".
    QTemporaryFile list(QDir::temp().filePath(QStringLiteral("osp-failures-XXXXXX.txt")));
    list.setAutoRemove(false);
    // When the file cannot be opened, only the first failure is reported.
    if (!list.open())
        return fail(counted + QStringLiteral(", the first ") + failures.first().simplified()
                    + QStringLiteral(" (the list could not be written to a file)"));
    for (const QString& failure : failures)
        list.write(failure.simplified().toUtf8() + '\n');
    list.close();
    return fail(counted + QStringLiteral(", the first ") + failures.first().simplified()
                + QStringLiteral("; every failure is listed in ") + list.fileName());
}

// A bulk run's outcome: a failing exit with one line when any employee failed.
int reportBulk(const BulkRunResult& result, const EmployeeShard& shard = {})
{
    // A message means the run stopped as a whole. It is reported instead of any per-employee
    // failures.
    if (!result.message.isEmpty())
        return fail(result.message);
    if (!result.failures.isEmpty())
        return reportFailures(result.failures, result.employees);
    // The part is named only when the run covered a shard rather than every employee.
    out() << "Done: " << result.employees << " employees"
          << (shard.whole() ? QString() : QStringLiteral(" (part %1)").arg(shardText(shard))) << Qt::endl;
    return 0;
}

// A worker's outcome, as lines for its parent: why nothing ran, or each failure
// and the count. Failing when anything failed, as the parent will.
int reportAsWorker(const QString& stopped, const QStringList& failures, int employees)
{
    // Exits 2 both when nothing ran and when any employee failed. The done line with the count is
    // written after the failure lines even when some failed.
    if (!stopped.isEmpty()) {
        out() << workerStoppedLine(stopped) << Qt::endl;
        return 2;
    }
    for (const QString& failure : failures)
        out() << workerFailureLine(failure) << '\n';
    out() << workerDoneLine(employees) << Qt::endl;
    return failures.isEmpty() ? 0 : 2;
}

// recalc --workers N: the clean-up once, here, then N workers on N connections,
// each on its part of the employees and each employee in his own transaction as
// always; their progress and results summed. Failing when any worker or any
// employee failed.
int recalcWithWorkers(OSPModule& module, const QStringList& words, int workers, bool cleanUp, ProgressBar& bar)
{
    // The clean-up runs once in this process before any worker starts. cmdRecalc asks for it only
    // with --all and --clear-breakdown.
    if (cleanUp) {
        if (const QString failure = module.RemoveDailyRowsWithoutAbsences(); !failure.isEmpty())
            return fail(QStringLiteral("the daily rows of employees without absences could not be removed: ") + failure);
    }
    QStringList passed;
    // Copies the words without "--workers" and the word after it, its count, so the workers are
    // started without --workers of their own.
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("--workers")) {
            ++i;
            continue;
        }
        passed << words.at(i);
    }
    // The percentage is begun*100/(listed+1), worked in 64 bits so that large counts cannot
    // overflow. The +1 keeps it under 100 until the end: 99 of 99 gives 9900/100 = 99. Nothing is
    // shown before any employee is listed.
    const WorkersOutcome outcome = runRecalcWorkers(passed, workers, [&bar, workers](int begun, int listed) {
        if (listed > 0)
            bar.show(int(qint64(begun) * 100 / (listed + 1)),
                     QStringLiteral("Employee %1 of %2 (%3 workers)").arg(begun).arg(listed).arg(workers));
    });
    // Called once the run is over, as after every run in this file, before any result is printed.
    bar.show(-1, QString());
    // Each broken worker's line is printed through fail, whose exit value is not used here.
    // Employee failures then decide the exit, and broken workers alone give 2.
    for (const QString& line : outcome.broken)
        fail(line);
    if (!outcome.failures.isEmpty())
        return reportFailures(outcome.failures, outcome.employees);
    if (!outcome.broken.isEmpty())
        return 2;
    out() << "Done: " << outcome.employees << " employees (" << workers << " workers)" << Qt::endl;
    return 0;
}

// Whether the reference host knows the employee.
bool hostHasEmployee(ClsServerExe& db, qint32 masterId, QString* why)
{
    // A fresh recordset at EOF has no row, so the id is unknown to the host.
    RecordsetPtr rows = db.FetchSQL(QStringLiteral("SELECT Master_Id FROM HOST_EMPLOYEE WHERE Master_Id = ?"),
                                               {Value(int(masterId))});
    if (!rows) {
        *why = QStringLiteral("could not read the employees: ") + db.lastError();
        return false;
    }
    if (rows->EOF_()) {
        *why = QStringLiteral("no employee %1").arg(masterId);
        return false;
    }
    return true;
}

// Whether any plan is of the absence type.
bool absenceTypeExists(ClsServerExe& db, const QString& type, QString* why)
{
    // Any one plan template of the type is enough for it to count as an existing absence type.
    RecordsetPtr rows = db.FetchSQL(QStringLiteral("SELECT Plan_Id FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Type = ?"),
                                               {Value(type)});
    if (!rows) {
        *why = QStringLiteral("could not read the plans: ") + db.lastError();
        return false;
    }
    if (rows->EOF_()) {
        *why = QStringLiteral("no plan is of the absence type \"%1\"").arg(type);
        return false;
    }
    return true;
}

} // namespace

// Looks up the plan by name and assigns it to the employee from the given date, with the module's
// progress shown on the bar. An overlap gets its own message built from the plan's type; any other
// non-success result uses the session's error when there is one.
int cmdAssign(const QStringList& words)
{
    Args args;
    QString why, planName;
    qint32 employee = 0;
    OADate from;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee") << QStringLiteral("plan") << QStringLiteral("from"),
                    {}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why) || !args.text(QStringLiteral("plan"), &planName, &why)
        || !args.date(QStringLiteral("from"), &from, &why))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    std::shared_ptr<clsPlanTemplate> plan = refhost::scenario::loadPlanByName(session.server(), planName);
    if (!plan)
        return fail(QStringLiteral("no plan named \"%1\"").arg(planName));
    ProgressBar bar;
    session.host().setProgressListener([&bar](int percent, const QString& caption) { bar.show(percent, caption); });
    const CreateAbsencePlanReturn result = session.module().AssignPlan(employee, plan, from);
    bar.show(-1, QString());
    if (result == CreateAbsencePlanFailureOverlap)
        return fail(QStringLiteral("employee %1 already has a %2 plan starting on or after %3")
                        .arg(employee)
                        .arg(plan->Plan_Type(), formatIsoDate(from)));
    if (result != CreateAbsencePlanSuccess) {
        const QString error = session.takeError();
        return fail(QStringLiteral("the plan was not assigned") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    }
    out() << QStringLiteral("Employee %1 is on \"%2\" from %3").arg(employee).arg(planName, formatIsoDate(from)) << Qt::endl;
    return 0;
}

int cmdYears(const QStringList& words)
{
    Args args;
    QString why, type;
    qint32 employee = 0;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee") << QStringLiteral("type"), {}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why) || !args.text(QStringLiteral("type"), &type, &why, false))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // With a type the rows are filtered to it, so Plan_Type is dropped from the ordering.
    RecordsetPtr rs = type.isEmpty()
        ? session.server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? "
                                                "ORDER BY Plan_Type, Start_Date, Ndx"),
                                 {Value(int(employee))})
        : session.server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Plan_Type = ? "
                                                "ORDER BY Start_Date, Ndx"),
                                 {Value(int(employee)), Value(type)});
    if (!rs)
        return fail(QStringLiteral("could not read the plan years: ") + session.server().lastError());
    printRows(*rs, {QStringLiteral("Plan_Type"), QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
                    QStringLiteral("Full_Entitlement"), QStringLiteral("Reduced1_Entitlement"),
                    QStringLiteral("Reduced2_Entitlement"), QStringLiteral("Brought_Forward_Amount"),
                    QStringLiteral("Full_Adjusted"), QStringLiteral("Full_Taken"), QStringLiteral("Reduced1_Taken"),
                    QStringLiteral("Reduced2_Taken"), QStringLiteral("NoPay_Taken"), QStringLiteral("Full_Remaining")});
    return 0;
}

// Recalculates one plan, one employee or every employee. All option rules are checked before a
// session is opened. Several workers go to recalcWithWorkers. Otherwise the run happens here,
// reported to the bar or, for a worker, as lines for its parent.
int cmdRecalc(const QStringList& words)
{
    Args args;
    QString why, planName, type, shardWords;
    qint32 employee = 0, workers = 1;
    OADate from;
    if (!args.parse(words, databaseOptions() << QStringLiteral("plan") << QStringLiteral("employee") << QStringLiteral("from")
                                             << QStringLiteral("type") << QStringLiteral("shard") << QStringLiteral("workers"),
                    {QStringLiteral("all"), QStringLiteral("clear-breakdown"), QStringLiteral("rebuild-half-days"),
                     QStringLiteral("as-worker")},
                    &why)
        || !args.text(QStringLiteral("plan"), &planName, &why, false) || !args.number(QStringLiteral("employee"), &employee, &why, false)
        || !args.date(QStringLiteral("from"), &from, &why, false) || !args.text(QStringLiteral("type"), &type, &why, false)
        || !args.text(QStringLiteral("shard"), &shardWords, &why, false) || !args.number(QStringLiteral("workers"), &workers, &why, false))
        return fail(why);
    const bool all = args.has(QStringLiteral("all"));
    // Each choice counts 1, so --plan X --all gives 2 and is refused, as is giving none.
    const int chosen = int(args.has(QStringLiteral("plan"))) + int(args.has(QStringLiteral("employee"))) + int(all);
    if (chosen != 1)
        return fail(QStringLiteral("recalc needs exactly one of --plan NAME, --employee ID or --all"));
    const bool clearBreakdown = args.has(QStringLiteral("clear-breakdown"));
    const bool halfDays = args.has(QStringLiteral("rebuild-half-days"));
    if ((clearBreakdown || halfDays) && !all)
        return fail(QStringLiteral("--clear-breakdown and --rebuild-half-days go with --all"));
    // --workers counts as splitting even at 1, so it is refused with --employee too.
    const bool split = args.has(QStringLiteral("shard")) || args.has(QStringLiteral("workers"));
    if (split && args.has(QStringLiteral("employee")))
        return fail(QStringLiteral("--shard and --workers split --all or --plan, not one employee"));
    if (args.has(QStringLiteral("shard")) && args.has(QStringLiteral("workers")))
        return fail(QStringLiteral("give either --workers or --shard, not both"));
    EmployeeShard shard;
    if (args.has(QStringLiteral("shard"))) {
        const std::optional<EmployeeShard> parsed = parseShard(shardWords, &why);
        if (!parsed)
            return fail(QStringLiteral("--shard: ") + why);
        shard = *parsed;
    }
    // workers is 1 when the option is absent, so this check passes then.
    if (workers < 1 || workers > kMaxShards)
        return fail(QStringLiteral("--workers: from 1 to %1").arg(kMaxShards));
    // An SQLite file takes one writer at a time and each employee is worked out
    // under its write lock: workers would only queue, polling for the lock, and
    // one kept waiting past the lock wait would fail its employees.
    if (workers > 1 && !args.has(QStringLiteral("server")))
        return fail(QStringLiteral("--workers needs the shared server (--server): an SQLite file takes one writer at a time"));
    const bool asWorker = args.has(QStringLiteral("as-worker"));
    // A worker only makes sense on a part of the employees; shard.whole() means no --shard was
    // given.
    if (asWorker && shard.whole())
        return fail(QStringLiteral("--as-worker is for the workers of --workers, each with its --shard"));

    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    std::shared_ptr<clsPlanTemplate> plan;
    if (!planName.isEmpty()) {
        plan = refhost::scenario::loadPlanByName(session.server(), planName);
        if (!plan)
            return fail(QStringLiteral("no plan named \"%1\"").arg(planName));
    }
    ProgressBar bar;
    if (workers > 1)
        return recalcWithWorkers(session.module(), words, workers, all && clearBreakdown, bar);

    // A worker tells its parent how far it got, in lines; otherwise the bar shows it.
    int begun = 0, listed = 0;
    // begun and listed are captured by reference. In worker mode they are filled from each caption
    // and listed is later given as the employee count. It stays 0 if no caption carried counts.
    session.host().setProgressListener([&](int percent, const QString& caption) {
        if (!asWorker) {
            bar.show(percent, caption);
        } else if (employeeCountsOf(caption, &begun, &listed)) {
            out() << workerProgressLine(begun, listed) << Qt::endl;
        }
    });
    if (all) {
        // A part run alone (one machine of several) leaves the clean-up to the first part;
        // the parent of --workers has done it already.
        if (clearBreakdown && !shard.whole() && shard.index == 0 && !asWorker) {
            if (const QString failure = session.module().RemoveDailyRowsWithoutAbsences(); !failure.isEmpty())
                return fail(QStringLiteral("the daily rows of employees without absences could not be removed: ") + failure);
        }
        const BulkRunResult result = session.module().RecalculateAbsenceData(clearBreakdown, halfDays, true, QString(), false, false, shard);
        bar.show(-1, QString());
        if (asWorker)
            return reportAsWorker(result.message, result.failures, result.employees);
        return reportBulk(result, shard);
    }
    if (plan) {
        // A whole run calls UpdatePlanCalcs with the plan id alone; a part passes its shard.
        if (shard.whole())
            session.module().UpdatePlanCalcs(plan->Plan_Id());
        else
            session.module().UpdatePlanCalcs(plan->Plan_Id(), shard);
    } else {
        // The employee, and the type when one is given, are checked first so that a bad id or type
        // gets a clear message instead of a silent empty run.
        if (!hostHasEmployee(session.server(), employee, &why)
            || (!type.isEmpty() && !absenceTypeExists(session.server(), type, &why)))
            return fail(why);
        session.module().UpdateAbsenceRecords(employee, from, false, type);
    }
    bar.show(-1, QString());
    // Failures come back through the Error event, its cause one line per employee.
    const refhost::HostEvent error = session.takeErrorEvent();
    const QStringList failures = error.cause.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (asWorker)
        return reportAsWorker(!error.name.isEmpty() && failures.isEmpty() ? error.text : QString(), failures, listed);
    if (!error.name.isEmpty()) {
        // An error with no causes is one failure of the whole run, printed as its text.
        if (error.cause.isEmpty())
            return fail(error.text);
        // The total is not known on this path, so 0 is passed and the line counts only the
        // failures.
        return reportFailures(failures, 0);
    }
    out() << "Recalculated" << (shard.whole() ? QString() : QStringLiteral(" (part %1)").arg(shardText(shard))) << Qt::endl;
    return 0;
}

// With --end-brought-forward the plan's brought-forward period is ended at the date given; without
// it the year end is committed for the plan. Both report as a bulk run over the whole plan.
int cmdYearEnd(const QStringList& words)
{
    Args args;
    QString why, planName;
    OADate cutOff;
    if (!args.parse(words, databaseOptions() << QStringLiteral("plan") << QStringLiteral("end-brought-forward"), {}, &why)
        || !args.text(QStringLiteral("plan"), &planName, &why)
        || !args.date(QStringLiteral("end-brought-forward"), &cutOff, &why, false))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    std::shared_ptr<clsPlanTemplate> plan = refhost::scenario::loadPlanByName(session.server(), planName);
    if (!plan)
        return fail(QStringLiteral("no plan named \"%1\"").arg(planName));
    ProgressBar bar;
    session.host().setProgressListener([&bar](int percent, const QString& caption) { bar.show(percent, caption); });
    const BulkRunResult result = args.has(QStringLiteral("end-brought-forward"))
        ? session.module().EndBroughtForwardPeriod(plan, cutOff)
        : session.module().CommitYearEnd(plan);
    bar.show(-1, QString());
    return reportBulk(result);
}

// Prints the accrued report for a date. The type defaults to "Holiday", and an empty employee list
// is passed on as it is.
int cmdAccrued(const QStringList& words)
{
    Args args;
    QString why, type = QStringLiteral("Holiday"), employees;
    OADate date;
    if (!args.parse(words, databaseOptions() << QStringLiteral("date") << QStringLiteral("type") << QStringLiteral("employees"),
                    {}, &why)
        || !args.date(QStringLiteral("date"), &date, &why) || !args.text(QStringLiteral("type"), &type, &why, false)
        || !args.text(QStringLiteral("employees"), &employees, &why, false))
        return fail(why);
    // The component reads a list it cannot parse as "nobody": an empty report that looks like an answer.
    if (!employees.trimmed().isEmpty() && !ReadEmployeeIdList(employees))
        return fail(QStringLiteral("--employees: \"%1\" is not a list of whole numbers separated by commas").arg(employees));
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // Watches the server's reads while the report is built, because a recordset can come back
    // although a read behind it failed; the watch is checked after the null test.
    const ReadFailureWatch reads(&session.server());
    RecordsetPtr rows = session.module().GetAccruedRst(date, type, employees);
    if (!rows)
        return fail(QStringLiteral("the accrued report could not be made"));
    if (reads.failed())
        return fail(QStringLiteral("the accrued report could not be made: ") + reads.reason());
    printRows(*rows, {QStringLiteral("Master_Id"), QStringLiteral("Plan_Type"), QStringLiteral("Start_Date"),
                      QStringLiteral("End_Date"), QStringLiteral("Full_Entitlement"), QStringLiteral("Brought_Forward_Amount"),
                      QStringLiteral("Full_Adjusted"), QStringLiteral("Total_Full_Entitlement"), QStringLiteral("Full_Taken"),
                      QStringLiteral("Full_Remaining")});
    return 0;
}

} // namespace osp::cli
