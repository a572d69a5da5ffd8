#include "engine/progress_sink.h"

#include "host/active_session.h"

namespace osp {

void reportProgress(ProgressSink* sink, int percent, const QString& caption)
{
    if (sink) {
        sink->ShowProgress(percent, caption);
        return;
    }
    ActiveHost().RaiseProgress(percent, caption);
}

} // namespace osp
