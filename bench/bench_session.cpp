/*
 * Runs the component against a benchmark database with the reference host answering it, and counts
 * how much of the database work the host does. Each host-answered signal gets two direct
 * connections. One is made before the host exists; it notes the connection's statement count and
 * counts the question. The other is made after the host; it adds the statements run since that
 * note, with questionStart_ carrying the count between the two. open must succeed before server(),
 * which dereferences DataServer().
 */
#include "bench_session.h"
#include "facade/module_state.h"

#include "raw_limit.h"

#include "data/cls_server_exe.h"
#include "reference_host/host_schema.h"

namespace osp::bench {

BenchSession::BenchSession() = default;

BenchSession::~BenchSession()
{
    // The host was built on *module_, so it goes first; the meter context goes last, taking its
    // connections with it.
    host_.reset();
    module_.reset();
    meterContext_.reset();
}

bool BenchSession::open(const BenchDatabase& database, OADate today, QString* why)
{
    refhost::registerHostSchema();
    registerRawTable();
    module_ = std::make_unique<OSPModule>();
    meterContext_ = std::make_unique<QObject>();
    // Slots run in the order connected: the meter's start before the host's
    // answer, its end after it.
    meterHost();
    host_ = std::make_unique<refhost::ReferenceHost>(*module_);
    meterDone();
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

template <typename Signal>
void BenchSession::meter(Signal signal)
{
    // Direct, so the slot runs inside the emit, before the host's slot; a question counts even
    // when no server is there to read.
    QObject::connect(module_.get(), signal, meterContext_.get(), [this] {
        if (ClsServerExe* server = DataServer())
            questionStart_ = server->statementCount();
        ++hostQuestions_;
    }, Qt::DirectConnection);
}

// Every question the host answers from its tables.
void BenchSession::meterHost()
{
    meter(&OSPModule::RequestExternalData);
    meter(&OSPModule::RequestHourlyRate);
    meter(&OSPModule::RequestEmpWorkingPattern);
    meter(&OSPModule::RequestJobDatesSQL);
    meter(&OSPModule::RequestLookupValues);
    meter(&OSPModule::RequestLocation);
    meter(&OSPModule::RequestListOfPeople);
    meter(&OSPModule::IsWorkingPatternUsed);
    meter(&OSPModule::RequestPeopleRecordset);
    meter(&OSPModule::RequestPersonWorkDaysRecordset);
    meter(&OSPModule::RequestPersonPubHolRecordset);
}

void BenchSession::meterDone()
{
    const auto done = [this] {
        ClsServerExe* server = DataServer();
        // A negative start means no start was noted, and the start is cleared after each answer,
        // so an end without a matching start adds nothing.
        if (server && questionStart_ >= 0)
            hostStatements_ += server->statementCount() - questionStart_;
        questionStart_ = -1;
    };
    const auto after = [&](auto signal) {
        QObject::connect(module_.get(), signal, meterContext_.get(), done, Qt::DirectConnection);
    };
    after(&OSPModule::RequestExternalData);
    after(&OSPModule::RequestHourlyRate);
    after(&OSPModule::RequestEmpWorkingPattern);
    after(&OSPModule::RequestJobDatesSQL);
    after(&OSPModule::RequestLookupValues);
    after(&OSPModule::RequestLocation);
    after(&OSPModule::RequestListOfPeople);
    after(&OSPModule::IsWorkingPatternUsed);
    after(&OSPModule::RequestPeopleRecordset);
    after(&OSPModule::RequestPersonWorkDaysRecordset);
    after(&OSPModule::RequestPersonPubHolRecordset);
}

} // namespace osp::bench
