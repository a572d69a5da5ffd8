/*
 * Answers an OSPModule's events from the host's own tables. The constructor connects three groups
 * of handlers to the module: questions, screens and notifications. Per-employee questions go
 * through history, which loads an employee's facts and keeps them in a small map only while the
 * module is processing, for the rest of that run. Other questions call the host_people readers on
 * the module's own server. Screen and notification events only record what was asked, chosen or
 * reported, for the caller to read back through the accessors.
 */
#include "reference_host/reference_host.h"

#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "host/session.h"
#include "reference_host/host_facts.h"
#include "reference_host/host_people.h"

namespace osp::refhost {
namespace {

// Direct connections run each handler in the emitting thread before the emit returns, which the
// handlers need because they answer by writing into the event's reference arguments.
constexpr auto kDirect = Qt::DirectConnection;

// The data server of the module this host answers for (one that never logged
// on when the module has none), not of whichever module logged on last.
ClsServerExe* serverOf(const OSPModule& module) { return &module.engineSession().server(); }

} // namespace

ReferenceHost::ReferenceHost(OSPModule& module) : module_(module)
{
    connectQuestions(module);
    connectScreens(module);
    connectNotifications(module);
}

std::shared_ptr<const EmployeeHistory> ReferenceHost::history(qint32 masterId)
{
    ClsServerExe* server = serverOf(module_);
    if (!server)
        return nullptr;
    // Outside a processing run nothing is cached: the map is emptied and each question reads the
    // tables afresh.
    if (!module_.engineSession().processing().inProgress()) {
        histories_.clear();
        return loadEmployeeHistory(*server, masterId);
    }
    // A new processing generation discards the previous run's entries, so facts loaded in one run
    // never answer the next.
    if (historiesGeneration_ != ProcessingGeneration()) {
        histories_.clear();
        historiesGeneration_ = ProcessingGeneration();
    }
    const auto known = histories_.find(masterId);
    if (known != histories_.end())
        return known->second;
    // At 16 entries the whole map is emptied rather than one entry evicted, so it never holds more
    // than 16 employees.
    if (histories_.size() >= 16) // bulk runs move from employee to employee
        histories_.clear();
    std::shared_ptr<const EmployeeHistory> loaded = loadEmployeeHistory(*server, masterId);
    // A null result is stored too, so an unknown employee is not read again within the same run.
    histories_.emplace(masterId, loaded);
    return loaded;
}

// Events whose answer the component relies on: every one reads the host's tables
// through the module's own connection, at the date asked.
void ReferenceHost::connectQuestions(OSPModule& module)
{
    connect(&module, &OSPModule::RequestExternalData, this, [this](std::shared_ptr<clsEmployeeExternalData> data) {
        if (!data)
            return;
        if (const std::shared_ptr<const EmployeeHistory> facts = history(data->Master_Id())) {
            fillEmployeeData(*facts, *data);
            return;
        }
        // An unknown employee gets an error on the data object rather than an empty answer,
        // numbered CouldNotObtainPERSONALInfo and naming the id in its description.
        auto error = std::make_shared<clsOSPError>();
        error->setNumber(CouldNotObtainPERSONALInfo);
        error->setDescription(QStringLiteral("No personal details are held for employee %1.").arg(data->Master_Id()));
        data->setError(error);
    }, kDirect);

    connect(&module, &OSPModule::RequestPointInTime, this, [this](std::shared_ptr<PointInTime>& point) {
        if (!today_)
            return; // the module already set it to today
        // The caller's pointer may be empty; a fresh PointInTime is made so that the set date
        // still reaches the caller through the reference.
        if (!point)
            point = std::make_shared<PointInTime>();
        OADate date = *today_;
        qint16 flag = 0;
        point->SetPoint(date, flag);
    }, kDirect);

    connect(&module, &OSPModule::RequestHourlyRate, this,
            [this](Currency& rate, std::shared_ptr<PointInTime> point, qint32 masterId) {
        // Without a point or a known employee, the rate the caller passed in stays as it was.
        if (!point)
            return;
        if (const std::shared_ptr<const EmployeeHistory> facts = history(masterId))
            rate = hourlyRateAt(*facts, point->PointDate());
    }, kDirect);

    connect(&module, &OSPModule::RequestEmpWorkingPattern, this, [this](OADate atDate, qint32 masterId, QString& pattern) {
        const std::shared_ptr<const EmployeeHistory> facts = history(masterId);
        // An unknown employee gets an empty pattern name.
        pattern = facts ? workingPatternAt(*facts, atDate) : QString();
    }, kDirect);

    connect(&module, &OSPModule::RequestJobDatesSQL, this,
            [](qint32 masterId, OADate start, OADate end, QString& sql) { sql = jobDatesSql(masterId, start, end); },
            kDirect);

    connect(&module, &OSPModule::RequestLookupValues, this, [this](std::shared_ptr<clsLookUpValues> values) {
        if (ClsServerExe* server = serverOf(module_); server && values)
            fillLookupValues(*server, *values);
    }, kDirect);

    connect(&module, &OSPModule::RequestDataSource, this, [](QString&) {
        // Never raised by the component; nothing to answer.
    }, kDirect);

    connect(&module, &OSPModule::RequestLocation, this, [this](std::shared_ptr<clsLocation> location) {
        ClsServerExe* server = serverOf(module_);
        if (!server || !location)
            return;
        // A set unit wins; otherwise the top unit is used, and when there are no units at all (id
        // 0) the location is left unfilled.
        const qint32 id = locationId_ > 0 ? locationId_ : topLocationId(*server);
        if (id > 0)
            fillLocation(*server, id, *location);
    }, kDirect);

    connect(&module, &OSPModule::RequestListOfPeople, this, [this](std::shared_ptr<clsListOfPeople> list) {
        if (ClsServerExe* server = serverOf(module_); server && list)
            fillListOfPeople(*server, *list);
    }, kDirect);

    // The statement goes back through setAbsenceSummarySQL, not through the argument.
    connect(&module, &OSPModule::RequestAbsenceSummarySQL, this,
            [this](QString& unitIds) { module_.setAbsenceSummarySQL(absenceSummarySql(unitIds)); }, kDirect);

    connect(&module, &OSPModule::IsWorkingPatternUsed, this, [this](QString patternName, bool& used) {
        if (ClsServerExe* server = serverOf(module_))
            used = isWorkingPatternUsed(*server, patternName);
    }, kDirect);

    // rows is replaced only when a record set comes back, so when the date does not read as a date
    // the caller keeps what it passed in; the two handlers below do the same.
    connect(&module, &OSPModule::RequestPeopleRecordset, this, [this](RecordsetPtr& rows, QString queryDate) {
        if (ClsServerExe* server = serverOf(module_))
            if (RecordsetPtr answer = peopleRecordset(*server, queryDate))
                rows = answer;
    }, kDirect);

    connect(&module, &OSPModule::RequestPersonWorkDaysRecordset, this,
            [this](RecordsetPtr& rows, qint32 masterId, QString queryDate) {
        if (ClsServerExe* server = serverOf(module_))
            if (RecordsetPtr answer = personWorkDaysRecordset(*server, masterId, queryDate))
                rows = answer;
    }, kDirect);

    connect(&module, &OSPModule::RequestPersonPubHolRecordset, this,
            [this](RecordsetPtr& rows, qint32 masterId, QString queryDate) {
        if (ClsServerExe* server = serverOf(module_))
            if (RecordsetPtr answer = personPubHolRecordset(*server, masterId, queryDate))
                rows = answer;
    }, kDirect);
}

// The host's own screens: a command-line host has none, so it answers as a user
// who chose nothing and remembers what it was asked to show.
void ReferenceHost::connectScreens(OSPModule& module)
{
    connect(&module, &OSPModule::ShowChooseEmployee, this, [this](qint32& masterId) { masterId = chosenEmployee_; },
            kDirect);
    // Every request is appended, so an employee shown twice appears twice.
    connect(&module, &OSPModule::ShowChooseForm, this, [this](qint32 masterId) { formsShown_.append(masterId); },
            kDirect);
    connect(&module, &OSPModule::ShowGridView, this, [this](RecordsetPtr rows, QString caption) {
        lastGrid_ = std::move(rows);
        lastGridCaption_ = caption;
    }, kDirect);
    connect(&module, &OSPModule::EditLookupValues, this, [](std::shared_ptr<clsLookUpValues>) {
        // Lookup lists are edited in the host's tables directly (HOST_LOOKUP).
    }, kDirect);
}

void ReferenceHost::connectNotifications(OSPModule& module)
{
    // Errors are copied into events_ field by field, so the record outlives the error object; a
    // null error is dropped.
    connect(&module, &OSPModule::Error, this, [this](std::shared_ptr<clsOSPError> error) {
        if (error)
            events_.append({QStringLiteral("Error"), error->Number(), error->Level(), error->Description(), error->Cause()});
    }, kDirect);
    connect(&module, &OSPModule::Progress, this, [this](qint32 percent, QString caption) {
        // A Progress event keeps its percentage in number, with level 0 and an empty cause, then
        // reaches the listener if one is set.
        events_.append({QStringLiteral("Progress"), percent, 0, caption, QString()});
        if (progress_)
            progress_(percent, caption);
    }, kDirect);
}

} // namespace osp::refhost
