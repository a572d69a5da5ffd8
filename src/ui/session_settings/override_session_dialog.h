#pragma once

#include "ui/person_working_pattern/override_session_editor.h"

namespace osp::ui {

// The employee work days screen's override sessions, edited in the session
// settings window on its override-session page.
class SessionSettingsOverrideEditor : public OverrideSessionEditor {
public:
    void editOverrideSessions(const OverrideSessionRequest& request, QWidget* parent) override;
};

} // namespace osp::ui
