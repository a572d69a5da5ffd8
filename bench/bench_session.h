#pragma once

#include "bench_database.h"

#include "facade/osp_module.h"
#include "reference_host/reference_host.h"

#include <memory>

namespace osp {
class ClsServerExe;
}

namespace osp::bench {

// The component logged on to a benchmark database with the reference host
// answering its events, as a host product would run it.
class BenchSession {
public:
    BenchSession();
    ~BenchSession();
    bool open(const BenchDatabase& database, OADate today, QString* why);
    OSPModule& module() { return *module_; }
    refhost::ReferenceHost& host() { return *host_; }
    ClsServerExe& server();

private:
    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<refhost::ReferenceHost> host_;
};

} // namespace osp::bench
