/*
 * Recalculates every assignment row of one plan whose employee falls in the shard. The plan's
 * assignment rows are read once and walked twice: the first pass only counts the rows in the
 * shard, so progress can show "n of count", and the second runs RecalculateEmployee on each row
 * under employeeStepGuarded. All employees share one PlanCache. A failing employee is reported
 * through reportEmployeeFailure and the loop goes on to the next row.
 */
#include "engine/recalculate_plan_assignments.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "engine/absence_processing.h"
#include "engine/plan_cache.h"
#include "engine/progress_sink.h"

#include <algorithm>

namespace osp {

BulkRunResult RecalculatePlanAssignments(Session& session, qint32 planId, bool RebuildHalfDays, bool /*resetNonWorkingDays*/,
                                         ProgressSink* progress, const EmployeeShard& shard)
{
    BulkRunResult result;
    ClsServerExe* server = &session.server();
    const Result<RecordsetPtr> read = server->fetch(
        QStringLiteral("SELECT Ndx, Master_Id FROM DB_OSP_PLANS WHERE Plan_Id = ? ORDER BY Master_Id, Ndx"),
        {Value(int(planId))});
    if (!read) {
        result.message = read.error().text;
        return result;
    }
    const RecordsetPtr& rows = read.value();
    PlanCache plans(session.server()); // templates read once for the whole run
    long count = 0;
    // Counting pass; the loop below rewinds with MoveFirst and reads the same rows again.
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
        count += inShard(qint32(rows->value(QStringLiteral("Master_Id")).toLong()), shard) ? 1 : 0;
    long position = 0;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const qint32 masterId = rows->value(QStringLiteral("Master_Id")).toLong();
        if (!inShard(masterId, shard))
            continue;
        ++position;
        // Uses position - 1, so the first employee shows 0 and the last never shows 100; with
        // count 4, the third employee shows 50. The max keeps the divisor at least 1.
        const int percent = int(100 * (position - 1) / std::max(1L, count));
        reportProgress(session.host(), progress, percent,
                       QStringLiteral("Updating absence data for Master ID %1 - Employee %2 of %3.")
                           .arg(masterId)
                           .arg(position)
                           .arg(count));
        ++result.employees;
        const qint32 assignment = rows->value(QStringLiteral("Ndx")).toLong();
        const QString failure = employeeStepGuarded([&] {
            // Only the error text is handed back, so an empty text counts as success.
            return RecalculateEmployee(session, masterId, &plans, RebuildHalfDays, assignment).error().text;
        });
        if (!failure.isEmpty())
            reportEmployeeFailure(session.host(), result, progress, percent, masterId, failure);
    }
    // A percent of -1 with empty text ends the progress.
    reportProgress(session.host(), progress, -1, QString());
    return result;
}

} // namespace osp
