#include "bench_session.h"

#include "raw_limit.h"

#include "data/cls_server_exe.h"
#include "reference_host/host_schema.h"

namespace osp::bench {

BenchSession::BenchSession() = default;

BenchSession::~BenchSession()
{
    host_.reset();
    module_.reset();
}

bool BenchSession::open(const BenchDatabase& database, OADate today, QString* why)
{
    refhost::registerHostSchema();
    registerRawTable();
    module_ = std::make_unique<OSPModule>();
    host_ = std::make_unique<refhost::ReferenceHost>(*module_);
    host_->setToday(today);
    QString source = database.dataSource(), name = database.databaseName(), login = QStringLiteral("bench");
    QString user = database.user(), password = database.password(), office;
    if (!module_->Initialise(source, name, login, user, password, office)) {
        *why = QStringLiteral("could not log onto %1").arg(database.description());
        return false;
    }
    host_->clearEvents();
    return true;
}

ClsServerExe& BenchSession::server() { return *DataServer(); }

} // namespace osp::bench
