/*
 * Writes a scenario's world into the database before any step runs: its holiday plans, working
 * patterns, absence plans and employees, in that order and inside one transaction. The first
 * failure stops the remaining writes and leaves its reason in why. Most rows go through insertRow,
 * which opens an empty record set on the table, adds the row, and returns the new identity, with 0
 * meaning failure. Each plan is read back and saved again through the plan template, and the
 * calendar is told afterwards that its tables changed. loadPlanByName is also used by the step
 * runners.
 */
#include "reference_host/scenario/scenario_setup.h"

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "data/transaction_guard.h"
#include "facade/calendar_tables.h"
#include "plans/cls_plan_template.h"
#include "reference_host/host_records.h"
#include "reference_host/scenario/scenario_args.h"
#include "reference_host/scenario/scenario_values.h"

#include <QJsonArray>

namespace osp::refhost::scenario {
namespace {

using Row = QList<QPair<QString, Value>>;

// A missing key or a value that is not an array gives an empty array, so the loops that use it
// simply run zero times.
QJsonArray arrayOf(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toArray(); }

// Adds one row through a record set, so the identity comes back; 0 on failure.
qint32 insertRow(ClsServerExe& server, const QString& tableName, const Row& values, QString* why)
{
    const TableDef* table = SchemaCatalog::instance().table(tableName);
    // The identity column both filters the select below and gives back the new row's id after
    // BatchUpdate2.
    const QString key = table ? table->identityColumn() : QString();
    // Table and key names come from the schema catalogue.
    RecordsetPtr rs = table ? server.FetchSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(tableName, key)) : nullptr;
    // Each step runs only while the earlier ones have succeeded, so the first failing AddNew,
    // setValue, Update or batch write leaves ok false and the rest are skipped.
    bool ok = rs && rs->AddNew();
    for (const auto& v : values)
        ok = ok && rs->setValue(v.first, v.second);
    ok = ok && rs->Update() && server.BatchUpdate2(rs);
    const qint32 id = ok ? rs->value(key).toLong() : 0;
    if (id <= 0 && why)
        *why = QStringLiteral("could not write a row of %1: %2").arg(tableName, server.lastError());
    return id;
}

// The object's keys that are columns of the table, converted (the object was validated).
Row columnsOf(const QJsonObject& o, const QString& tableName, const QStringList& skip = {})
{
    // Keys listed in skip name nested lists, such as bands or breaks, that are written to their
    // own tables. Keys that are not columns of the table, and values that columnValue rejects, are
    // left out without an error.
    const TableDef* table = SchemaCatalog::instance().table(tableName);
    Row row;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (skip.contains(it.key()))
            continue;
        const ColumnDef* column = table->column(it.key());
        Value value;
        if (column && columnValue(*table, *column, it.value(), &value, nullptr))
            row.append({column->name, value});
    }
    return row;
}

// Each plan row is followed by its day rows, which are linked to it by plan name. A default of
// true is stored as -1 and false as 0.
bool writeHolidayPlans(ClsServerExe& server, const QJsonArray& plans, QString* why)
{
    for (const QJsonValue& v : plans) {
        const QJsonObject plan = v.toObject();
        const QString name = plan.value(QStringLiteral("Plan_Name")).toString();
        const bool isDefault = plan.value(QStringLiteral("default")).toBool();
        if (insertRow(server, QStringLiteral("REF_PUBLIC_HOLIDAYS"),
                      {{QStringLiteral("Plan_Name"), Value(name)}, {QStringLiteral("SetToDefault"), Value::integer(isDefault ? -1 : 0)}},
                      why) == 0)
            return false;
        for (const QJsonValue& d : arrayOf(plan, "days")) {
            const QJsonObject day = d.toObject();
            if (insertRow(server, QStringLiteral("SYS_BANK_HOLIDAYS"),
                          {{QStringLiteral("Plan_Name"), Value(name)},
                           {QStringLiteral("WhichDate"), Value(dateArg(day, QStringLiteral("date")))},
                           {QStringLiteral("Type"), Value(day.value(QStringLiteral("type")).toString())}},
                          why) == 0)
                return false;
        }
    }
    return true;
}

