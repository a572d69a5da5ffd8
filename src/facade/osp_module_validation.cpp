#include "facade/module_state.h"
#include "facade/osp_module.h"

#include "engine/absence_validation.h"

namespace osp {

QString OSPModule::ValidateAbsence(const RecordsetPtr& rstFrmOSPAbsence)
{
    const ActiveSessionScope active(session_.get());
    return osp::ValidateAbsence(engineSession(), rstFrmOSPAbsence);
}

} // namespace osp
