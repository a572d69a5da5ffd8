// osp absence add | list | remove, and osp breakdown: one employee's absences.
#include "cli_args.h"
#include "data/cls_server_exe.h"
#include "cli_output.h"
#include "cli_session.h"
#include "commands.h"
#include "data/cls_server_exe.h"
#include "reference_host/scenario/scenario_args.h"

#include <QJsonObject>

namespace osp::cli {
namespace {

// Reads the options, refuses a reversed date range, then asks the module to add the absence and
// prints the new record's Ndx. The employee, type, from and to options are required; reason,
// certification, certificate-expiry and notes are read with a false last argument and may be left
// out. The unpaid, full-pay and exclude options are bare flags.
int absenceAdd(const QStringList& words)
{
    Args args;
    QString why;
    const QStringList values = databaseOptions() << QStringLiteral("employee") << QStringLiteral("type")
                                                 << QStringLiteral("from") << QStringLiteral("to") << QStringLiteral("reason")
                                                 << QStringLiteral("certification") << QStringLiteral("certificate-expiry")
                                                 << QStringLiteral("notes");
    const QStringList flags{QStringLiteral("unpaid"), QStringLiteral("full-pay"), QStringLiteral("exclude")};
    qint32 employee = 0;
    QString type, reason, certification, notes;
    OADate from, to, expiry;
    // The reads run left to right and stop at the first that fails, so why carries the message of
    // that one option only.
    if (!args.parse(words, values, flags, &why) || !args.number(QStringLiteral("employee"), &employee, &why)
        || !args.text(QStringLiteral("type"), &type, &why) || !args.date(QStringLiteral("from"), &from, &why)
        || !args.date(QStringLiteral("to"), &to, &why) || !args.text(QStringLiteral("reason"), &reason, &why, false)
        || !args.text(QStringLiteral("certification"), &certification, &why, false)
        || !args.date(QStringLiteral("certificate-expiry"), &expiry, &why, false)
        || !args.text(QStringLiteral("notes"), &notes, &why, false))
        return fail(why);
    // A one-day absence, with to equal to from, passes; only a range whose end is before its start
    // is refused, before any database is opened.
    if (to < from)
        return fail(QStringLiteral("--to is before --from"));
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // The engine's form of AddAbsence, which also says why nothing was added.
    QString refusal;
    // Each flag goes to the module as true when present on the command line and false otherwise.
    const qint32 ndx = session.module().AddAbsenceRecord(employee, from, type, to, reason, certification, expiry,
                                       args.has(QStringLiteral("unpaid")), args.has(QStringLiteral("full-pay")),
                                       args.has(QStringLiteral("exclude")), notes, &refusal);
    // An Ndx of zero or less is taken as nothing added. The module's refusal is preferred over the
    // session's error. Either is passed through simplified(), so an error "lock\n  held" prints as
    // "the absence was not added: lock held".
    if (ndx <= 0) {
        const QString error = session.takeError();
        const QString cause = !refusal.isEmpty() ? refusal : error;
        return fail(cause.isEmpty() ? QStringLiteral("the absence was not added")
                                    : QStringLiteral("the absence was not added: ") + cause.simplified());
    }
    out() << "Added absence " << ndx << Qt::endl;
    return 0;
}

int absenceList(const QStringList& words)
{
    Args args;
    QString why;
    qint32 employee = 0;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee"), {}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // The employee is bound as a parameter. Ordering by Ndx after Start_Date keeps two absences
    // that start on the same day in a fixed order.
    RecordsetPtr rs = session.server().FetchSQL(
        QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), {Value(int(employee))});
    // A null recordset means the query itself failed; an employee with no absences still gets a
    // recordset and prints no rows.
    if (!rs)
        return fail(QStringLiteral("could not read the absences: ") + session.server().lastError());
    // Only the columns named here are passed to printRows, in this order, although the query
    // selects every column.
    printRows(*rs, {QStringLiteral("Ndx"), QStringLiteral("Reason"), QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
                    QStringLiteral("Plan_Name"), QStringLiteral("Working_Days_Lost"), QStringLiteral("Full_Pay_Days_In_Period"),
                    QStringLiteral("ReducedPay1_Pay_Days_In_Period"), QStringLiteral("ReducedPay2_Pay_Days_In_Period"),
                    QStringLiteral("No_Pay_Days_In_Period"), QStringLiteral("Absence_Cost_In_Period")});
    return 0;
}

// Finds the absence by employee, type and both dates and asks the module to remove it. The module
// answers with text: empty or beginning with "Success" counts as removed and is printed, and any
// other text is printed as the failure.
int absenceRemove(const QStringList& words)
{
    Args args;
    QString why;
    qint32 employee = 0;
    QString type;
    OADate from, to;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee") << QStringLiteral("type") << QStringLiteral("from")
                                             << QStringLiteral("to"),
                    {}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why) || !args.text(QStringLiteral("type"), &type, &why)
        || !args.date(QStringLiteral("from"), &from, &why) || !args.date(QStringLiteral("to"), &to, &why))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    const QString result = session.module().RemoveAbsenceRecord(from, to, employee, type);
    if (!result.isEmpty() && !result.startsWith(QLatin1String("Success")))
        return fail(result);
    out() << (result.isEmpty() ? QStringLiteral("Removed") : result) << Qt::endl;
    return 0;
}

} // namespace

