#include "engine/delete_absence.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/absence_removal.h"
#include "engine/audit_trail.h"
#include "engine/employee_workspace.h"
#include "host/session.h"

#include <exception>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

QString deleteLocked(Session& session, qint32 masterId, qint32 absenceNdx)
{
    const ReadFailureWatch reads(&session.server());
    QString error;
    EmployeeWorkspace ws(session.server());
    if (!ws.load(masterId, &error))
        return error.isEmpty() ? QStringLiteral("the employee's absences could not be read") : error;
    Recordset& absences = ws.absences();
    const Recordset::Bookmark target = absences.findKey(F("Ndx"), absenceNdx);
    if (target < 0 || !absences.setBookmark(target))
        return QStringLiteral("The absence could not be found.");

    AuditTrail audit(session, masterId);
    if (!audit.open())
        return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
    const AbsenceRemoval removal = removeLoadedAbsence(session, masterId, ws, target, audit, reads);
    if (removal.outcome == AbsenceRemoval::Outcome::SaveFailed && removal.why.isEmpty())
        return QStringLiteral("the changes could not be saved");
    return removal.why;
}

} // namespace

QString DeleteAbsenceRecord(Session& session, qint32 masterId, qint32 absenceNdx)
{
    if (masterId <= 0 || absenceNdx <= 0)
        return QStringLiteral("The absence could not be found.");
    const ProcessingHold busy(session.processing());
    EmployeeTransaction transaction(&session.server(), masterId);
    if (!transaction.isOpen())
        return transaction.error();
    QString failure;
    try {
        failure = deleteLocked(session, masterId, absenceNdx);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unexpected failure");
    }
    if (!failure.isEmpty())
        return failure; // the transaction rolls back as it goes
    return transaction.commit() ? QString() : transaction.error();
}

} // namespace osp