// The pattern's working dates: its weekdays between from and to, and its extra dates.
QList<OADate> workingDates(const QJsonObject& pattern)
{
    QList<OADate> dates;
    QSet<int> weekdays;
    // Weekday names become numbers that are compared with OADate::weekday. Walking from "from" to
    // "to" inclusive, two weekdays over a two-week range give four dates.
    for (const QJsonValue& d : arrayOf(pattern, "weekdays"))
        weekdays.insert(weekdayNumber(d.toString()));
    // When there are no weekdays, the from and to range is ignored and only the extra dates count.
    if (!weekdays.isEmpty()) {
        const OADate to = dateArg(pattern, QStringLiteral("to"));
        for (OADate d = dateArg(pattern, QStringLiteral("from")); d <= to; d = d.addDays(1))
            if (weekdays.contains(d.weekday()))
                dates.append(d);
    }
    for (const QJsonValue& d : arrayOf(pattern, "dates")) {
        OADate date;
        // Extra dates already produced by the weekdays are not added twice, and the sort puts the
        // merged list in date order.
        if (isoDate(d, &date, nullptr) && !dates.contains(date))
            dates.append(date);
    }
    std::sort(dates.begin(), dates.end());
    return dates;
}

// The break type a break without one gets: "Break", added when missing. The
// component reads breaks through their type, so a break needs one.
qint32 plainBreakType(ClsServerExe& server, QString* why)
{
    // The lowest-numbered existing Break type is reused. Only when none exists is one inserted,
    // with Reduce_Hours set to 1, and 0 is returned if that insert fails.
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT Ndx FROM REF_SHIFT_BREAK_TYPES WHERE Break_Type = ? ORDER BY Ndx"),
                                      {Value(QStringLiteral("Break"))});
    if (rs && !rs->EOF_())
        return rs->value(QStringLiteral("Ndx")).toLong();
    return insertRow(server, QStringLiteral("REF_SHIFT_BREAK_TYPES"),
                     {{QStringLiteral("Break_Type"), Value(QStringLiteral("Break"))}, {QStringLiteral("Reduce_Hours"), Value::integer(1)}},
                     why);
}

// Writes each entry of the owner's breaks list to the given table, linked to ownerId through
// ownerColumn. A break without its own Break_Type_Id gets the plain Break type.
bool writeBreaks(ClsServerExe& server, const QJsonObject& owner, const QString& table, const QString& ownerColumn,
                 qint32 ownerId, QString* why)
{
    for (const QJsonValue& b : arrayOf(owner, "breaks")) {
        Row row = columnsOf(b.toObject(), table);
        row.append({ownerColumn, Value(int(ownerId))});
        if (!b.toObject().contains(QStringLiteral("Break_Type_Id"))) {
            const qint32 type = plainBreakType(server, why);
            if (type == 0)
                return false;
            row.append({QStringLiteral("Break_Type_Id"), Value(int(type))});
        }
        if (insertRow(server, table, row, why) == 0)
            return false;
    }
    return true;
}