// The first word picks the action and the rest go to it. An empty list gives an empty action
// through value(0), so it falls through to the usage message.
int cmdAbsence(const QStringList& words)
{
    const QString action = words.value(0);
    if (action == QLatin1String("add"))
        return absenceAdd(words.mid(1));
    if (action == QLatin1String("list"))
        return absenceList(words.mid(1));
    if (action == QLatin1String("remove"))
        return absenceRemove(words.mid(1));
    return fail(QStringLiteral("absence needs add, list or remove"));
}

// Finds one absence by employee, type and start date, then prints its day-by-day rows. The type is
// matched against the Reason column.
int cmdBreakdown(const QStringList& words)
{
    Args args;
    QString why;
    qint32 employee = 0;
    QString type;
    OADate from;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee") << QStringLiteral("type") << QStringLiteral("from"),
                    {}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why) || !args.text(QStringLiteral("type"), &type, &why)
        || !args.date(QStringLiteral("from"), &from, &why))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // The keys are column names. The start date is given as ISO text, not as an OADate.
    QJsonObject match{{QStringLiteral("Master_Id"), employee},
                      {QStringLiteral("Reason"), type},
                      {QStringLiteral("Start_Date"), formatIsoDate(from)}};
    const qint32 id = refhost::scenario::matchedAbsenceId(session.server(), match, &why);
    // An id of 0 means no match, and matchedAbsenceId has put the reason into why.
    if (id == 0)
        return fail(why);
    RecordsetPtr rows = session.module().GetDailyBreakdown(id);
    if (!rows)
        return fail(QStringLiteral("could not read the breakdown of absence %1").arg(id));
    printRows(*rows, {QStringLiteral("Start_Date"), QStringLiteral("Day_Of_Week"), QStringLiteral("Working_Day"),
                      QStringLiteral("Hours"), QStringLiteral("Half_Day"), QStringLiteral("AM_PM_Marker"),
                      QStringLiteral("Waiting_Day"), QStringLiteral("Excluded_Day"), QStringLiteral("OSP_Pay_Type"),
                      QStringLiteral("Full_Pay_Ratio"), QStringLiteral("Reduced_Pay1_Ratio"),
                      QStringLiteral("Reduced_Pay2_Ratio"), QStringLiteral("No_Pay_Ratio"), QStringLiteral("Cost")});
    return 0;
}

} // namespace osp::cli
