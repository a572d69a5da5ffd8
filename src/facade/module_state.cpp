/*
 * Holds the module-wide state the header exposes: a plain pointer to the current module and the
 * office type are kept here, while the data server and processing calls forward to the active
 * session's objects.
 */
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"

namespace osp {
namespace {

OSPModule* g_currentModule = nullptr;

QString& officeType()
{
    static QString value;
    return value;
}

} // namespace

OSPModule* CurrentModule() { return g_currentModule; }
void setCurrentModule(OSPModule* module) { g_currentModule = module; }

ClsServerExe* DataServer() { return ActiveServer(); }

Session& UnconnectedSession()
{
    // Built once on first use, so every caller gets the same never-logged-on session.
    static Session unconnected(std::make_unique<ClsServerExe>());
    return unconnected;
}

// A given module wins, then the active session, then the unconnected one.
Session& SessionOf(OSPModule* module)
{
    if (module)
        return module->engineSession();
    if (Session* active = ActiveSession())
        return *active;
    return UnconnectedSession();
}

bool ProcessingInProgress() { return ActiveProcessing().inProgress(); }
void setProcessingInProgress(bool busy) { ActiveProcessing().setInProgress(busy); }
void acquireProcessingHold() { ActiveProcessing().acquire(); }
void releaseProcessingHold() { ActiveProcessing().release(); }
quint64 ProcessingGeneration() { return ActiveProcessing().generation(); }

QString OfficeType() { return officeType(); }
void setOfficeType(const QString& value) { officeType() = value; }

} // namespace osp
