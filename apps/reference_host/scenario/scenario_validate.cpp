/*
 * Checks a scenario JSON object against its fixed shape and the schema catalog before anything is
 * written, and reports the first problem as "path: reason". validateScenario drives one Checker
 * through the top-level sections in a fixed order (today, holiday_plans, working_patterns, plans,
 * employees) and then the steps. Each check function walks one kind of element and calls the
 * Checker's typed helpers. Those helpers record only the first failure and return false, so chains
 * of && and || stop at it. Column values are tried through columnValue and the converted result is
 * thrown away, since only acceptance matters, and plan templates are also probed with
 * clsPlanTemplate::SaveRefusal.
 */
#include "reference_host/scenario/scenario_validate.h"

#include "data/schema_catalog.h"
#include "plans/cls_plan_template.h"
#include "reference_host/scenario/scenario_ops.h"
#include "reference_host/scenario/scenario_values.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <functional>

namespace osp::refhost::scenario {
namespace {

// The amounts of money a scenario may give: what Currency holds, less a margin
// for the costs worked out from them.
constexpr double kMoneyLimit = 1e12;

// Builds the dotted path used in messages; at the top level the path is empty, so at("", "plans")
// gives "plans" and at("plans[1]", "bands") gives "plans[1].bands".
QString at(const QString& path, const QString& key) { return path.isEmpty() ? key : path + QLatin1Char('.') + key; }
// Appends an array index: at("employees", 0) gives "employees[0]".
QString at(const QString& path, int index) { return path + QStringLiteral("[%1]").arg(index); }

// Walks the scenario and keeps the first problem met.
class Checker {
public:
    bool ok() const { return problem_.isEmpty(); }
    QString problem() const { return problem_; }

    // Records only the first problem, so later checks cannot overwrite the message that is
    // reported; it always returns false so that it can end an "x || fail(...)" expression.
    bool fail(const QString& path, const QString& why)
    {
        if (problem_.isEmpty())
            problem_ = path + QStringLiteral(": ") + why;
        return false;
    }

    bool object(const QJsonValue& v, const QString& path)
    {
        return v.isObject() || fail(path, QStringLiteral("expected an object"));
    }

    // Each element of an array (absent = empty) through check(element, path).
    bool array(const QJsonObject& parent, const QString& key, const QString& path,
               const std::function<bool(const QJsonValue&, const QString&)>& check)
    {
        // An absent array counts as empty and passes; a present value that is not an array fails
        // at path.key.
        if (!parent.contains(key))
            return true;
        const QJsonValue v = parent.value(key);
        if (!v.isArray())
            return fail(at(path, key), QStringLiteral("expected an array"));
        const QJsonArray items = v.toArray();
        // Elements are checked in order and the walk stops at the first one that fails, so only
        // that element's path reaches the message.
        for (int i = 0; i < items.size(); ++i)
            if (!check(items.at(i), at(at(path, key), i)))
                return false;
        return true;
    }

    bool date(const QJsonObject& o, const QString& key, const QString& path, bool required, bool nullable = false)
    {
        // A missing key is reported at the parent path ("employees[0]: needs from"), while a bad
        // value is reported at the key's own path.
        if (!o.contains(key))
            return !required || fail(path, QStringLiteral("needs %1").arg(key));
        // With nullable set, an explicit null passes; without it a null fails as a bad date.
        if (nullable && o.value(key).isNull())
            return true;
        OADate d;
        QString why;
        return isoDate(o.value(key), &d, &why) || fail(at(path, key), why);
    }

    bool text(const QJsonObject& o, const QString& key, const QString& path, bool required, int maxLength = 100)
    {
        if (!o.contains(key))
            return !required || fail(path, QStringLiteral("needs %1").arg(key));
        const QJsonValue v = o.value(key);
        if (!v.isString())
            return fail(at(path, key), QStringLiteral("expected a text"));
        // Text that is blank after trimming is refused only for required keys, so an optional key
        // may hold an empty string. The length limit is measured on the untrimmed text.
        if (required && v.toString().trimmed().isEmpty())
            return fail(at(path, key), QStringLiteral("may not be empty"));
        return v.toString().size() <= maxLength
            || fail(at(path, key), QStringLiteral("longer than %1 characters").arg(maxLength));
    }

    bool number(const QJsonObject& o, const QString& key, const QString& path, bool required)
    {
        if (!o.contains(key))
            return !required || fail(path, QStringLiteral("needs %1").arg(key));
        return o.value(key).isDouble() || fail(at(path, key), QStringLiteral("expected a number"));
    }

