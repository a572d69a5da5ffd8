/*
 * Runs one employee's part of a bulk run. RunOnEmployee opens the employee's transaction, loads
 * the workspace and checks that dates fall inside working years. It then lets the work change
 * rows, audits the changed absences, saves and commits. It returns the failure text from the first
 * step that fails. employeeStepGuarded turns a throw into that text, and reportEmployeeFailure
 * adds it to the run's result and the progress line.
 */
#include "engine/bulk_run.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/audit_trail.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/progress_sink.h"
#include "host/session.h"

#include <exception>

namespace osp {

QString employeeStepGuarded(const std::function<QString()>& step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unexpected failure");
    }
}

QString RunOnEmployee(Session& session, qint32 masterId, PlanCache& plans, const EmployeeWork& work)
{
    // The processing hold covers the whole step, the guarded lambda included.
    const ProcessingHold busy(session.processing());
    return employeeStepGuarded([&]() -> QString {
        EmployeeTransaction transaction(&session.server(), masterId);
        if (!transaction.isOpen())
            return transaction.error();
        // Failed reads are watched from here on and checked after the work, before anything is
        // saved.
        const ReadFailureWatch reads(&session.server());
        QString error;
        EmployeeWorkspace ws(session.server());
        if (!ws.load(masterId, &error))
            return error;
        if (const QString outside = ws.datesOutsideWorkingYears(); !outside.isEmpty())
            return outside;
        HostAnswers host(session.host(), masterId);
        EmployeeCalculation calc(session, ws, host, plans);
        // Absences the work changes are audited; without the audit table the work goes on unrecorded.
        AuditTrail audit(session, masterId);
        const bool audited = audit.open();
        if (audited)
            audit.remember(ws.absences());
        const QString failure = work(ws, calc);
        if (!failure.isEmpty())
            return failure;
        // A read that failed was worked on as if there were nothing: nothing is written.
        if (reads.failed())
            return reads.reason();
        // Audit rows are added before the save and handed to it, so they go out with the absences.
        if (audited)
            audit.addChanged(ws.absences(), calc.recalculated());
        // A save that fails without giving a reason still reports a failure.
        if (!calc.save(audit.rows(), {}, &error))
            return error.isEmpty() ? QStringLiteral("the changes could not be saved") : error;
        // Every early return above skips the commit, so nothing of the employee is committed.
        return transaction.commit() ? QString() : transaction.error();
    });
}

void reportEmployeeFailure(HostGateway& host, BulkRunResult& result, ProgressSink* progress, int percent, qint32 masterId,
                           const QString& failure)
{
    result.failures << QStringLiteral("%1: %2").arg(masterId).arg(failure);
    reportProgress(host, progress, percent, QStringLiteral("Failed for Master ID %1: %2").arg(masterId).arg(failure));
}

} // namespace osp
