#include "facade/module_state.h"

namespace osp {
namespace {

OSPModule* g_currentModule = nullptr;
quint64 g_processingGeneration = 0;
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
void setProcessingInProgress(bool busy)
{
    if (busy && !g_processingInProgress)
        ++g_processingGeneration;
    g_processingInProgress = busy;
}
quint64 ProcessingGeneration() { return g_processingGeneration; }

QString OfficeType() { return officeType(); }
void setOfficeType(const QString& value) { officeType() = value; }

} // namespace osp
