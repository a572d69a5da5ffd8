/*
 * Reads and writes an employee's override sessions and keeps that date's REF_SHIFT_PERSON_DAYS row
 * in step with them. save and remove each run inside one TransactionGuard on the server they are
 * given. Once they reach their commit step, they invalidate the working calendar so it is read
 * afresh. IdSnapshot records the ids the session and its breaks held before SaveSession, so a
 * failed save can put them back. datesWithSessions returns the OADate day numbers the presenter
 * keys its session maps by.
 */
#include "ui/person_working_pattern/override_sessions.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"

#include <vector>

namespace osp::ui::override_sessions {
namespace {

const QString kOverrideType = QStringLiteral("Override");

// Database calls report through a result string, and only the exact text "Success" counts.
bool ok(const QString& result) { return result == QLatin1String("Success"); }

// Puts back the ids a save handed out when its transaction was rolled back.
struct IdSnapshot {
    // Must be taken before SaveSession. It keeps each break pointer with its Ndx and SessionID,
    // because the save hands out new ones.
    explicit IdSnapshot(clsShiftSession& s) : session(s), ndx(s.Ndx())
    {
        for (const SessionBreakPtr& b : *s.SessionBreaks())
            breaks.push_back({b, b->Ndx(), b->SessionID()});
    }
    void restore()
    {
        session.setNdx(ndx);
        for (const auto& [b, id, owner] : breaks) {
            b->setNdx(id);
            b->setSessionID(owner);
        }
    }
    clsShiftSession& session;
    qint32 ndx;
    std::vector<std::tuple<SessionBreakPtr, qint32, qint32>> breaks;
};

} // namespace

ShiftSessionsPtr load(ClsServerExe& server, qint32 masterId, qint32 patternId, OADate date)
{
    auto sessions = std::make_shared<clsShiftSessions>(&server);
    // dateOnly drops any time part so the day matches Session_Date. A failed read gives null,
    // which buildDayPicture treats like an empty list.
    if (!sessions->InitialiseSessions(date.dateOnly(), patternId, SessionType::OverrideSession, masterId))
        return nullptr;
    return sessions;
}

bool save(ClsServerExe& db, clsShiftSession& session)
{
    ClsServerExe* server = &db;
    clsShiftSessions* parent = session.MyParent();
    // The parent's MasterId names the employee. Without a parent, or with a master id of 0 or
    // below, nothing is written.
    if (!server || !parent || parent->MasterId() <= 0)
        return false;
    // The session writes inside this transaction, so through the same server.
    session.setServer(server);
    const qint32 masterId = parent->MasterId();
    const OADate day = session.SessionDate().dateOnly();
    // The type is forced to override whatever the session held, so the save always lands among the
    // override sessions.
    session.setShiftSessionType(SessionType::OverrideSession);
    // The snapshot is taken before the transaction opens, so every failure below can restore the
    // ids.
    IdSnapshot before(session);
    TransactionGuard transaction(*server);
    if (!transaction.isOpen())
        return false;
    if (!session.SaveSession()) {
        before.restore();
        return false;
    }
    RecordsetPtr days = server->FetchSQL(QStringLiteral("SELECT Ndx, Type FROM REF_SHIFT_PERSON_DAYS "
                                                        "WHERE Master_Id = ? AND WhichDate = ? ORDER BY Ndx"),
                                         {Value(int(masterId)), Value(day)});
    // A null recordset counts as a failed write. With several rows on the date, only the lowest
    // Ndx is read, as the presenter does when loading.
    bool written = days != nullptr;
    if (written && days->EOF_()) {
        written = ok(server->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type) "
                                                       "VALUES (?, ?, 2)"),
                                        {Value(int(masterId)), Value(day)}));
    } else if (written) {
        // A null Type is also left unchanged.
        const Value type = days->value(QStringLiteral("Type"));
        // A day overridden to work now works by its sessions; a day off stays off.
        if (!type.isNull() && type.toLong() != 0 && type.toLong() != 2)
            written = ok(server->ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_PERSON_DAYS SET Type = 2 WHERE Ndx = ?"),
                                            {Value(int(days->value(QStringLiteral("Ndx")).toLong()))}));
    }
    // The calendar is invalidated even on failure, because SaveSession already ran inside the
    // transaction.
    if (!written || !transaction.commit()) {
        before.restore();
        invalidateWorkingCalendar();
        return false;
    }
    invalidateWorkingCalendar();
    return true;
}

bool remove(ClsServerExe& db, clsShiftSession& session, qint32 masterId)
{
    ClsServerExe* server = &db;
    // A session never saved (Ndx 0 or below) cannot be deleted.
    if (!server || masterId <= 0 || session.Ndx() <= 0)
        return false;
    const OADate day = session.SessionDate().dateOnly();
    TransactionGuard transaction(*server);
    if (!transaction.isOpen() || !session.DeleteSession())
        return false;
    // The count runs inside the same transaction, so the session just deleted is no longer
    // counted.
    RecordsetPtr left = server->FetchSQL(QStringLiteral("SELECT COUNT(*) AS Left_Over FROM REF_SHIFT_SESSIONS "
                                                        "WHERE Master_Id = ? AND Session_Date = ? AND Session_Type = ?"),
                                         {Value(int(masterId)), Value(day), Value(kOverrideType)});
    if (!left || left->EOF_())
        return false;
    // Only a Type 2 row is removed. A Type 0 or Type 1 override day on the same date stays even
    // when no sessions are left. A failed count or delete returns false before the commit.
    if (left->value(QStringLiteral("Left_Over")).toLong() == 0
        && !ok(server->ExecuteSQL(QStringLiteral("DELETE FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ? AND WhichDate = ? "
                                                 "AND Type = 2"),
                                  {Value(int(masterId)), Value(day)})))
        return false;
    const bool committed = transaction.commit();
    // The calendar is invalidated whether or not the commit succeeded.
    invalidateWorkingCalendar();
    return committed;
}

std::optional<QSet<long>> datesWithSessions(ClsServerExe& db, qint32 masterId)
{
    ClsServerExe* server = &db;
    if (!server)
        return std::nullopt;
    RecordsetPtr rs = server->FetchSQL(QStringLiteral("SELECT DISTINCT Session_Date FROM REF_SHIFT_SESSIONS "
                                                      "WHERE Master_Id = ? AND Session_Type = ?"),
                                       {Value(int(masterId)), Value(kOverrideType)});
    if (!rs)
        return std::nullopt;
    QSet<long> dates;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const Value d = rs->value(QStringLiteral("Session_Date"));
        if (!d.isEmptyOrNull())
            dates.insert(d.toDate().day());
    }
    return dates;
}

} // namespace osp::ui::override_sessions
