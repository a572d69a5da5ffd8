/*
 * Reads step arguments from JSON with defaults, and finds or fills DB_OSP_ABSENCE rows for the
 * absence runners. matchedAbsences selects an employee's absences and walks them to the one a
 * match names. matchedAbsenceId takes that row's Ndx, and writeAbsenceColumns converts each JSON
 * field through the schema catalog before setting it on the current row.
 */
#include "reference_host/scenario/scenario_args.h"

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "reference_host/scenario/scenario_values.h"

#include <QDir>

namespace osp::refhost::scenario {

OADate dateArg(const QJsonObject& step, const QString& name, OADate fallback)
{
    OADate date;
    // A present value that isoDate rejects also yields the fallback.
    return step.contains(name) && isoDate(step.value(name), &date, nullptr) ? date : fallback;
}

qint32 intArg(const QJsonObject& step, const QString& name, qint32 fallback)
{
    // Read as a double and truncated toward zero; a non-number reads as 0.
    return step.contains(name) ? qint32(step.value(name).toDouble()) : fallback;
}

double doubleArg(const QJsonObject& step, const QString& name, double fallback)
{
    return step.contains(name) ? step.value(name).toDouble() : fallback;
}

bool boolArg(const QJsonObject& step, const QString& name, bool fallback)
{
    return step.contains(name) ? step.value(name).toBool() : fallback;
}

QString textArg(const QJsonObject& step, const QString& name, const QString& fallback)
{
    return step.contains(name) ? step.value(name).toString() : fallback;
}

qint32 halfDayArg(const QJsonObject& step, const QString& name)
{
    // Left out, the component decides (its System member).
    const Enumeration& halfDay = *enumeration(QStringLiteral("eOSPHalfDaySetting"));
    // Falls back to 0 when the enumeration has no System member.
    qint32 value = halfDay.valueOf(QStringLiteral("System")).value_or(0);
    if (step.contains(name))
        enumerationValue(halfDay, step.value(name), &value, nullptr);
    return value;
}

QString fileArg(const QJsonObject& step, const QString& name, const QString& baseDir)
{
    const QString path = step.value(name).toString();
    // Relative paths resolve against baseDir; absolute ones are kept as given.
    return QDir::isAbsolutePath(path) ? path : QDir(baseDir).filePath(path);
}

RecordsetPtr matchedAbsences(ClsServerExe& server, const QJsonObject& match, QString* why)
{
    const qint32 masterId = intArg(match, QStringLiteral("Master_Id"));
    const QString reason = textArg(match, QStringLiteral("Reason"));
    const OADate start = dateArg(match, QStringLiteral("Start_Date"));
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                      {Value(int(masterId))});
    if (rs) {
        rs->setSort(QStringLiteral("Start_Date ASC"));
        // Rows are compared on exact Reason and on day() of Start_Date; the first match in
        // Start_Date order is returned with the cursor on it.
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            if (rs->value(QStringLiteral("Reason")).toString() == reason
                && rs->value(QStringLiteral("Start_Date")).toDate().day() == start.day())
                return rs;
    }
    // The same reason is given whether the query failed or no row matched.
    if (why)
        *why = QStringLiteral("no %1 absence of employee %2 starts on %3")
                   .arg(reason)
                   .arg(masterId)
                   .arg(formatIsoDate(start));
    return nullptr;
}

qint32 matchedAbsenceId(ClsServerExe& server, const QJsonObject& match, QString* why)
{
    RecordsetPtr rs = matchedAbsences(server, match, why);
    // 0 doubles as the not-found value.
    return rs ? rs->value(QStringLiteral("Ndx")).toLong() : 0;
}

bool writeAbsenceColumns(Recordset& rs, const QJsonObject& absence, QString* why)
{
    const TableDef* table = SchemaCatalog::instance().table(QStringLiteral("DB_OSP_ABSENCE"));
    for (auto it = absence.constBegin(); it != absence.constEnd(); ++it) {
        // A missing catalog table or column returns false without setting why, so the callers fall
        // back to their generic text.
        const ColumnDef* column = table ? table->column(it.key()) : nullptr;
        Value value;
        if (!column || !columnValue(*table, *column, it.value(), &value, why))
            return false;
        if (!rs.setValue(column->name, value)) {
            if (why)
                *why = QStringLiteral("could not set %1").arg(column->name);
            return false;
        }
    }
    return true;
}

} // namespace osp::refhost::scenario