// Writes the pattern row first, then its working days, then the optional day defaults with their
// breaks, then the dated sessions with their breaks. Each is linked to the pattern's new id or its
// name, and the first failure returns false.
bool writePattern(ClsServerExe& server, const QJsonObject& pattern, QString* why)
{
    const QString name = pattern.value(QStringLiteral("Plan_Name")).toString();
    Row plan = columnsOf(pattern, QStringLiteral("REF_SHIFT_PLANS"));
    plan.append({QStringLiteral("SetToDefault"), Value::integer(pattern.value(QStringLiteral("default")).toBool() ? -1 : 0)});
    const qint32 planId = insertRow(server, QStringLiteral("REF_SHIFT_PLANS"), plan, why);
    if (planId == 0)
        return false;

    // All working days are added to one record set and sent in a single batch write, each with
    // Type 1. A pattern with no dates still reaches BatchUpdate2.
    RecordsetPtr days = server.FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_DAYS WHERE Ndx = 0"));
    bool ok = bool(days);
    for (const OADate date : workingDates(pattern)) {
        ok = ok && days->AddNew() && days->setValue(QStringLiteral("Plan_Name"), Value(name))
            && days->setValue(QStringLiteral("WhichDate"), Value(date)) && days->setValue(QStringLiteral("Type"), Value(1))
            && days->Update();
    }
    if (!ok || !server.BatchUpdate2(days)) {
        if (why)
            *why = QStringLiteral("could not write the working days of %1: %2").arg(name, server.lastError());
        return false;
    }

    if (pattern.contains(QStringLiteral("day_defaults"))) {
        const QJsonObject defaults = pattern.value(QStringLiteral("day_defaults")).toObject();
        // breaks is skipped here because it is a list that writeBreaks writes to its own table.
        Row row = columnsOf(defaults, QStringLiteral("REF_SHIFT_DAY_DEFAULTS"), {QStringLiteral("breaks")});
        row.append({QStringLiteral("Plan_Id"), Value(int(planId))});
        const qint32 defaultId = insertRow(server, QStringLiteral("REF_SHIFT_DAY_DEFAULTS"), row, why);
        if (defaultId == 0
            || !writeBreaks(server, defaults, QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"), QStringLiteral("Default_Id"),
                            defaultId, why))
            return false;
    }
    for (const QJsonValue& s : arrayOf(pattern, "sessions")) {
        const QJsonObject session = s.toObject();
        // These pattern sessions are stored with Master_Id 0, and their start and end times are
        // stored as the scenario's text.
        const qint32 sessionId = insertRow(
            server, QStringLiteral("REF_SHIFT_SESSIONS"),
            {{QStringLiteral("Plan_Id"), Value(int(planId))},
             {QStringLiteral("Master_Id"), Value(0)},
             {QStringLiteral("Session_Type"), Value(QStringLiteral("Session"))},
             {QStringLiteral("Session_Date"), Value(dateArg(session, QStringLiteral("date")))},
             {QStringLiteral("Session_Start_Time"), Value(session.value(QStringLiteral("start")).toString())},
             {QStringLiteral("Session_End_Time"), Value(session.value(QStringLiteral("end")).toString())}},
            why);
        if (sessionId == 0
            || !writeBreaks(server, session, QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"),
                            sessionId, why))
            return false;
    }
    return true;
}

