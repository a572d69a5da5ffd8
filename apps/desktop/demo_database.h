#pragma once

#include <QString>

namespace osp::desktop {

// The SQLite file a newcomer's first start creates: in the user's data folder
// (XDG_DATA_HOME and the like), "demo.sqlite".
QString demoDatabasePath();

enum class DemoOutcome { Created, Reused, Failed };

// Reuses the file when it is there; otherwise writes the example scenarios into
// a new one — their plans, patterns, employees and absences, a few colleagues
// beside them and the units they belong to — so that the desktop opens on
// employees with absences. A failed first start leaves no half-written file.
DemoOutcome ensureDemoDatabase(const QString& path, QString* why);

} // namespace osp::desktop