    // Money: a number from 0 up to what Currency holds.
    bool money(const QJsonObject& o, const QString& key, const QString& path, bool required)
    {
        // If number has just failed, ok() is false and that failure is returned. If the key is
        // absent and optional, ok() is true because every chain stops at its first problem, so
        // nothing was recorded before this call.
        if (!number(o, key, path, required) || !o.contains(key))
            return ok();
        const double amount = o.value(key).toDouble();
        // The accepted range runs from 0 up to but not including kMoneyLimit: 999999999999 passes,
        // 1e12 fails, and the message prints the limit as 1000000000000.
        if (amount < 0)
            return fail(at(path, key), QStringLiteral("may not be negative"));
        return amount < kMoneyLimit || fail(at(path, key), QStringLiteral("too large (the most is %1)").arg(kMoneyLimit, 0, 'f', 0));
    }

    bool whole(const QJsonObject& o, const QString& key, const QString& path, bool required, qint64 min, qint64 max)
    {
        if (!o.contains(key))
            return !required || fail(path, QStringLiteral("needs %1").arg(key));
        qint64 n = 0;
        QString why;
        // wholeNumber rejects non-numbers, fractions and values outside min..max, with both bounds
        // inclusive.
        return wholeNumber(o.value(key), min, max, &n, &why) || fail(at(path, key), why);
    }

    bool boolean(const QJsonObject& o, const QString& key, const QString& path)
    {
        return !o.contains(key) || o.value(key).isBool() || fail(at(path, key), QStringLiteral("expected true or false"));
    }

    // Keys beyond `extra` must be writable columns of the table, with fitting values.
    bool columns(const QJsonObject& o, const QString& table, const QString& path, const QStringList& extra,
                 const QStringList& ownerColumns = {})
    {
        // If the table is not in the catalog, def is null and every key outside extra fails as an
        // unknown column.
        const TableDef* def = SchemaCatalog::instance().table(table);
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (extra.contains(it.key()))
                continue;
            const ColumnDef* column = def ? def->column(it.key()) : nullptr;
            // The column found must carry exactly the key's name. Owner columns are refused as
            // unknown even though the table has them.
            if (!column || column->name != it.key() || ownerColumns.contains(column->name))
                return fail(at(path, it.key()), QStringLiteral("unknown column of %1").arg(table));
            Value value;
            QString why;
            // columnValue also refuses identity and database-kept columns. The converted value is
            // discarded here.
            if (!columnValue(*def, *column, it.value(), &value, &why))
                return fail(at(path, it.key()), why);
        }
        return true;
    }

