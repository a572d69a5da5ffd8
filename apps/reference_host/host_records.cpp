/*
 * Writes rows into the host's own tables, one bound INSERT per function, each sent through run,
 * which turns the server's status text into true or false and an optional reason. Dates and ids
 * pass through dateOrNull and idOrNull first, so a zero date or zero id is stored as Null rather
 * than as a value, which the schema's tables read as an open period, no parent or no unit.
 */
#include "reference_host/host_records.h"

#include "data/cls_server_exe.h"

namespace osp::refhost {
namespace {

// A zero date becomes Null; any other keeps only its date part, so a time of day never reaches the
// Date columns.
Value dateOrNull(OADate date) { return date.isZero() ? Value::null() : Value(date.dateOnly()); }
// Zero means no id: a unit with parent 0 is stored without a parent, and an employee with
// Location_Id 0 without a unit.
Value idOrNull(qint32 id) { return id == 0 ? Value::null() : Value(int(id)); }

// Success is exactly the status text "Success" from ExecuteSQL; any other reply fails, and why,
// when given, reads e.g. "could not write the job: " followed by the server's last error.
bool run(ClsServerExe& server, const QString& sql, const QList<Value>& params, const char* what, QString* why)
{
    if (server.ExecuteSQL(sql, params) == QLatin1String("Success"))
        return true;
    if (why)
        *why = QStringLiteral("could not write %1: %2").arg(QLatin1String(what), server.lastError());
    return false;
}

} // namespace

// The thirteen values follow the column list in order; the dates and Location_Id may go in as
// Null, but Master_Id never does, since that column is declared not null.
bool addEmployee(ClsServerExe& server, const EmployeeRecord& e, QString* why)
{
    return run(server,
               QStringLiteral("INSERT INTO HOST_EMPLOYEE (Master_Id, Surname, Forenames, ServiceDate, StatusDate, "
                              "LeaveDate, DaysPerWeek, BasicHours, HourlyRate, CurrencySymbol, WorkingPattern, "
                              "PublicHolidayPlan, Location_Id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Value(int(e.Master_Id)), Value(e.Surname), Value(e.Forenames), dateOrNull(e.ServiceDate),
                dateOrNull(e.StatusDate), dateOrNull(e.LeaveDate), Value(double(e.DaysPerWeek)),
                Value(double(e.BasicHours)), Value(e.HourlyRate), Value(e.CurrencySymbol), Value(e.WorkingPattern),
                Value(e.PublicHolidayPlan), idOrNull(e.Location_Id)},
               "the employee", why);
}

bool addCareer(ClsServerExe& server, qint32 masterId, OADate start, OADate end, const QString& publicPlan,
               const QString& workingPattern, QString* why)
{
    // An end of 0 stores a Null End_Date, which is an open career.
    return run(server,
               QStringLiteral("INSERT INTO DB_CAREER (Master_Id, Start_Date, End_Date, Public_Plan, Working_Pattern) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {Value(int(masterId)), dateOrNull(start), dateOrNull(end), Value(publicPlan), Value(workingPattern)},
               "the career", why);
}

bool addHourlyRate(ClsServerExe& server, qint32 masterId, OADate from, Currency rate, QString* why)
{
    return run(server, QStringLiteral("INSERT INTO HOST_HOURLY_RATE (Master_Id, Start_Date, Hourly_Rate) VALUES (?, ?, ?)"),
               {Value(int(masterId)), dateOrNull(from), Value(rate)}, "the hourly rate", why);
}

bool addJob(ClsServerExe& server, qint32 masterId, OADate start, double basicHours, double daysPerWeek, QString* why)
{
    return run(server,
               QStringLiteral("INSERT INTO HOST_JOB (Master_Id, Start_Date, Basic_Hours, Days_Per_Week) VALUES (?, ?, ?, ?)"),
               {Value(int(masterId)), dateOrNull(start), Value(basicHours), Value(daysPerWeek)}, "the job", why);
}

bool addUnit(ClsServerExe& server, qint32 locationId, const QString& name, qint32 parentId, QString* why)
{
    return run(server,
               QStringLiteral("INSERT INTO HOST_UNIT (Location_Id, Location_Name, Parent_Location_Id) VALUES (?, ?, ?)"),
               {Value(int(locationId)), Value(name), idOrNull(parentId)}, "the unit", why);
}

// Location_Id goes in as given, not through idOrNull, because HOST_UNIT_MEMBER declares it not
// null; only the dates may be Null.
bool addUnitMember(ClsServerExe& server, qint32 masterId, qint32 locationId, OADate start, OADate end, QString* why)
{
    return run(server,
               QStringLiteral("INSERT INTO HOST_UNIT_MEMBER (Master_Id, Location_Id, Start_Date, End_Date) VALUES (?, ?, ?, ?)"),
               {Value(int(masterId)), Value(int(locationId)), dateOrNull(start), dateOrNull(end)}, "the unit member",
               why);
}

bool addLookup(ClsServerExe& server, const QString& lookupTable, const QString& code, const QString& description,
               QString* why)
{
    return run(server, QStringLiteral("INSERT INTO HOST_LOOKUP (Lookup_Table, Code, Description) VALUES (?, ?, ?)"),
               {Value(lookupTable), Value(code), Value(description)}, "the lookup entry", why);
}

} // namespace osp::refhost
