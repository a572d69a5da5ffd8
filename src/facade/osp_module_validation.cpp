#include "facade/module_state.h"
#include "facade/osp_module.h"

#include "engine/absence_validation.h"

namespace osp {

QString OSPModule::ValidateAbsence(const RecordsetPtr& rstFrmOSPAbsence)
{
    const ActiveSessionScope active(session_.get());
    // The engine's checks raise their questions on CurrentModule, like every
    // other part of the component.
    return osp::ValidateAbsence(rstFrmOSPAbsence);
}

} // namespace osp
