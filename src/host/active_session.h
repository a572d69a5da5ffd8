#pragma once

#include "data/fetch_helpers.h"
#include "host/session.h"

#include <QList>
#include <QString>

namespace osp {

class ClsServerExe;

// The session the work in progress belongs to. OSPModule makes its session the
// active one for the length of each of its operations (ActiveSessionScope), so
// two modules logged on to two databases in one process each work on their
// own. Outside any operation the session of the last log-on stays active.
// The calculation layers still find the session here rather than being handed
// it; passing it explicitly is the next step.
Session* ActiveSession();
void setActiveSession(Session* session);

// The active session's data server; none without a session.
ClsServerExe* ActiveServer();
// The active session's host; a host that knows nothing without a session.
HostGateway& ActiveHost();

// Makes a session active for a scope and restores the previous one after it.
// A scope without a session (none given) leaves the active one as it is.
class ActiveSessionScope {
public:
    explicit ActiveSessionScope(Session* session);
    ~ActiveSessionScope();
    ActiveSessionScope(const ActiveSessionScope&) = delete;
    ActiveSessionScope& operator=(const ActiveSessionScope&) = delete;

private:
    Session* previous_;
    bool changed_;
};

// Holds the active session busy for a scope (nothing without a session).
class ProcessingScope {
public:
    ProcessingScope();
    ~ProcessingScope();
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    ProcessingState* state_;
};
// The active session's processing state, or the one kept for when no session is active.
ProcessingState& ActiveProcessing();

// The fetch helpers through the active session's server (false without one).
bool FetchRecordset(RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});
bool FetchRecordsetForAdd(RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});
QString GetOSPSetting(const QString& Param);
bool SaveOSPSetting(const QString& Param, const QString& Value);

} // namespace osp
