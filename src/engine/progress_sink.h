#pragma once

#include <QString>

namespace osp {
class HostGateway;
}

namespace osp {

// Where long work reports how far it got: a panel of the component's own, or
// (when none is given) the host through the Progress event.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // percent 0..100; -1 with an empty caption when the work is over.
    virtual void ShowProgress(int percent, const QString& caption) = 0;
};

// Swallows progress: for the per-employee steps of a run that reports its own.
class SilentProgress : public ProgressSink {
public:
    void ShowProgress(int, const QString&) override {}
};

// Reports to the given sink, or to the host's Progress event without one.
void reportProgress(HostGateway& host, ProgressSink* sink, int percent, const QString& caption);

} // namespace osp