// The template row is inserted without its bands. Each band is then inserted and linked to the new
// Plan_Id, and any failed insert stops the plan.
bool writePlan(ClsServerExe& server, const QJsonObject& plan, QString* why)
{
    const qint32 planId =
        insertRow(server, QStringLiteral("REF_OSP_PLAN_TEMPLATES"), columnsOf(plan, QStringLiteral("REF_OSP_PLAN_TEMPLATES"), {QStringLiteral("bands")}), why);
    if (planId == 0)
        return false;
    for (const QJsonValue& b : arrayOf(plan, "bands")) {
        Row band = columnsOf(b.toObject(), QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS"));
        band.append({QStringLiteral("Plan_Id"), Value(int(planId))});
        if (insertRow(server, QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS"), band, why) == 0)
            return false;
    }
    // Saved once more through the template, as the set-up screen would save it,
    // so that the stored plan is one the component could have written itself.
    clsPlanTemplate stored;
    stored.setServer(&server);
    if (!stored.LoadPlanFromDB(planId)) {
        if (why)
            *why = QStringLiteral("plan \"%1\" could not be read back").arg(plan.value(QStringLiteral("Plan_Name")).toString());
        return false;
    }
    stored.setDirty(true);
    if (!stored.SavePlanToDB()) {
        // When the template gives a reason for refusing the save, it is appended to the error.
        const QString refusal = stored.SaveRefusal();
        if (why)
            *why = QStringLiteral("plan \"%1\" could not be saved").arg(stored.Plan_Name())
                + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal);
        return false;
    }
    return true;
}

// Optional fields fall back to defaults: StatusDate to the service date, DaysPerWeek to 5 and
// BasicHours to 37.5.
bool writeEmployee(ClsServerExe& server, const QJsonObject& e, QString* why)
{
    EmployeeRecord record;
    record.Master_Id = intArg(e, QStringLiteral("Master_Id"));
    record.Surname = textArg(e, QStringLiteral("Surname"));
    record.Forenames = textArg(e, QStringLiteral("Forenames"));
    record.ServiceDate = dateArg(e, QStringLiteral("ServiceDate"));
    record.StatusDate = dateArg(e, QStringLiteral("StatusDate"), record.ServiceDate);
    record.LeaveDate = dateArg(e, QStringLiteral("LeaveDate"));
    record.DaysPerWeek = float(doubleArg(e, QStringLiteral("DaysPerWeek"), 5.0));
    record.BasicHours = float(doubleArg(e, QStringLiteral("BasicHours"), 37.5));
    record.HourlyRate = Currency::fromDouble(doubleArg(e, QStringLiteral("HourlyRate")));
    record.CurrencySymbol = textArg(e, QStringLiteral("CurrencySymbol"));
    record.WorkingPattern = textArg(e, QStringLiteral("WorkingPattern"));
    record.PublicHolidayPlan = textArg(e, QStringLiteral("PublicHolidayPlan"));
    const qint32 id = record.Master_Id;
    // One open career from the service date carries the pattern and holiday plan.
    if (!addEmployee(server, record, why)
        || !addCareer(server, id, record.ServiceDate, OADate(), record.PublicHolidayPlan, record.WorkingPattern, why))
        return false;
    // Rates, jobs and override days are added after the career, each keyed by Master_Id, and the
    // first failure stops this employee.
    for (const QJsonValue& r : arrayOf(e, "rates")) {
        const QJsonObject rate = r.toObject();
        if (!addHourlyRate(server, id, dateArg(rate, QStringLiteral("from")),
                           Currency::fromDouble(rate.value(QStringLiteral("rate")).toDouble()), why))
            return false;
    }
    for (const QJsonValue& j : arrayOf(e, "jobs")) {
        const QJsonObject job = j.toObject();
        if (!addJob(server, id, dateArg(job, QStringLiteral("Start_Date")), doubleArg(job, QStringLiteral("Basic_Hours")),
                    doubleArg(job, QStringLiteral("Days_Per_Week")), why))
            return false;
    }
    for (const QJsonValue& d : arrayOf(e, "override_days")) {
        const QJsonObject day = d.toObject();
        if (insertRow(server, QStringLiteral("REF_SHIFT_PERSON_DAYS"),
                      {{QStringLiteral("Master_Id"), Value(int(id))},
                       {QStringLiteral("WhichDate"), Value(dateArg(day, QStringLiteral("date")))},
                       {QStringLiteral("Type"), Value::integer(qint16(intArg(day, QStringLiteral("Type"))))}},
                      why) == 0)
            return false;
    }
    return true;
}

} // namespace

// One TransactionGuard covers every write, and commit is attempted only when all the writes have
// succeeded.
bool writeScenarioWorld(ClsServerExe& server, const QJsonObject& scenario, QString* why)
{
    TransactionGuard transaction(server);
    if (!transaction.isOpen()) {
        if (why)
            *why = QStringLiteral("could not start a transaction: %1").arg(server.lastError());
        return false;
    }
    // ok short-circuits every later write after the first failure, so why keeps the first reason.
    bool ok = writeHolidayPlans(server, arrayOf(scenario, "holiday_plans"), why);
    for (const QJsonValue& p : arrayOf(scenario, "working_patterns"))
        ok = ok && writePattern(server, p.toObject(), why);
    for (const QJsonValue& p : arrayOf(scenario, "plans"))
        ok = ok && writePlan(server, p.toObject(), why);
    for (const QJsonValue& e : arrayOf(scenario, "employees"))
        ok = ok && writeEmployee(server, e.toObject(), why);
    ok = ok && transaction.commit();
    // A failed commit leaves why empty, so the server's last error is used instead. The calendar
    // is told of the writes whether or not they succeeded.
    if (!ok && why && why->isEmpty())
        *why = QStringLiteral("could not commit the scenario's world: %1").arg(server.lastError());
    // The calendar's answers were cached before these rows existed.
    CalendarTablesWritten();
    return ok;
}

// Returns a plan bound to the server, or null when no plan of that name loads, which the runners
// report as no such plan.
std::shared_ptr<clsPlanTemplate> loadPlanByName(ClsServerExe& server, const QString& planName)
{
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server);
    return plan->LoadPlanFromDBName(planName) ? plan : nullptr;
}

} // namespace osp::refhost::scenario
