#pragma once

#include "cli_args.h"
#include "facade/osp_module.h"
#include "reference_host/reference_host.h"
#include "reference_host/scenario/scenario_runner.h"

#include <memory>
#include <optional>

namespace osp::cli {

// The options every database command takes.
QStringList databaseOptions(); // db, server, database, user, today

// The database the options name: --db PATH (an SQLite file), or --server
// HOST[:PORT] --database NAME --user USER with the password from the
// environment variable OSP_DB_PASSWORD (never from the command line).
// mustExist refuses an SQLite path that is not there yet.
bool databaseTarget(const Args& args, bool mustExist, refhost::scenario::DatabaseTarget* target, QString* why);

class Session;
// Checks the database options and --today, then opens the session on an
// existing database; false with why.
bool openSession(const Args& args, Session* session, QString* why);

// A logged-on module with the reference host answering its events.
class Session {
public:
    // False with why when the log-on fails; --today moves the host's today.
    bool open(const refhost::scenario::DatabaseTarget& target, std::optional<OADate> today, QString* why);
    OSPModule& module() { return *module_; }
    // The module's own data server: what a command reads besides the module's operations.
    ClsServerExe& server();
    refhost::ReferenceHost& host() { return *host_; }
    // The first Error event raised since the last call, as one line (its text,
    // then its cause); "" when none.
    QString takeError();
    // The same event as the host saw it (name empty when there was none).
    refhost::HostEvent takeErrorEvent();

private:
    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<refhost::ReferenceHost> host_;
    int seenEvents_ = 0;
};

} // namespace osp::cli
