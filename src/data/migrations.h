#pragma once

namespace osp {

class ClsServerExe;

// Brings every registered schema component up to its latest version, one
// transaction per version step.
bool runMigrations(ClsServerExe& server);

} // namespace osp
