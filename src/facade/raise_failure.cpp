#include "facade/raise_failure.h"

#include "facade/osp_module.h"

namespace osp {

void RaiseFailureText(HostGateway& host, const QString& description)
{
    auto* module = dynamic_cast<OSPModule*>(&host);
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
