// osp assign, years, recalc, year-end, accrued: plans and plan years.
#include "cli_args.h"
#include "facade/module_state.h"
#include "cli_output.h"
#include "cli_session.h"
#include "commands.h"
#include "data/cls_server_exe.h"
#include "engine/recalculate_absence_data.h"
#include "engine/year_end.h"
#include "plans/cls_plan_template.h"
#include "progress_bar.h"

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
    const QString counted = employees > 0 ? QStringLiteral("%1 of %2 employees failed").arg(failures.size()).arg(employees)
                                          : QStringLiteral("%1 employees failed").arg(failures.size());
    if (failures.size() == 1 && employees == 0)
        return fail(QStringLiteral("the recalculation failed for employee ") + failures.first().simplified());
    if (failures.size() == 1)
        return fail(counted + QStringLiteral(": ") + failures.first().simplified());
    QTemporaryFile list(QDir::temp().filePath(QStringLiteral("osp-failures-XXXXXX.txt")));
    list.setAutoRemove(false);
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
int reportBulk(const BulkRunResult& result)
{
    if (!result.message.isEmpty())
        return fail(result.message);
    if (!result.failures.isEmpty())
        return reportFailures(result.failures, result.employees);
    out() << "Done: " << result.employees << " employees" << Qt::endl;
    return 0;
}

// Whether the reference host knows the employee.
bool hostHasEmployee(qint32 masterId, QString* why)
{
    RecordsetPtr rows = DataServer()->FetchSQL(QStringLiteral("SELECT Master_Id FROM HOST_EMPLOYEE WHERE Master_Id = ?"),
                                               {Value(int(masterId))});
    if (!rows) {
        *why = QStringLiteral("could not read the employees: ") + DataServer()->lastError();
        return false;
    }
    if (rows->EOF_()) {
        *why = QStringLiteral("no employee %1").arg(masterId);
        return false;
    }
    return true;
}

// Whether any plan is of the absence type.
bool absenceTypeExists(const QString& type, QString* why)
{
    RecordsetPtr rows = DataServer()->FetchSQL(QStringLiteral("SELECT Plan_Id FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Type = ?"),
                                               {Value(type)});
    if (!rows) {
        *why = QStringLiteral("could not read the plans: ") + DataServer()->lastError();
        return false;
    }
    if (rows->EOF_()) {
        *why = QStringLiteral("no plan is of the absence type \"%1\"").arg(type);
        return false;
    }
    return true;
}

} // namespace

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
    std::shared_ptr<clsPlanTemplate> plan = refhost::scenario::loadPlanByName(planName);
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
    RecordsetPtr rs = type.isEmpty()
        ? DataServer()->FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? "
                                                "ORDER BY Plan_Type, Start_Date, Ndx"),
                                 {Value(int(employee))})
        : DataServer()->FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Plan_Type = ? "
                                                "ORDER BY Start_Date, Ndx"),
                                 {Value(int(employee)), Value(type)});
    if (!rs)
        return fail(QStringLiteral("could not read the plan years: ") + DataServer()->lastError());
    printRows(*rs, {QStringLiteral("Plan_Type"), QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
                    QStringLiteral("Full_Entitlement"), QStringLiteral("Reduced1_Entitlement"),
                    QStringLiteral("Reduced2_Entitlement"), QStringLiteral("Brought_Forward_Amount"),
                    QStringLiteral("Full_Adjusted"), QStringLiteral("Full_Taken"), QStringLiteral("Reduced1_Taken"),
                    QStringLiteral("Reduced2_Taken"), QStringLiteral("NoPay_Taken"), QStringLiteral("Full_Remaining")});
    return 0;
}

int cmdRecalc(const QStringList& words)
{
    Args args;
    QString why, planName, type;
    qint32 employee = 0;
    OADate from;
    if (!args.parse(words, databaseOptions() << QStringLiteral("plan") << QStringLiteral("employee") << QStringLiteral("from")
                                             << QStringLiteral("type"),
                    {QStringLiteral("all")}, &why)
        || !args.text(QStringLiteral("plan"), &planName, &why, false) || !args.number(QStringLiteral("employee"), &employee, &why, false)
        || !args.date(QStringLiteral("from"), &from, &why, false) || !args.text(QStringLiteral("type"), &type, &why, false))
        return fail(why);
    const int chosen = int(args.has(QStringLiteral("plan"))) + int(args.has(QStringLiteral("employee"))) + int(args.has(QStringLiteral("all")));
    if (chosen != 1)
        return fail(QStringLiteral("recalc needs exactly one of --plan NAME, --employee ID or --all"));
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    ProgressBar bar;
    session.host().setProgressListener([&bar](int percent, const QString& caption) { bar.show(percent, caption); });
    if (args.has(QStringLiteral("all"))) {
        const BulkRunResult result = RecalculateAbsenceData(false, false, true, QString(), false, false, nullptr);
        bar.show(-1, QString());
        return reportBulk(result);
    }
    if (!planName.isEmpty()) {
        std::shared_ptr<clsPlanTemplate> plan = refhost::scenario::loadPlanByName(planName);
        if (!plan)
            return fail(QStringLiteral("no plan named \"%1\"").arg(planName));
        session.module().UpdatePlanCalcs(plan->Plan_Id());
    } else {
        if (!hostHasEmployee(employee, &why) || (!type.isEmpty() && !absenceTypeExists(type, &why)))
            return fail(why);
        session.module().UpdateAbsenceRecords(employee, from, false, type);
    }
    bar.show(-1, QString());
    // Failures come back through the Error event, its cause one line per employee.
    const refhost::HostEvent error = session.takeErrorEvent();
    if (!error.name.isEmpty()) {
        if (error.cause.isEmpty())
            return fail(error.text);
        return reportFailures(error.cause.split(QLatin1Char('\n'), Qt::SkipEmptyParts), 0);
    }
    out() << "Recalculated" << Qt::endl;
    return 0;
}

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
    std::shared_ptr<clsPlanTemplate> plan = refhost::scenario::loadPlanByName(planName);
    if (!plan)
        return fail(QStringLiteral("no plan named \"%1\"").arg(planName));
    ProgressBar bar;
    session.host().setProgressListener([&bar](int percent, const QString& caption) { bar.show(percent, caption); });
    const BulkRunResult result = args.has(QStringLiteral("end-brought-forward"))
        ? EndBroughtForwardPeriod(plan, cutOff, nullptr)
        : CommitYearEnd(plan, nullptr);
    bar.show(-1, QString());
    return reportBulk(result);
}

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
    if (!employees.trimmed().isEmpty() && !ParseEmployeeIdList(employees))
        return fail(QStringLiteral("--employees: \"%1\" is not a list of whole numbers separated by commas").arg(employees));
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    const ReadFailureWatch reads(DataServer());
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
