#pragma once

#include "calendar/session_types.h"
#include "util/collection.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <memory>
#include <optional>

namespace osp {

class ClsServerExe;

// One break of a session or of a pattern's default day.
class clsSessionBreak {
public:
    bool ReduceHours() const { return reduceHours_; }
    void setReduceHours(bool value) { reduceHours_ = value; }

    // The owning day default's Ndx; 0 for the breaks of a session.
    qint32 DefaultID() const { return defaultId_; }
    void setDefaultID(qint32 value) { defaultId_ = value; }

    // 0 until saved.
    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }

    SessionType BreakParentType() const { return parentType_; }
    void setBreakParentType(SessionType value) { parentType_ = value; }

    // The name of the break type, read from REF_SHIFT_BREAK_TYPES on first use
    // and kept ("" when the type row is missing or cannot be read).
    QString BreakTypeName() const;

    qint32 BreakTypeId() const { return breakTypeId_; }
    void setBreakTypeId(qint32 value);

    OADate SessionDate() const { return sessionDate_; }
    void setSessionDate(OADate value) { sessionDate_ = value; }

    QString BreakStartTime() const { return startTime_; }
    void setBreakStartTime(const QString& value) { startTime_ = value; }
    QString BreakEndTime() const { return endTime_; }
    void setBreakEndTime(const QString& value) { endTime_ = value; }

    // The owning session's Ndx; 0 for the breaks of a day default.
    qint32 SessionID() const { return sessionId_; }
    void setSessionID(qint32 value) { sessionId_ = value; }

    // The loaders know the name from their join; it is kept as if read.
    void rememberBreakTypeName(const QString& name) { breakTypeName_ = name; }

    // The server a name not yet known is read from (none: the name stays "").
    ClsServerExe* Server() const { return server_; }
    void setServer(ClsServerExe* server) { server_ = server; }

private:
    bool reduceHours_ = false;
    qint32 defaultId_ = 0;
    qint32 ndx_ = 0;
    SessionType parentType_ = SessionType::Session;
    qint32 breakTypeId_ = 0;
    OADate sessionDate_;
    QString startTime_ = QStringLiteral("0:00");
    QString endTime_ = QStringLiteral("0:00");
    qint32 sessionId_ = 0;
    mutable std::optional<QString> breakTypeName_;
    ClsServerExe* server_ = nullptr;
};

using SessionBreakPtr = std::shared_ptr<clsSessionBreak>;

// The breaks of a session or day default, in order, optionally keyed.
class clsSessionBreaks {
public:
    // Adds the break (under sKey when not empty) and returns it; none, and
    // nothing added, when the break is none or the key is taken.
    SessionBreakPtr Add(const SessionBreakPtr& cNewSessionBreak, const QString& sKey = QString());
    // By 1-based position or key; none when there is no such item.
    SessionBreakPtr Item(int position) const { return items_.Item(position); }
    SessionBreakPtr Item(const QString& key) const { return items_.Item(key); }
    SessionBreakPtr Item(const Value& vntIndexKey) const;
    qint32 Count() const { return items_.Count(); }
    bool Remove(int position) { return items_.Remove(position); }
    bool Remove(const QString& key);

    // False when two different breaks of the same DefaultID overlap (one starts
    // before the other ends and ends after it starts, times compared as text;
    // touching breaks do not overlap).
    bool ValidateBreaks() const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    Collection<clsSessionBreak> items_;
};

using SessionBreaksPtr = std::shared_ptr<clsSessionBreaks>;

} // namespace osp
