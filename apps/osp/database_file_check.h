#pragma once

#include <QString>

namespace osp::cli {

// True when the file is an SQLite database that already holds this component's
// schema; false with why otherwise. Commands that work on an existing database
// check this first: logging on creates or upgrades the schema, which must not
// happen to a stranger's file named by mistake. The file is only read.
bool isComponentDatabaseFile(const QString& path, QString* why);

} // namespace osp::cli
