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

    // The host's share of the work: questions the component raised to it, and
    // the statements the host ran on the shared connection to answer them (both
    // counted since the log-on; the component's own statements are the rest).
    qint64 hostQuestions() const { return hostQuestions_; }
    qint64 hostStatements() const { return hostStatements_; }

private:
    void meterHost();
    template <typename Signal>
    void meter(Signal signal);
    void meterDone();

    qint64 hostQuestions_ = 0;
    qint64 hostStatements_ = 0;
    qint64 questionStart_ = -1;
    std::unique_ptr<QObject> meterContext_;

    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<refhost::ReferenceHost> host_;
};

} // namespace osp::bench
