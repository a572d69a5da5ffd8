#include "engine/recalculate_absence_data.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "engine/absence_processing.h"
#include "engine/plan_cache.h"
#include "engine/progress_sink.h"
#include "util/prompt_service.h"

#include <QRegularExpression>
#include <algorithm>

namespace osp {
namespace {

// Collects Master_Id from each row in the order the query returns them. A failed read stores its
// text in *error and returns none; an empty result is an empty list, so the run then does nothing.
std::optional<QList<qint32>> distinctIds(ClsServerExe& server, const QString& sql, QString* error)
{
    const Result<RecordsetPtr> read = server.fetch(sql);
    if (!read) {
        *error = read.error().text;
        return std::nullopt;
    }
    const RecordsetPtr& rows = read.value();
    QList<qint32> ids;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
        ids << qint32(rows->value(QStringLiteral("Master_Id")).toLong());
    return ids;
}

bool confirmed()
{
    // Yes/No prompt whose default button is the second one (No); only an explicit Yes lets the run
    // go ahead.
    const int answer = promptService().MsgBox(
        QStringLiteral("WARNING!!! This admin function will make changes to your absence data.\n\nDo you want to continue?"),
        vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("WARNING!"));
    return answer == vbYes;
}

} // namespace

std::optional<QList<qint32>> ParseEmployeeIdList(const QString& employeeIds)
{
    // Splits on runs of whitespace and commas. Example: "12, 40 ,7,,40" gives the parts 12, 40, 7,
    // 40 and returns 7, 12, 40. A single part such as "x", "0" or "-3" rejects the whole list.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts = employeeIds.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    QList<qint32> ids;
    for (const QString& part : parts) {
        bool ok = false;
        const qint32 id = part.toInt(&ok);
        if (!ok || id <= 0)
            return std::nullopt;
        ids << id;
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

QString RemoveDailyRowsWithoutAbsences(Session& session)
{
    // Touches every employee with no row in DB_OSP_ABSENCE, whatever list the run was given.
    const Result<int> removed = session.server().execute(QStringLiteral("DELETE FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id NOT IN "
                                                                        "(SELECT Master_Id FROM DB_OSP_ABSENCE)"));
    return removed ? QString() : removed.error().text;
}

BulkRunResult RecalculateAbsenceData(Session& session, bool deleteBreakdown, bool RebuildHalfDays, bool allEmployees,
                                     const QString& employeeIds, bool useBadIdList, bool askFirst,
                                     ProgressSink* progress, const EmployeeShard& shard)
{
    BulkRunResult result;
    // Declining returns at once with a message; no employee is counted or changed.
    if (askFirst && !confirmed()) {
        result.message = QStringLiteral("The recalculation was not confirmed; nothing was changed.");
        return result;
    }
    std::optional<QList<qint32>> ids;
    if (allEmployees) {
        ids = distinctIds(session.server(), QStringLiteral("SELECT DISTINCT Master_Id FROM DB_OSP_ABSENCE ORDER BY Master_Id"), &result.message);
    } else if (useBadIdList) {
        ids = distinctIds(session.server(), QStringLiteral("SELECT DISTINCT Master_Id FROM LOG_BAD_ABSENCE_MASTERIDS ORDER BY Master_Id"),
                          &result.message);
    } else {
        ids = ParseEmployeeIdList(employeeIds);
        if (!ids)
            result.message = QStringLiteral("The list of employee ids is empty or not a list of whole numbers; "
                                            "nothing was changed.");
    }
    if (!ids)
        return result;
    // Done only in an unsplit all-employee run that deletes the breakdown. A failure is recorded
    // under id 0, and the run still continues.
    if (allEmployees && deleteBreakdown && shard.whole()) {
        // Rows of employees who no longer have any absence go too, as when the whole table is cleared.
        if (const QString failure = RemoveDailyRowsWithoutAbsences(session); !failure.isEmpty())
            result.failures << QStringLiteral("0: %1").arg(failure);
    }
    if (!shard.whole())
        ids = employeesOfShard(*ids, shard);

    // One cache for all employees, so a template shared by many employees is read once.
    PlanCache plans(session.server()); // templates read once for the whole run
    const qsizetype count = ids->size();
    qsizetype position = 0;
    for (const qint32 masterId : *ids) {
        ++position;
        // Dividing by count + 1 keeps the last employee below 100. For example, 3 employees report
        // 25, 50 and 75.
        const int percent = int(position * 100 / (count + 1));
        reportProgress(session.host(), progress, percent,
                       QStringLiteral("Updating absence data for Master ID %1 - Employee %2 of %3.")
                           .arg(masterId)
                           .arg(position)
                           .arg(count));
        ++result.employees;
        // An empty text counts as success; any other text is reported as that employee's failure,
        // and the loop goes on to the next employee.
        const QString failure = employeeStepGuarded([&] {
            return RecalculateEmployee(session, masterId, &plans, RebuildHalfDays, 0, false, deleteBreakdown).error().text;
        });
        if (!failure.isEmpty())
            reportEmployeeFailure(session.host(), result, progress, percent, masterId, failure);
    }
    // -1 with an empty caption tells the sink or host that the work is over.
    reportProgress(session.host(), progress, -1, QString());
    return result;
}

} // namespace osp
