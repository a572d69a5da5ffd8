#include "facade/module_state.h"

namespace osp {
namespace {

OSPModule* g_currentModule = nullptr;
bool g_processingInProgress = false;

QString& officeType()
{
    static QString value;
    return value;
}

} // namespace

OSPModule* CurrentModule() { return g_currentModule; }
void setCurrentModule(OSPModule* module) { g_currentModule = module; }

bool ProcessingInProgress() { return g_processingInProgress; }
void setProcessingInProgress(bool busy) { g_processingInProgress = busy; }

QString OfficeType() { return officeType(); }
void setOfficeType(const QString& value) { officeType() = value; }

} // namespace osp
