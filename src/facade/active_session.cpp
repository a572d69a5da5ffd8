/*
 * Keeps a process-wide pointer to the active session. Scope objects set it and restore the
 * previous one, or hold its processing state busy, with a static state used when no session is
 * active.
 */
#include "facade/active_session.h"

#include "data/cls_server_exe.h"

namespace osp {
namespace {

Session* g_active = nullptr;

ProcessingState& idleProcessing()
{
    // Stands in whenever no session is active.
    static ProcessingState state;
    return state;
}

} // namespace

Session* ActiveSession() { return g_active; }
void setActiveSession(Session* session) { g_active = session; }

ClsServerExe* ActiveServer() { return g_active ? &g_active->server() : nullptr; }

// With a null session, changed_ is false, so neither the constructor nor the destructor touches
// the pointer.
ActiveSessionScope::ActiveSessionScope(Session* session) : previous_(g_active), changed_(session != nullptr)
{
    if (changed_)
        g_active = session;
}

ActiveSessionScope::~ActiveSessionScope()
{
    if (changed_)
        g_active = previous_;
}

ProcessingState& ActiveProcessing() { return g_active ? g_active->processing() : idleProcessing(); }

// The state is picked once here, so release goes to the same state even if the active session
// changes during the scope.
ProcessingScope::ProcessingScope() : state_(&ActiveProcessing()) { state_->acquire(); }
ProcessingScope::~ProcessingScope() { state_->release(); }

} // namespace osp
