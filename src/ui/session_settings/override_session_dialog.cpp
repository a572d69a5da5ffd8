/*
 * Turns a work days screen's override-session request into a session settings request and runs the
 * session settings window modally on it.
 */
#include "ui/session_settings/override_session_dialog.h"

#include "ui/session_settings/session_settings_window.h"

namespace osp::ui {

void SessionSettingsOverrideEditor::editOverrideSessions(const OverrideSessionRequest& request, QWidget* parent)
{
    SessionSettingsRequest settings = SessionSettingsRequest::overrideSession(
        request.masterId, request.employeeName, request.date, request.patternId, request.sessionStartTime);
    // Editing without a clicked session opens on the date's last one.
    if (request.editMode == 1 && request.sessionStartTime.isEmpty())
        settings.mode = 1;
    settings.module = request.module;
    SessionSettingsWindow dialog(settings, parent);
    // Blocks until the dialog closes; the window lives on the stack and is destroyed on return.
    dialog.exec();
}

} // namespace osp::ui
