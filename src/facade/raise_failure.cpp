#include "facade/raise_failure.h"

#include "facade/module_state.h"
#include "facade/osp_module.h"

namespace osp {

void RaiseFailureText(const QString& description)
{
    OSPModule* module = CurrentModule();
    if (!module)
        return;
    auto error = std::make_shared<clsOSPError>();
    error->setNumber(UnspecifiedError);
    error->setLevel(ErrNonFatal);
    error->setDescription(description);
    try {
        Q_EMIT module->Error(error);
    } catch (...) {
        // The host's handler failing does not change what the operation did.
    }
}

} // namespace osp
