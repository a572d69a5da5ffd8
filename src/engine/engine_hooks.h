#pragma once

namespace osp {

// Lets the parts that run before the engine (plan assignment) call into it.
void registerEngineHooks();

} // namespace osp
