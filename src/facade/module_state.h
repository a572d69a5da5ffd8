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
// ignores its own record movements meanwhile. The flag is the sum of holds: each
// worker takes one and gives it back, so a worker that ends out of order (a
// window closed in the middle of its work) cannot leave the flag set for the
// others nor clear it under them.
bool ProcessingInProgress();
// A plain switch beside the holds, for code that marks the whole component
// busy or idle by hand (tests, a host resetting after a failure).
void setProcessingInProgress(bool busy);
void acquireProcessingHold();
// Gives back one hold; more releases than holds are ignored.
void releaseProcessingHold();
// Counts the times processing began. The host's data cannot change while the
// component works on the host's thread, so a host may keep its answers for as
// long as this stays the same and ProcessingInProgress is true.
quint64 ProcessingGeneration();

// Holds ProcessingInProgress for a scope.
class ProcessingScope {
public:
    ProcessingScope() { acquireProcessingHold(); }
    ~ProcessingScope() { releaseProcessingHold(); }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;
};

// The office type given to Initialise ("LOTUS" makes the summary export to Lotus).
QString OfficeType();
void setOfficeType(const QString& officeType);

} // namespace osp
