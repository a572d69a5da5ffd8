#pragma once

#include "facade/active_session.h"

#include <QString>
#include <QtGlobal>

namespace osp {

class ClsServerExe;
class OSPModule;
class Session;

// State the screens and programs above the module reach it by. Everything runs
// on the host's user-interface thread, so none of it is locked.

// The instance that last completed Initialise; none before that.
OSPModule* CurrentModule();
void setCurrentModule(OSPModule* module);

// The session a screen hands to the engine: its module's (OSPModule::engineSession),
// or, for a screen given no module, the active one.
Session& SessionOf(OSPModule* module);
// A session that never logged on: every read and write fails "not logged on".
Session& UnconnectedSession();

// The data server of the active session (the module's at work, else the last
// logged on); none before a log-on.
ClsServerExe* DataServer();

// True while the engine or the time line is working in the active session; the
// absence entry screen ignores its own record movements meanwhile. The flag is
// the sum of holds (ProcessingState).
bool ProcessingInProgress();
// A plain switch beside the holds, for code that marks the whole component
// busy or idle by hand (tests, a host resetting after a failure).
void setProcessingInProgress(bool busy);
void acquireProcessingHold();
// Gives back one hold; more releases than holds are ignored.
void releaseProcessingHold();
// Counts the times processing began (ProcessingState::generation).
quint64 ProcessingGeneration();

// The office type given to Initialise ("LOTUS" makes the summary export to Lotus).
QString OfficeType();
void setOfficeType(const QString& officeType);

} // namespace osp
