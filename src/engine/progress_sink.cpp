/*
 * Sends progress to the given sink, or to the host's Progress event when no sink is given.
 */
#include "engine/progress_sink.h"

#include "host/host_gateway.h"

namespace osp {

void reportProgress(HostGateway& host, ProgressSink* sink, int percent, const QString& caption)
{
    if (sink) {
        sink->ShowProgress(percent, caption);
        return;
    }
    host.RaiseProgress(percent, caption);
}

} // namespace osp
