/*
 * Deletes one absence inside a per-employee transaction. DeleteAbsenceRecord checks the keys,
 * holds the session's processing flag and opens the transaction. deleteLocked loads the employee's
 * workspace, positions on the absence, opens the audit trail and hands the rest to
 * removeLoadedAbsence. A failure comes back as a non-empty message, and the transaction is
 * committed only when that message is empty.
 */
#include "engine/delete_absence.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/absence_removal.h"
#include "engine/audit_trail.h"
#include "engine/employee_workspace.h"
#include "host/session.h"

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

QString deleteLocked(Session& session, qint32 masterId, qint32 absenceNdx)
{
    // Watches the server's reads during the load and the removal, and is passed on to
    // removeLoadedAbsence.
    const ReadFailureWatch reads(&session.server());
    QString error;
    EmployeeWorkspace ws(session.server());
    if (!ws.load(masterId, &error))
        return error.isEmpty() ? QStringLiteral("the employee's absences could not be read") : error;
    Recordset& absences = ws.absences();
    const Recordset::Bookmark target = absences.findKey(F("Ndx"), absenceNdx);
    // A missing key and a failed positioning give the same message.
    if (target < 0 || !absences.setBookmark(target))
        return QStringLiteral("The absence could not be found.");

    AuditTrail audit(session, masterId);
    if (!audit.open())
        return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
    const AbsenceRemoval removal = removeLoadedAbsence(session, masterId, ws, target, audit, reads);
    // A save failure that carries no reason of its own still returns a message, so the caller does
    // not commit.
    if (removal.outcome == AbsenceRemoval::Outcome::SaveFailed && removal.why.isEmpty())
        return QStringLiteral("the changes could not be saved");
    return removal.why;
}

} // namespace

Status DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx)
{
    // Non-positive keys fail before the server is touched or the transaction is opened.
    if (masterId <= 0 || absenceNdx <= 0)
        return Status::failure(QStringLiteral("The absence could not be found."));
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), masterId);
    if (!transaction.isOpen())
        return Status::failure(transaction.error());
    // A failure, or a throw on its way to the facade, leaves the transaction to roll back.
    if (const QString failure = deleteLocked(session, masterId, absenceNdx); !failure.isEmpty())
        return Status::failure(failure);
    return transaction.commit() ? Status() : Status::failure(transaction.error());
}

} // namespace osp
