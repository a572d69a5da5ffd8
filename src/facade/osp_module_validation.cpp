/*
 * Runs the engine's absence validation under runGuarded. The engine advances stage as it works, so
 * a throw is turned into failure text built from the thrown text and the stage reached.
 */
#include "facade/guarded.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"

#include "engine/absence_validation.h"

namespace osp {

QString OSPModule::ValidateAbsence(const RecordsetPtr& rstFrmOSPAbsence)
{
    const ActiveSessionScope active(session_.get());
    int stage = 0;
    return runGuarded([&] { return osp::ValidateAbsence(engineSession(), rstFrmOSPAbsence, &stage); },
                      [&stage](const std::optional<QString>& what) { return validationFailureText(validationThrow(what), stage); });
}

} // namespace osp