    bool onlyKeys(const QJsonObject& o, const QStringList& keys, const QString& path, const QString& what)
    {
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            if (!keys.contains(it.key()))
                return fail(at(path, it.key()), QStringLiteral("unknown key of %1").arg(what));
        return true;
    }

private:
    QString problem_;
};

// A holiday plan allows only a required Plan_Name of up to 100 characters, an optional boolean
// default and a days array.
bool checkHolidayPlan(Checker& c, const QJsonValue& v, const QString& path)
{
    if (!c.object(v, path))
        return false;
    const QJsonObject o = v.toObject();
    return c.onlyKeys(o, {QStringLiteral("Plan_Name"), QStringLiteral("default"), QStringLiteral("days")}, path,
                      QStringLiteral("a holiday plan"))
        && c.text(o, QStringLiteral("Plan_Name"), path, true) && c.boolean(o, QStringLiteral("default"), path)
        && c.array(o, QStringLiteral("days"), path, [&c](const QJsonValue& day, const QString& p) {
               if (!c.object(day, p))
                   return false;
               const QJsonObject d = day.toObject();
               if (!c.onlyKeys(d, {QStringLiteral("date"), QStringLiteral("type")}, p, QStringLiteral("a holiday"))
                   || !c.date(d, QStringLiteral("date"), p, true))
                   return false;
               // A missing or non-text type reads as empty and fails the same way as an unknown
               // letter, so type is in effect required.
               const QString type = d.value(QStringLiteral("type")).toString();
               return (d.value(QStringLiteral("type")).isString() && (type == QLatin1String("B") || type == QLatin1String("C")))
                   || c.fail(at(p, QStringLiteral("type")), QStringLiteral("expected \"B\" (public holiday) or \"C\" (company holiday)"));
           });
}

// Each break must be an object whose keys are writable columns of the given breaks table; the
// owner column linking it to its parent may not be given.
bool checkBreaks(Checker& c, const QJsonObject& o, const QString& table, const QString& owner, const QString& path)
{
    return c.array(o, QStringLiteral("breaks"), path, [&](const QJsonValue& b, const QString& p) {
        return c.object(b, p) && c.columns(b.toObject(), table, p, {}, {owner});
    });
}

bool checkPattern(Checker& c, const QJsonValue& v, const QString& path)
{
    if (!c.object(v, path))
        return false;
    const QJsonObject o = v.toObject();
    const QStringList keys{QStringLiteral("Plan_Name"), QStringLiteral("IgnorePubHol"), QStringLiteral("IgnoreCompHol"),
                           QStringLiteral("default"), QStringLiteral("weekdays"), QStringLiteral("from"),
                           QStringLiteral("to"), QStringLiteral("dates"), QStringLiteral("day_defaults"),
                           QStringLiteral("sessions")};
    // The filter turns every listed key that does not start with "Ignore" into an extra key. So of
    // the listed keys only IgnorePubHol and IgnoreCompHol are judged as REF_SHIFT_PLANS columns;
    // any other key was already refused by onlyKeys.
    if (!c.onlyKeys(o, keys, path, QStringLiteral("a working pattern")) || !c.text(o, QStringLiteral("Plan_Name"), path, true)
        || !c.columns(o, QStringLiteral("REF_SHIFT_PLANS"), path,
                      QStringList(keys).filter(QRegularExpression(QStringLiteral("^(?!Ignore)"))))
        || !c.boolean(o, QStringLiteral("default"), path))
        return false;
    // A weekdays list needs a from..to range to expand over, so both dates become required only
    // when weekdays is present.
    const bool expands = o.contains(QStringLiteral("weekdays"));
    if (!c.date(o, QStringLiteral("from"), path, expands) || !c.date(o, QStringLiteral("to"), path, expands))
        return false;
    // Both dates have passed the exact YYYY-MM-DD shape, so comparing them as text orders them by
    // date: "2024-03-01" against a "to" of "2024-02-28" fails, and equal dates pass. Without
    // weekdays no order is demanded.
    if (expands && o.value(QStringLiteral("from")).toString() > o.value(QStringLiteral("to")).toString())
        return c.fail(at(path, QStringLiteral("to")), QStringLiteral("before \"from\""));
    if (!c.array(o, QStringLiteral("weekdays"), path, [&c](const QJsonValue& day, const QString& p) {
            // weekdayNumber returns 0 for anything but the exact short names, and a non-text
            // element reads as empty, so both fail.
            return weekdayNumber(day.toString()) > 0 || c.fail(p, QStringLiteral("expected a weekday: Mon, Tue, Wed, Thu, Fri, Sat or Sun"));
        }))
        return false;
    if (!c.array(o, QStringLiteral("dates"), path, [&c](const QJsonValue& day, const QString& p) {
            OADate d;
            QString why;
            return isoDate(day, &d, &why) || c.fail(p, why);
        }))
        return false;
    // day_defaults is a single object, not an array. Its keys are REF_SHIFT_DAY_DEFAULTS columns
    // other than Plan_Id, plus an optional breaks array checked against REF_SHIFT_DEFAULT_BREAKS
    // without Default_Id.
    if (o.contains(QStringLiteral("day_defaults"))) {
        const QString p = at(path, QStringLiteral("day_defaults"));
        if (!c.object(o.value(QStringLiteral("day_defaults")), p))
            return false;
        const QJsonObject d = o.value(QStringLiteral("day_defaults")).toObject();
        if (!c.columns(d, QStringLiteral("REF_SHIFT_DAY_DEFAULTS"), p, {QStringLiteral("breaks")}, {QStringLiteral("Plan_Id")})
            || !checkBreaks(c, d, QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"), QStringLiteral("Default_Id"), p))
            return false;
    }
    return c.array(o, QStringLiteral("sessions"), path, [&c](const QJsonValue& s, const QString& p) {
        if (!c.object(s, p))
            return false;
        const QJsonObject session = s.toObject();
        if (!c.onlyKeys(session, {QStringLiteral("date"), QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("breaks")},
                        p, QStringLiteral("a session"))
            || !c.date(session, QStringLiteral("date"), p, true))
            return false;
        const TableDef* sessions = SchemaCatalog::instance().table(QStringLiteral("REF_SHIFT_SESSIONS"));
        // Both start and end are required, and both are judged by the rules of the
        // Session_Start_Time column, so they share its type and time format.
        for (const QString& key : {QStringLiteral("start"), QStringLiteral("end")}) {
            if (!session.contains(key))
                return c.fail(p, QStringLiteral("needs %1").arg(key));
            Value value;
            QString why;
            if (!columnValue(*sessions, *sessions->column(QStringLiteral("Session_Start_Time")), session.value(key), &value, &why))
                return c.fail(at(p, key), why);
        }
        // Session breaks belong to REF_SHIFT_SESSION_BREAKS and may not name Session_Id.
        return checkBreaks(c, session, QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"), p);
    });
}

// What the template itself refuses to save (a year start that does not exist,
// percentages outside 0 to 100), judged before anything is written.
bool checkPlanRules(Checker& c, const QJsonObject& o, const QString& path)
{
    // A fresh template supplies the defaults. Keys the scenario omits keep the probe's own
    // year-start month and day, while percentages fall back to 0 and validity dates to a default
    // OADate.
    clsPlanTemplate probe;
    auto number = [&o](const char* key, double otherwise) {
        return o.contains(QLatin1String(key)) ? o.value(QLatin1String(key)).toDouble() : otherwise;
    };
    auto day = [&o](const char* key) {
        OADate d;
        QString why;
        // A missing or unreadable date gives a default OADate rather than a failure. checkPlan
        // runs the column checks before this, so value types are judged there.
        return o.contains(QLatin1String(key)) && isoDate(o.value(QLatin1String(key)), &d, &why) ? d : OADate();
    };
    probe.setFixed_Year_Start_Month(qint16(number("Fixed_Year_Start_Month", probe.Fixed_Year_Start_Month())));
    probe.setFixed_Year_Start_Day(qint16(number("Fixed_Year_Start_Day", probe.Fixed_Year_Start_Day())));
    probe.setReducedPay1_Percentage(number("ReducedPay1_Percentage", 0));
    probe.setReducedPay2_Percentage(number("ReducedPay2_Percentage", 0));
    probe.setCurrent_Valid_Start(day("Current_Valid_Start"));
    probe.setCurrent_Valid_End(day("Current_Valid_End"));
    // SaveRefusal returns empty text when the template would save; any other text becomes the
    // problem at the plan's path.
    const QString refusal = probe.SaveRefusal();
    return refusal.isEmpty() || c.fail(path, refusal);
}

bool checkPlan(Checker& c, const QJsonValue& v, const QString& path)
{
    if (!c.object(v, path))
        return false;
    const QJsonObject o = v.toObject();
    // Plan_Name and Plan_Type are required and limited to 100 and 50 characters. Only bands is
    // exempt from the column check, so these and every other key must also be
    // REF_OSP_PLAN_TEMPLATES columns, which stands in for an onlyKeys check.
    return c.text(o, QStringLiteral("Plan_Name"), path, true) && c.text(o, QStringLiteral("Plan_Type"), path, true, 50)
        && c.columns(o, QStringLiteral("REF_OSP_PLAN_TEMPLATES"), path, {QStringLiteral("bands")})
        && checkPlanRules(c, o, path)
        && c.array(o, QStringLiteral("bands"), path, [&c](const QJsonValue& b, const QString& p) {
               return c.object(b, p)
                   && c.columns(b.toObject(), QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS"), p, {}, {QStringLiteral("Plan_Id")});
           });
}

bool checkEmployee(Checker& c, const QJsonValue& v, const QString& path)
{
    if (!c.object(v, path))
        return false;
    const QJsonObject o = v.toObject();
    const QStringList keys{QStringLiteral("Master_Id"), QStringLiteral("Surname"), QStringLiteral("Forenames"),
                           QStringLiteral("ServiceDate"), QStringLiteral("StatusDate"), QStringLiteral("LeaveDate"),
                           QStringLiteral("DaysPerWeek"), QStringLiteral("BasicHours"), QStringLiteral("HourlyRate"),
                           QStringLiteral("CurrencySymbol"), QStringLiteral("WorkingPattern"),
                           QStringLiteral("PublicHolidayPlan"), QStringLiteral("rates"), QStringLiteral("jobs"),
                           QStringLiteral("override_days")};
    // Master_Id is the one required field and must be a whole number from 1 to 2147483647.
    if (!c.onlyKeys(o, keys, path, QStringLiteral("an employee"))
        || !c.whole(o, QStringLiteral("Master_Id"), path, true, 1, 2147483647LL))
        return false;
    for (const QString& key : {QStringLiteral("Surname"), QStringLiteral("Forenames"), QStringLiteral("WorkingPattern"),
                               QStringLiteral("PublicHolidayPlan")})
        if (!c.text(o, key, path, false))
            return false;
    if (!c.text(o, QStringLiteral("CurrencySymbol"), path, false, 10))
        return false;
    // These dates may be absent or null; a present, non-null value must be a valid YYYY-MM-DD
    // date.
    for (const QString& key : {QStringLiteral("ServiceDate"), QStringLiteral("StatusDate"), QStringLiteral("LeaveDate")})
        if (!c.date(o, key, path, false, true))
            return false;
    for (const QString& key : {QStringLiteral("DaysPerWeek"), QStringLiteral("BasicHours")})
        if (!c.number(o, key, path, false))
            return false;
    if (!c.money(o, QStringLiteral("HourlyRate"), path, false))
        return false;
    // Each rate needs a from date and a rate that is non-negative and below the money limit.
    return c.array(o, QStringLiteral("rates"), path, [&c](const QJsonValue& r, const QString& p) {
               return c.object(r, p)
                   && c.onlyKeys(r.toObject(), {QStringLiteral("from"), QStringLiteral("rate")}, p, QStringLiteral("a rate"))
                   && c.date(r.toObject(), QStringLiteral("from"), p, true) && c.money(r.toObject(), QStringLiteral("rate"), p, true);
           })
        && c.array(o, QStringLiteral("jobs"), path, [&c](const QJsonValue& j, const QString& p) {
               const QJsonObject job = j.toObject();
               return c.object(j, p)
                   && c.onlyKeys(job, {QStringLiteral("Start_Date"), QStringLiteral("Basic_Hours"), QStringLiteral("Days_Per_Week")},
                                 p, QStringLiteral("a job"))
                   && c.date(job, QStringLiteral("Start_Date"), p, true) && c.number(job, QStringLiteral("Basic_Hours"), p, true)
                   && c.number(job, QStringLiteral("Days_Per_Week"), p, true);
           })
        && c.array(o, QStringLiteral("override_days"), path, [&c](const QJsonValue& d, const QString& p) {
               const QJsonObject day = d.toObject();
               return c.object(d, p)
                   && c.onlyKeys(day, {QStringLiteral("date"), QStringLiteral("Type")}, p, QStringLiteral("an override day"))
                   && c.date(day, QStringLiteral("date"), p, true) && c.whole(day, QStringLiteral("Type"), p, true, 0, 2);
           });
}

} // namespace

// Unlike the Checker, this answers without a message. It is true only for a column that exists
// under exactly this name, is not read-only and is not one of the owner columns.
bool isWritableColumn(const QString& table, const QString& column, const QStringList& ownerColumns)
{
    const TableDef* def = SchemaCatalog::instance().table(table);
    const ColumnDef* c = def ? def->column(column) : nullptr;
    return c && c->name == column && !c->isReadOnly() && !ownerColumns.contains(c->name);
}

QString validateScenario(const QJsonObject& scenario)
{
    Checker c;
    const QStringList keys{QStringLiteral("today"), QStringLiteral("holiday_plans"), QStringLiteral("working_patterns"),
                           QStringLiteral("plans"), QStringLiteral("employees"), QStringLiteral("steps")};
    // The world sections are checked in this fixed order and the first failure ends validation, so
    // steps are looked at only once the world is valid.
    if (!c.onlyKeys(scenario, keys, QString(), QStringLiteral("the scenario")) || !c.date(scenario, QStringLiteral("today"), QString(), false)
        || !c.array(scenario, QStringLiteral("holiday_plans"), QString(),
                    [&c](const QJsonValue& v, const QString& p) { return checkHolidayPlan(c, v, p); })
        || !c.array(scenario, QStringLiteral("working_patterns"), QString(),
                    [&c](const QJsonValue& v, const QString& p) { return checkPattern(c, v, p); })
        || !c.array(scenario, QStringLiteral("plans"), QString(),
                    [&c](const QJsonValue& v, const QString& p) { return checkPlan(c, v, p); })
        || !c.array(scenario, QStringLiteral("employees"), QString(),
                    [&c](const QJsonValue& v, const QString& p) { return checkEmployee(c, v, p); }))
        return c.problem();
    // The result of this walk is not needed: a failing step leaves its message in the Checker, and
    // problem() returns it.
    c.array(scenario, QStringLiteral("steps"), QString(), [&c](const QJsonValue& v, const QString& p) {
        if (!c.object(v, p))
            return false;
        const QString problem = validateStep(v.toObject(), p);
        // validateStep answers "path: reason". Splitting at the first ": " puts the path back in
        // front and keeps any later ": " inside the reason: "steps[2].x: a: b" gives path
        // "steps[2].x" and reason "a: b".
        return problem.isEmpty() || c.fail(problem.section(QStringLiteral(": "), 0, 0), problem.section(QStringLiteral(": "), 1));
    });
    return c.problem();
}

} // namespace osp::refhost::scenario
