#include "engine/progress_sink.h"

#include "facade/module_state.h"
#include "facade/osp_module.h"

namespace osp {

void reportProgress(ProgressSink* sink, int percent, const QString& caption)
{
    if (sink) {
        sink->ShowProgress(percent, caption);
        return;
    }
    if (OSPModule* module = CurrentModule())
        module->RaiseProgress(percent, caption);
}

} // namespace osp
