#include "facade/module_state.h"

namespace osp {
namespace {

OSPModule* g_currentModule = nullptr;
quint64 g_processingGeneration = 0;
bool g_processingSwitch = false;
int g_processingHolds = 0;

QString& officeType()
{
    static QString value;
    return value;
}

} // namespace

OSPModule* CurrentModule() { return g_currentModule; }
void setCurrentModule(OSPModule* module) { g_currentModule = module; }

bool ProcessingInProgress() { return g_processingSwitch || g_processingHolds > 0; }

namespace {
void noteBusy(bool wasBusy)
{
    if (!wasBusy && ProcessingInProgress())
        ++g_processingGeneration;
}
} // namespace

void setProcessingInProgress(bool busy)
{
    const bool wasBusy = ProcessingInProgress();
    g_processingSwitch = busy;
    noteBusy(wasBusy);
}

void acquireProcessingHold()
{
    const bool wasBusy = ProcessingInProgress();
    ++g_processingHolds;
    noteBusy(wasBusy);
}

void releaseProcessingHold()
{
    if (g_processingHolds > 0)
        --g_processingHolds;
}

quint64 ProcessingGeneration() { return g_processingGeneration; }

QString OfficeType() { return officeType(); }
void setOfficeType(const QString& value) { officeType() = value; }

} // namespace osp
