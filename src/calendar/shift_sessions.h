#pragma once

#include "calendar/session_types.h"
#include "calendar/shift_rows.h"
#include "calendar/shift_session.h"
#include "util/collection.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace osp {

// The sessions of one date: a working pattern's (Session) or one employee's
// override sessions (OverrideSession), with the day window and AM/PM split.
class clsShiftSessions {
public:
    clsShiftSessions() = default;
    explicit clsShiftSessions(ClsServerExe* server) : server_(server) {}
    ~clsShiftSessions();
    clsShiftSessions(const clsShiftSessions&) = delete;
    clsShiftSessions& operator=(const clsShiftSessions&) = delete;

    // The server the sessions are read through and that sessions added without
    // one are given (none: reading fails).
    ClsServerExe* Server() const { return server_; }
    void setServer(ClsServerExe* server) { server_ = server; }

    qint32 MasterId() const { return masterId_; }
    void setMasterId(qint32 value) { masterId_ = value; }
    SessionType ShiftSessionType() const { return type_; }
    void setShiftSessionType(SessionType value) { type_ = value; }
    OADate DayDate() const { return dayDate_; }
    void setDayDate(OADate value) { dayDate_ = value; }
    // The day window shown on screen and checked by ValidateSession.
    QString DayStartTime() const { return dayStartTime_; }
    void setDayStartTime(const QString& value) { dayStartTime_ = value; }
    QString DayEndTime() const { return dayEndTime_; }
    void setDayEndTime(const QString& value) { dayEndTime_ = value; }
    QString AMPMSplit() const { return amPmSplit_; }
    void setAMPMSplit(const QString& value) { amPmSplit_ = value; }
    QString ShiftPlanName() const { return planName_; }
    void setShiftPlanName(const QString& value) { planName_ = value; }
    qint32 ShiftPlanId() const { return planId_; }
    void setShiftPlanId(qint32 value) { planId_ = value; }

    // Adds the session (under sKey when not empty) and makes this its parent.
    // None, and nothing added, for no session or a key already taken.
    ShiftSessionPtr Add(const ShiftSessionPtr& cNewSession, const QString& sKey = QString());
    // By 1-based position or key; none when there is no such session.
    ShiftSessionPtr Item(int position) const { return items_.Item(position); }
    ShiftSessionPtr Item(const QString& key) const { return items_.Item(key); }
    ShiftSessionPtr Item(const Value& vntIndexKey) const;
    qint32 Count() const { return items_.Count(); }
    bool Remove(int position);
    bool Remove(const QString& key);
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Reads the pattern's (Session) or the employee's (OverrideSession) sessions
    // of the date with their breaks, the day window and the AM/PM split. What is
    // not found keeps its default. False when a statement failed.
    bool InitialiseSessions(OADate SelDate, qint32 Shift_Plan_Id, SessionType ShiftSessionType, qint32 Master_Id = 0);

    // Hours of the sessions inside the window (StartTime/EndTime when they are
    // times, the half of the day), as "hh:mm"; "00:00" without sessions.
    QString GetHours(const QString& StartTime = QString(), const QString& EndTime = QString(),
                     AMorPM HalfDayType = AMorPM::Both) const;

    // Fills the collection from rows already read, as InitialiseSessions does,
    // without a statement. daySplit: the date's own split, if it has one.
    void initialiseFromRows(OADate SelDate, qint32 Shift_Plan_Id, SessionType ShiftSessionType, qint32 Master_Id,
                            const std::optional<QString>& planName, const std::optional<QString>& daySplit,
                            const ShiftDefaultsRow* defaults, const std::vector<const ShiftSessionRow*>& rows);

private:
    void releaseAll();

    ClsServerExe* server_ = nullptr;
    qint32 masterId_ = 0;
    SessionType type_ = SessionType::Session;
    OADate dayDate_;
    QString dayStartTime_ = QStringLiteral("07:00");
    QString dayEndTime_ = QStringLiteral("21:00");
    QString amPmSplit_ = QStringLiteral("13:00");
    QString planName_;
    qint32 planId_ = 0;
    Collection<clsShiftSession> items_;
};

using ShiftSessionsPtr = std::shared_ptr<clsShiftSessions>;

} // namespace osp
