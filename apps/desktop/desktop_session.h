#pragma once

#include "demo_database.h"
#include "desktop_options.h"
#include "facade/osp_module.h"
#include "reference_host/reference_host.h"

#include <memory>

namespace osp::desktop {

// The desktop's module, logged on, with the reference host answering its
// questions from the host tables (the desktop adds its own windows on top).
class DesktopSession {
public:
    // Opens the database the options name, or the demo database (made on the
    // first start); false with why.
    bool open(const DesktopOptions& options, QString* why);

    OSPModule& module() { return *module_; }
    refhost::ReferenceHost& host() { return *host_; }
    // What the window title shows: the file's name or database@server.
    QString databaseLabel() const { return label_; }
    // For the demo database: whether this start made it.
    DemoOutcome demoOutcome() const { return demo_; }
    // The date the host answers as today.
    OADate today() const;

private:
    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<refhost::ReferenceHost> host_;
    QString label_;
    DemoOutcome demo_ = DemoOutcome::Reused;
};

} // namespace osp::desktop
