#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

class OSPModule;

// Module-wide state shared by every part of the component. Everything runs on
// the host's user-interface thread, so none of it is locked.

// The instance that last completed Initialise; none before that.
OSPModule* CurrentModule();
void setCurrentModule(OSPModule* module);

// True while the engine or the time line is working; the absence entry screen
// ignores its own record movements meanwhile.
bool ProcessingInProgress();
void setProcessingInProgress(bool busy);
// Counts the times processing began. The host's data cannot change while the
// component works on the host's thread, so a host may keep its answers for as
// long as this stays the same and ProcessingInProgress is true.
quint64 ProcessingGeneration();

// Sets ProcessingInProgress for a scope and restores the previous value.
class ProcessingScope {
public:
    ProcessingScope() : previous_(ProcessingInProgress()) { setProcessingInProgress(true); }
    ~ProcessingScope() { setProcessingInProgress(previous_); }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    bool previous_;
};

// The office type given to Initialise ("LOTUS" makes the summary export to Lotus).
QString OfficeType();
void setOfficeType(const QString& officeType);

} // namespace osp
