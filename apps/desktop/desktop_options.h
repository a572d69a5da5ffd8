#pragma once

#include "reference_host/scenario/scenario_runner.h"
#include "util/oadate.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace osp::desktop {

struct DesktopOptions {
    bool help = false;
    bool useDemo = true;                 // no database named: the demo database
    refhost::scenario::DatabaseTarget target;
    std::optional<OADate> today;
    QString screenshotsDir;              // --screenshots DIR
};

// The command line (without the program name); false with why on a bad one.
bool parseDesktopOptions(const QStringList& arguments, DesktopOptions* options, QString* why);
QString desktopUsage();

} // namespace osp::desktop
