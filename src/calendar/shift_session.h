#pragma once

#include "calendar/session_break.h"
#include "calendar/session_hours.h"
#include "calendar/session_types.h"
#include "calendar/shift_rows.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <memory>

namespace osp {

class ClsServerExe;
class clsShiftSessions;

// One timed block of a working day: a session of a working pattern or an
// employee's override session, with its breaks.
class clsShiftSession {
public:
    clsShiftSession();

    // The server the session reads and writes through (none: every read or
    // write fails). A collection gives its own to a session added without one.
    // Breaks held without a server take this one too.
    ClsServerExe* Server() const { return server_; }
    void setServer(ClsServerExe* server);

    // The collection holding the session; none while it is in none. Valid while
    // that collection lives (it lets go of its sessions when it goes).
    clsShiftSessions* MyParent() const { return parent_; }
    void setMyParent(clsShiftSessions* value) { parent_ = value; }

    OADate SessionDate() const { return sessionDate_; }
    void setSessionDate(OADate value) { sessionDate_ = value; }
    SessionBreaksPtr SessionBreaks() const { return breaks_; }
    void setSessionBreaks(SessionBreaksPtr value) { breaks_ = value ? std::move(value) : std::make_shared<clsSessionBreaks>(); }
    SessionType ShiftSessionType() const { return type_; }
    void setShiftSessionType(SessionType value) { type_ = value; }
    QString SessionEndTime() const { return endTime_; }
    void setSessionEndTime(const QString& value) { endTime_ = value; }
    QString SessionStartTime() const { return startTime_; }
    void setSessionStartTime(const QString& value) { startTime_ = value; }
    qint32 ShiftPlanId() const { return planId_; }
    void setShiftPlanId(qint32 value) { planId_ = value; }
    QString ShiftPlanName() const { return planName_; }
    void setShiftPlanName(const QString& value) { planName_ = value; }
    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }
    bool OverrideHoursChecked() const { return overrideHoursChecked_; }
    void setOverrideHoursChecked(bool value) { overrideHoursChecked_ = value; }
    // h.mm: 7.30 is seven hours thirty minutes.
    double OverrideHours() const { return overrideHours_; }
    void setOverrideHours(double value) { overrideHours_ = value; }
    bool OverrideBreakHoursChecked() const { return overrideBreakHoursChecked_; }
    void setOverrideBreakHoursChecked(bool value) { overrideBreakHoursChecked_ = value; }
    double OverrideAMBreakHours() const { return overrideAMBreakHours_; }
    void setOverrideAMBreakHours(double value) { overrideAMBreakHours_ = value; }
    double OverridePMBreakHours() const { return overridePMBreakHours_; }
    void setOverridePMBreakHours(double value) { overridePMBreakHours_ = value; }

    // Replaces the breaks with those stored for the session. False when they
    // could not be read (the breaks are then left as they were).
    bool GetSessionBreaks();
    // Validates, then writes the session and its breaks in one transaction.
    // Invalid: the gathered items are shown ("Validate Session") and nothing is
    // written. A new session and its new breaks take their Ndx once saved.
    bool SaveSession();
    void ClearBreaks();
    // Adds a break of the named type; nothing (none) for an unknown name.
    SessionBreakPtr AddBreakByName(const QString& BreakTypeName, const QString& BreakStartTime,
                                   const QString& BreakEndTime, qint32 BreakNdx = 0, bool ReduceHours = false);
    // Adds a break of the type with that id (a number, or text read as one), without a key.
    SessionBreakPtr AddBreakByID(const Value& BreakTypeId, const QString& BreakStartTime, const QString& BreakEndTime,
                                 qint32 BreakNdx = 0, bool ReduceHours = false);
    // Deletes the stored breaks, then the session, in one transaction.
    bool DeleteSession();
    // "" when the session may be saved, otherwise the items to address.
    QString ValidateSession() const;

    // The session as the hours rules see it.
    HoursBlock hoursBlock() const;

private:
    clsShiftSessions* parent_ = nullptr;
    ClsServerExe* server_ = nullptr;
    OADate sessionDate_;
    SessionBreaksPtr breaks_;
    SessionType type_ = SessionType::Session;
    QString endTime_ = QStringLiteral("17:30");
    QString startTime_ = QStringLiteral("09:00");
    qint32 planId_ = 0;
    QString planName_;
    qint32 ndx_ = 0;
    bool overrideHoursChecked_ = false;
    double overrideHours_ = 0.0;
    bool overrideBreakHoursChecked_ = false;
    double overrideAMBreakHours_ = 0.0;
    double overridePMBreakHours_ = 0.0;
};

using ShiftSessionPtr = std::shared_ptr<clsShiftSession>;

// Adds the rows' breaks to a collection the way a load does: keyed by type name
// and Ndx.
void addLoadedBreaks(ClsServerExe* server, clsSessionBreaks& target, const std::vector<ShiftBreakRow>& rows, SessionType parentType,
                     qint32 sessionId, qint32 defaultId, OADate sessionDate);

// The break of a break type id, as AddBreakByID makes it.
SessionBreakPtr makeBreak(ClsServerExe* server, const Value& breakTypeId, const QString& start, const QString& end, qint32 breakNdx,
                          bool reduceHours, SessionType parentType);

// The Ndx of the break type with exactly that name; 0 when there is none.
qint32 breakTypeIdByName(ClsServerExe& server, const QString& name);

} // namespace osp
