/*
 * Creates the demo SQLite database from scratch. Two example scenarios are read from Qt resources,
 * mergeShared removes what both of them would define, and a generated scenario of colleagues is
 * appended. The scenario runner then runs each one in order against a ".partial" file. writeUnits
 * opens that file through OSPModule and, in one transaction, adds units, memberships, employee
 * particulars, lookups, break types and shift data that refer to the employees and plans the
 * scenarios made. The file is renamed to its final path only when all of this succeeds.
 */
#include "demo_database.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "reference_host/host_schema.h"
#include "reference_host/scenario/scenario_runner.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <utility>

namespace osp::desktop {
namespace {

using refhost::scenario::DatabaseTarget;

// Qt resource paths. Their order matters, because mergeShared keeps each shared holiday plan and
// the default pattern in the first scenario that has them.
const char* const kScenarios[] = {":/demo/sickness_full_to_half_pay.json", ":/demo/part_time_holiday_year.json"};

bool readResource(const QString& name, QJsonObject* scenario, QString* why)
{
    QFile file(name);
    // The names are compiled-in resources, so this fails only when a name is not among them.
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the demo scenario %1 is missing").arg(name);
        return false;
    }
    *scenario = QJsonDocument::fromJson(file.readAll()).object();
    return true;
}

// The examples each stand alone: the same holiday plan and a default working
// pattern in each. Together, the holiday plan is written once with the days of
// both, and only the first default pattern stays the default.
void mergeShared(QList<QJsonObject>& scenarios)
{
    // First pass: for each holiday plan name, collects the union of its days over all scenarios.
    // Days are compared as whole JSON values, so an equal day listed twice is kept once.
    QMap<QString, QJsonArray> holidayDays;
    QStringList holidayOrder;
    for (const QJsonObject& s : scenarios)
        for (const QJsonValue& plan : s.value(QStringLiteral("holiday_plans")).toArray()) {
            const QString name = plan.toObject().value(QStringLiteral("Plan_Name")).toString();
            if (!holidayOrder.contains(name))
                holidayOrder << name;
            QJsonArray& days = holidayDays[name];
            for (const QJsonValue& day : plan.toObject().value(QStringLiteral("days")).toArray())
                if (!days.contains(day))
                    days.append(day);
        }
    QStringList written;
    bool defaultPattern = false;
    // Second pass: a plan goes only into the first scenario that lists it, carrying the merged
    // days, and is dropped from later scenarios. If A lists England with days d1,d2 and B lists it
    // with d2,d3, A ends with d1,d2,d3 and B with no England plan.
    for (QJsonObject& s : scenarios) {
        QJsonArray plans;
        for (const QJsonValue& value : s.value(QStringLiteral("holiday_plans")).toArray()) {
            QJsonObject plan = value.toObject();
            const QString name = plan.value(QStringLiteral("Plan_Name")).toString();
            if (written.contains(name))
                continue;
            written << name;
            plan.insert(QStringLiteral("days"), holidayDays.value(name));
            plans.append(plan);
        }
        s.insert(QStringLiteral("holiday_plans"), plans);
        QJsonArray patterns;
        for (const QJsonValue& value : s.value(QStringLiteral("working_patterns")).toArray()) {
            QJsonObject pattern = value.toObject();
            // defaultPattern spans all scenarios. The first pattern marked default keeps the flag,
            // and every later one is written with default false; the patterns themselves are all
            // kept.
            if (pattern.value(QStringLiteral("default")).toBool()) {
                if (defaultPattern)
                    pattern.insert(QStringLiteral("default"), false);
                defaultPattern = true;
            }
            patterns.append(pattern);
        }
        s.insert(QStringLiteral("working_patterns"), patterns);
    }
}

// QJsonObject::insert replaces, so if a key is given twice the later value wins.
QJsonObject object(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject o;
    for (const auto& m : members)
        o.insert(m.first, m.second);
    return o;
}

// Colleagues of the examples' two employees, on the plans the examples made.
QJsonObject colleagues()
{
    // Each person becomes one employee record plus four steps, in this order: the two plan
    // assignments dated 2024-01-01, then a sick absence and a holiday absence. Plans are therefore
    // assigned before the absences are created. Five people give 5 employees and 20 steps, and the
    // two steps after the loop bring the total to 22.
    struct Person {
        int id;
        const char* surname;
        const char* forenames;
        const char* service;
        double rate;
        const char* sickFrom;
        const char* sickTo;
        const char* sickReason;
        const char* holidayFrom;
        const char* holidayTo;
    };
    const Person people[] = {
        {1002, "Novak", "Tomas", "2019-09-02", 24.5, "2024-02-05", "2024-02-07", "Back pain", "2024-05-13", "2024-05-17"},
        {1003, "Reyes", "Lucia", "2022-01-10", 19.0, "2024-04-15", "2024-04-26", "Surgery", "2024-03-04", "2024-03-08"},
        {1004, "Fischer", "Jonas", "2016-05-23", 28.75, "2024-01-22", "2024-01-22", "Migraine", "2024-06-03", "2024-06-14"},
        {1005, "Mbeki", "Amara", "2023-11-01", 18.25, "2024-05-20", "2024-05-24", "Influenza", "2024-02-19", "2024-02-20"},
        {1006, "Lindqvist", "Elin", "2021-03-15", 22.0, "2024-03-11", "2024-03-13", "Dental", "2024-04-22", "2024-04-26"},
    };
    QJsonArray employees, steps;
    for (const Person& p : people) {
        employees.append(object({{QStringLiteral("Master_Id"), p.id},
                                  {QStringLiteral("Surname"), QString::fromUtf8(p.surname)},
                                  {QStringLiteral("Forenames"), QString::fromUtf8(p.forenames)},
                                  {QStringLiteral("ServiceDate"), QString::fromLatin1(p.service)},
                                  {QStringLiteral("DaysPerWeek"), 5},
                                  {QStringLiteral("BasicHours"), 37.5},
                                  {QStringLiteral("HourlyRate"), p.rate},
                                  {QStringLiteral("CurrencySymbol"), QStringLiteral("£")},
                                  {QStringLiteral("WorkingPattern"), QStringLiteral("Office Mon-Fri")},
                                  {QStringLiteral("PublicHolidayPlan"), QStringLiteral("England")}}));
        for (const char* plan : {"Company Sick Pay", "Annual Leave"})
            steps.append(object({{QStringLiteral("op"), QStringLiteral("AssignPlan")},
                                 {QStringLiteral("lMasterId"), p.id},
                                 {QStringLiteral("Plan_Name"), QString::fromLatin1(plan)},
                                 {QStringLiteral("dtAssignmentDate"), QStringLiteral("2024-01-01")}}));
        // The certification text matches one of the LKP_CERTIFICATION descriptions that writeUnits
        // inserts; the holiday absence carries none.
        steps.append(object({{QStringLiteral("op"), QStringLiteral("CreateNewAbsenceRecord")},
                             {QStringLiteral("absence"),
                              object({{QStringLiteral("Master_Id"), p.id},
                                      {QStringLiteral("Reason"), QStringLiteral("Sick")},
                                      {QStringLiteral("Start_Date"), QString::fromLatin1(p.sickFrom)},
                                      {QStringLiteral("End_Date"), QString::fromLatin1(p.sickTo)},
                                      {QStringLiteral("Reason_For_Absence"), QString::fromLatin1(p.sickReason)},
                                      {QStringLiteral("Certification"), QStringLiteral("Self certified")}})}}));
        steps.append(object({{QStringLiteral("op"), QStringLiteral("CreateNewAbsenceRecord")},
                             {QStringLiteral("absence"),
                              object({{QStringLiteral("Master_Id"), p.id},
                                      {QStringLiteral("Reason"), QStringLiteral("Holiday")},
                                      {QStringLiteral("Start_Date"), QString::fromLatin1(p.holidayFrom)},
                                      {QStringLiteral("End_Date"), QString::fromLatin1(p.holidayTo)},
                                      {QStringLiteral("Reason_For_Absence"), QStringLiteral("Annual leave")}})}}));
    }
    // Priya Shah's week of leave after the late May bank holiday, for the absence calendar.
    steps.append(object({{QStringLiteral("op"), QStringLiteral("AssignPlan")},
                         {QStringLiteral("lMasterId"), 1001},
                         {QStringLiteral("Plan_Name"), QStringLiteral("Annual Leave")},
                         {QStringLiteral("dtAssignmentDate"), QStringLiteral("2024-01-01")}}));
    steps.append(object({{QStringLiteral("op"), QStringLiteral("CreateNewAbsenceRecord")},
                         {QStringLiteral("absence"),
                          object({{QStringLiteral("Master_Id"), 1001},
                                  {QStringLiteral("Reason"), QStringLiteral("Holiday")},
                                  {QStringLiteral("Start_Date"), QStringLiteral("2024-05-28")},
                                  {QStringLiteral("End_Date"), QStringLiteral("2024-05-31")},
                                  {QStringLiteral("Reason_For_Absence"), QStringLiteral("Annual leave")}})}}));
    // Same shape as an example scenario: a today, the employees and the steps to run. It runs
    // after the examples, so it can use the plans, the working pattern and the holiday plan they
    // define.
    return object({{QStringLiteral("today"), QStringLiteral("2024-06-28")},
                   {QStringLiteral("employees"), employees},
                   {QStringLiteral("steps"), steps}});
}

// Units and who belongs to them, written through the module's connection.
bool writeUnits(const DatabaseTarget& target, QString* why)
{
    // The schema is registered before Initialise, and the module is opened on the partial file
    // with its own user name. The module is local, so its connection ends when this returns.
    refhost::registerHostSchema();
    OSPModule module;
    QString source = target.dataSource, database = target.databaseName, user = QStringLiteral("demo");
    QString account, password, office;
    if (!module.Initialise(source, database, user, account, password, office)) {
        *why = QStringLiteral("could not open the demo database %1").arg(target.databaseName);
        return false;
    }
    ClsServerExe* server = &module.engineSession().server();
    const QString ok = QStringLiteral("Success");
    struct Unit {
        int id;
        const char* name;
        int parent;
    };
    const Unit units[] = {{1, "Head Office", 0}, {2, "Finance", 1}, {3, "Operations", 1}};
    const QPair<int, int> members[] = {{1001, 2}, {1002, 2}, {1003, 2}, {2002, 3}, {1004, 3}, {1005, 3}, {1006, 1}};
    // Every write is chained with && onto written. After the first failure no further SQL runs,
    // and the whole batch is rolled back at the end, so nothing here is committed piecemeal.
    bool written = server->BeginTrans().ok();
    // A parent of 0 is written as NULL. That leaves Head Office as the only top-level unit, with
    // Finance and Operations under it.
    for (const Unit& u : units)
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO HOST_UNIT (Location_Id, Location_Name, Parent_Location_Id) "
                                                 "VALUES (?, ?, ?)"),
                                  {Value(u.id), Value(QString::fromLatin1(u.name)),
                                   u.parent ? Value(u.parent) : Value::null()})
                == ok;
    // Each membership also sets Location_Id on the employee row, so the employees must already
    // exist from the scenarios. Ids 1001 and 2002 are not among the employees colleagues()
    // creates.
    for (const auto& [employee, unit] : members)
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO HOST_UNIT_MEMBER (Master_Id, Location_Id, Start_Date) "
                                                 "VALUES (?, ?, ?)"),
                                  {Value(employee), Value(unit), Value::date(QDate(2016, 1, 1))})
                == ok
            && server->ExecuteSQL(QStringLiteral("UPDATE HOST_EMPLOYEE SET Location_Id = ? WHERE Master_Id = ?"),
                                  {Value(unit), Value(employee)})
                == ok;
    // What the absence summary's report shows of each employee.
    struct Particulars {
        int id;
        const char* reference;
        const char* costCode;
        const char* sex;
        int born;
    };
    const Particulars particulars[] = {{1001, "E1001", "FIN-01", "F", 1984}, {1002, "E1002", "FIN-01", "M", 1979},
                                       {1003, "E1003", "FIN-02", "F", 1991}, {2002, "E2002", "OPS-01", "M", 1975},
                                       {1004, "E1004", "OPS-01", "M", 1988}, {1005, "E1005", "OPS-02", "F", 1996},
                                       {1006, "E1006", "HQ-01", "F", 1982}};
    // Birth dates are stored as 1 June of the given year; for example, 1984 becomes 1984-06-01.
    for (const Particulars& p : particulars)
        written = written
            && server->ExecuteSQL(QStringLiteral("UPDATE HOST_EMPLOYEE SET Reference = ?, Cost_Code1 = ?, Sex = ?, DOB = ? "
                                                 "WHERE Master_Id = ?"),
                                  {Value(QString::fromLatin1(p.reference)), Value(QString::fromLatin1(p.costCode)),
                                   Value(QString::fromLatin1(p.sex)), Value::date(QDate(p.born, 6, 1)), Value(p.id)})
                == ok;
    const QPair<const char*, QStringList> lookups[] = {
        {"LKP_REASON_FOR_ABSENCE", {"Influenza", "Back pain", "Surgery", "Migraine", "Dental", "Annual leave"}},
        {"LKP_SICK_REASON", {"Illness", "Injury", "Operation"}},
        {"LKP_CERTIFICATION", {"Self certified", "Fit note"}},
    };
    // Each code is the entry's one-based position in its list, as text. In LKP_REASON_FOR_ABSENCE,
    // Influenza is "1" and Annual leave is "6".
    for (const auto& [table, entries] : lookups)
        for (qsizetype i = 0; i < entries.size(); ++i)
            written = written
                && server->ExecuteSQL(QStringLiteral("INSERT INTO HOST_LOOKUP (Lookup_Table, Code, Description) "
                                                     "VALUES (?, ?, ?)"),
                                      {Value(QString::fromLatin1(table)), Value(QString::number(i + 1)),
                                       Value(entries.at(i))})
                    == ok;
    // A few break types, for the break types list to show something.
    struct BreakType {
        const char* name;
        const char* start;
        const char* end;
        int reduceHours;
    };
    const BreakType breakTypes[] = {{"Lunch", "12:30", "13:00", 1},
                                    {"Morning tea", "10:30", "10:45", 0},
                                    {"Afternoon tea", "15:00", "15:15", 0},
                                    {"Doctor's appointment", "09:00", "10:00", 1}};
    // These rows must exist before the session breaks and default breaks below, which find their
    // Break_Type_Id by name.
    for (const BreakType& b : breakTypes)
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, Default_Start_Time, "
                                                 "Default_End_Time, Reduce_Hours) VALUES (?, ?, ?, ?)"),
                                  {Value(QString::fromUtf8(b.name)), Value(QString::fromLatin1(b.start)),
                                   Value(QString::fromLatin1(b.end)), Value(b.reduceHours)})
                == ok;
    // The first colleague's own days, for the employee work days screen: a
    // Saturday worked, a Monday off, and a short day of his own with a lunch break.
    const qint32 ownDays = 1001;
    const struct {
        QDate day;
        int type;
    } overrideDays[] = {{QDate(2024, 6, 15), 1}, {QDate(2024, 6, 10), 0}, {QDate(2024, 6, 28), 2}};
    for (const auto& d : overrideDays)
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type) VALUES (?, ?, ?)"),
                                  {Value(int(ownDays)), Value(OADate::fromQDate(d.day)), Value(d.type)})
                == ok;
    // The break finds its session as MAX(Ndx) of REF_SHIFT_SESSIONS. That relies on the session
    // just inserted having the highest Ndx, which is why no other session insert comes between the
    // two statements.
    written = written
        && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_SESSIONS (Plan_Id, Master_Id, Session_Type, Session_Date, "
                                             "Session_Start_Time, Session_End_Time) VALUES (0, ?, 'Override', ?, '08:00', '14:00')"),
                              {Value(int(ownDays)), Value(OADate::fromQDate(QDate(2024, 6, 28)))})
            == ok
        && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_SESSION_BREAKS (Session_Id, Break_Start_Time, "
                                             "Break_End_Time, Break_Type_Id, Reduce_Hours) SELECT "
                                             "(SELECT MAX(Ndx) FROM REF_SHIFT_SESSIONS), '12:30', '13:00', Ndx, 1 "
                                             "FROM REF_SHIFT_BREAK_TYPES WHERE Break_Type = 'Lunch'"))
            == ok;
    // A working pattern of office hours for the working pattern screens: the
    // weekdays of 2024, a default day 09:00-17:30 with lunch, and one date with
    // sessions of its own. Nobody follows it, so no absence changes.
    {
        const Value office(QStringLiteral("Office hours"));
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                                 "IgnoreCompHol, PlanRecursive, HiddenPlan) VALUES (?, 0, 0, 0, 0, 0)"),
                                  {office})
                == ok;
        // Only Monday to Friday are written (dayOfWeek 1-5). 2024 starts on a Monday and has 366
        // days, which gives 262 rows. The loop condition checks written, so the loop stops at the
        // first failed insert.
        for (QDate d(2024, 1, 1); written && d.year() == 2024; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                written = server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type, "
                                                            "AM_PM_Split) VALUES (?, ?, 1, '13:00')"),
                                             {office, Value(OADate::fromQDate(d))})
                    == ok;
        // Ids are looked up by name in subqueries, so the plan and break type rows must be written
        // first. typeId keeps a ? placeholder for the break type name.
        const QString planId = QStringLiteral("(SELECT Ndx FROM REF_SHIFT_PLANS WHERE Plan_Name = 'Office hours')");
        const QString typeId = QStringLiteral("(SELECT Ndx FROM REF_SHIFT_BREAK_TYPES WHERE Break_Type = ?)");
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DAY_DEFAULTS (Plan_Id, AM_PM_Split, "
                                                 "Default_Start_Time, Default_End_Time, Day_Start_Time, Day_End_Time) "
                                                 "SELECT ") + planId + QStringLiteral(", '13:00', '09:00', '17:30', '07:00', '20:00'"))
                == ok
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DEFAULT_BREAKS (Default_Id, Break_Start_Time, "
                                                 "Break_End_Time, Break_Type_Id, Reduce_Hours) SELECT (SELECT Ndx FROM "
                                                 "REF_SHIFT_DAY_DEFAULTS WHERE Plan_Id = ") + planId
                                      + QStringLiteral("), '12:30', '13:00', ") + typeId + QStringLiteral(", 1"),
                                  {Value(QStringLiteral("Lunch"))})
                == ok;
        const Value sessionDay(OADate::fromQDate(QDate(2024, 6, 28)));
        // Two sessions on 2024-06-28 that belong to the pattern rather than to a person (Master_Id
        // 0).
        for (const auto& [start, end] : {std::pair{"08:00", "12:00"}, std::pair{"13:00", "16:00"}})
            written = written
                && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_SESSIONS (Plan_Id, Master_Id, Session_Type, "
                                                     "Session_Date, Session_Start_Time, Session_End_Time) SELECT ")
                                          + planId + QStringLiteral(", 0, 'Session', ?, ?, ?"),
                                      {sessionDay, Value(QString::fromLatin1(start)), Value(QString::fromLatin1(end))})
                    == ok;
        // The Plan_Id filter separates the pattern's 08:00 session from the employee's 08:00
        // override above, which has Plan_Id 0.
        written = written
            && server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_SESSION_BREAKS (Session_Id, Break_Start_Time, "
                                                 "Break_End_Time, Break_Type_Id, Reduce_Hours) SELECT (SELECT Ndx FROM "
                                                 "REF_SHIFT_SESSIONS WHERE Session_Start_Time = '08:00' AND Plan_Id = ")
                                      + planId + QStringLiteral("), '10:30', '10:45', ") + typeId + QStringLiteral(", 0"),
                                  {Value(QStringLiteral("Morning tea"))})
                == ok;
    }
    // A failed commit also falls through to the rollback.
    if (written && server->CommitTrans())
        return true;
    server->RollbackTrans();
    *why = QStringLiteral("could not write the demo units");
    return false;
}

} // namespace

