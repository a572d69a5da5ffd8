#pragma once

#include "util/oadate.h"

#include <QString>
#include <memory>

class QWidget;

namespace osp {
class OSPModule;
}

namespace osp::ui {

// What the employee work days screen asks the session settings window to do:
// add (editMode 0) or edit (editMode 1) the employee's override sessions on one
// date, shown modally.
struct OverrideSessionRequest {
    qint32 patternId = 0;      // the pattern of the date (its day window and split)
    qint32 masterId = 0;
    QString employeeName;      // the list's name column, every "," written ", "
    OADate date;
    int editMode = 0;          // 0 add, 1 edit
    QString sessionStartTime;  // the clicked session's start ("HH:MM"), "" when none was clicked
    OSPModule* module = nullptr; // the module the screen is shown for: whose database the editor writes
};

// The seam to the session settings window. The screen calls it and reloads the
// employee afterwards; what the editor writes goes through override_sessions.h,
// so the engine sees it at once.
class OverrideSessionEditor {
public:
    virtual ~OverrideSessionEditor() = default;
    // Shows the editor modally over parent; returns when it is closed.
    virtual void editOverrideSessions(const OverrideSessionRequest& request, QWidget* parent) = 0;
};

// The editor used until one is installed: it shows nothing and changes nothing.
class NoOverrideSessionEditor : public OverrideSessionEditor {
public:
    void editOverrideSessions(const OverrideSessionRequest&, QWidget*) override {}
};

} // namespace osp::ui
