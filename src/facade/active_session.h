#pragma once

#include "host/session.h"

namespace osp {

class ClsServerExe;

// The session of the module logged on last, or of the operation in progress.
// Nothing below the module reads it: the calendar, plans and engine are handed
// their session. It is kept for the module's own fallback (a module that never
// logged on works in the active session, as hosts that attach a session
// expect) and for the busy state a screen checks before it starts work.
Session* ActiveSession();
void setActiveSession(Session* session);

// The active session's data server; none without a session.
ClsServerExe* ActiveServer();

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

} // namespace osp
