#pragma once

#include "host/host_gateway.h"
#include "host/processing_state.h"
#include "util/oadate.h"

#include <QString>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace osp {

class ClsServerExe;

// Everything one log-on works with: its data server, the host's answers
// (through the gateway), the caches read from that database and whether work
// is in progress. OSPModule owns one per log-on; the layers below it are
// handed the session (or the part they use) and never look for one.
// Two sessions on two databases work side by side in one process.
class Session {
public:
    // The session owns the server. Without a host it answers as a host that
    // knows nothing (NoHost).
    explicit Session(std::unique_ptr<ClsServerExe> server, HostGateway* host = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ClsServerExe& server() const { return *server_; }
    HostGateway& host() const { return host_ ? *host_ : noHost_; }
    // The host answering from now on (none: NoHost). The host must outlive the
    // session or take itself away first.
    void setHost(HostGateway* host) { host_ = host; }
    bool hasHost(const HostGateway* host) const { return host_ == host; }

    // Today as the host sees it.
    OADate today() const;
    ProcessingState& processing() { return processing_; }

    // The session's cache of that type, made on first use. The layer that
    // keeps a cache defines its type; the session only holds it, so a new
    // log-on (a new session) starts every cache afresh.
    template <class T>
    T& cache()
    {
        std::shared_ptr<void>& slot = caches_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // Forgets every cache.
    void dropCaches() { caches_.clear(); }

private:
    std::unique_ptr<ClsServerExe> server_;
    HostGateway* host_ = nullptr;
    mutable NoHost noHost_;
    ProcessingState processing_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> caches_;
};

using SessionPtr = std::shared_ptr<Session>;

} // namespace osp