QString demoDatabasePath()
{
    // AppDataLocation is built from the application and organisation names set on the application,
    // so those must be set before this is called.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("demo.sqlite"));
}

DemoOutcome ensureDemoDatabase(const QString& path, QString* why)
{
    // Any existing file counts as the demo database; its contents are not checked.
    if (QFileInfo(path).isFile())
        return DemoOutcome::Reused;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *why = QStringLiteral("cannot create the folder of %1").arg(path);
        return DemoOutcome::Failed;
    }
    // Written beside the real name and moved there once complete.
    const QString partial = path + QStringLiteral(".partial");
    // A .partial file left by an earlier failed start is removed, so the scenarios write into a
    // fresh file.
    QFile::remove(partial);
    QList<QJsonObject> scenarios;
    for (const char* name : kScenarios) {
        QJsonObject scenario;
        if (!readResource(QString::fromLatin1(name), &scenario, why))
            return DemoOutcome::Failed;
        scenarios << scenario;
    }
    mergeShared(scenarios);
    // Appended after merging and run last, since its employees use plans and a pattern that the
    // examples define.
    scenarios << colleagues();

    DatabaseTarget target;
    target.dataSource = QStringLiteral("sqlite");
    target.databaseName = partial;
    bool ok = true;
    // Scenarios run in list order against the same file, and the first failure stops the rest.
    for (const QJsonObject& scenario : scenarios) {
        const refhost::scenario::RunResult result = refhost::scenario::runScenario(scenario, target, QString());
        if (!result.ok) {
            *why = QStringLiteral("the demo data could not be written: %1").arg(result.error);
            ok = false;
            break;
        }
    }
    // writeUnits runs only after every scenario has succeeded, as it updates employee rows they
    // created.
    ok = ok && writeUnits(target, why);
    // QFile::rename does not overwrite, so this fails if a file has appeared at path in the
    // meantime.
    if (ok && !QFile::rename(partial, path)) {
        *why = QStringLiteral("cannot move the demo database to %1").arg(path);
        ok = false;
    }
    // Any failure removes the partial file. Nothing is left at path for the next start to reuse as
    // a finished database.
    if (!ok) {
        QFile::remove(partial);
        return DemoOutcome::Failed;
    }
    return DemoOutcome::Created;
}

} // namespace osp::desktop
