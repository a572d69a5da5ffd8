/*
 * Stands in for the host application of an OSPModule in tests. The constructor connects the module
 * signals it handles with direct connections, so each handler runs inside the emitting call and
 * can fill reference arguments before the module reads them. Each handler records the event name
 * with its arguments as text, then answers from what the test set beforehand: employee ranges,
 * dated rates and patterns, lookup lists, a location, people, recordsets and SQL text. Tests read
 * the record through eventsNamed and count, and clear it between steps with clearEvents.
 */
#include "test_host.h"

namespace osp::test {
namespace {

QString dateText(OADate date) { return formatIsoDate(date); }
QString number(qint64 n) { return QString::number(n); }

// Keys are date serials of each value's start, and upperBound finds the first later start, so
// stepping back one gives the value in force. E.g. with starts 100 and 200, date 150 gives the
// entry at 100, date 200 the entry at 200, and date 50 nothing.
template <typename T>
const T* valueAt(const QMap<double, T>& byDate, OADate date)
{
    // The entry with the latest start on or before the date.
    auto it = byDate.upperBound(date.serial());
    // Every key is later than the date, or the map is empty, so nothing was in force yet.
    if (it == byDate.constBegin())
        return nullptr;
    --it;
    return &it.value();
}

} // namespace

TestHost::TestHost(OSPModule& module) : module_(module)
{
    const auto direct = Qt::DirectConnection;

    connect(&module, &OSPModule::Error, this, [this](std::shared_ptr<clsOSPError> e) {
        errors_.append(e);
        record(QStringLiteral("Error"),
               {e ? number(e->Number()) : QString(), e ? number(e->Level()) : QString(),
                e ? e->Description() : QString()});
    }, direct);

    connect(&module, &OSPModule::RequestExternalData, this, [this](std::shared_ptr<clsEmployeeExternalData> data) {
        employeeRequests_.append(data);
        record(QStringLiteral("RequestExternalData"),
               {data ? number(data->Master_Id()) : QString(), data ? dateText(data->PointInTime()) : QString()});
        // Answered after recording, so a beforeAnswer_ hook sees the request before its data is
        // filled in.
        answerEmployee(data);
    }, direct);

    connect(&module, &OSPModule::RequestPointInTime, this, [this](std::shared_ptr<PointInTime>& point) {
        record(QStringLiteral("RequestPointInTime"), {point ? dateText(point->PointDate()) : QString()});
        // pointInTimeNothing_ makes the host answer with no point at all by resetting the pointer
        // the module passed. Otherwise a set today_ overwrites the point's date, with flag 0.
        if (pointInTimeNothing_) {
            point.reset();
        } else if (today_ && point) {
            OADate date = *today_;
            qint16 flag = 0;
            point->SetPoint(date, flag);
        }
    }, direct);

    connect(&module, &OSPModule::RequestHourlyRate, this,
            [this](Currency& rate, std::shared_ptr<PointInTime> point, qint32 masterId) {
        // Without a point the default OADate is looked up. A rate is written only when one starts
        // on or before the date; otherwise the module's own value stands.
        const OADate date = point ? point->PointDate() : OADate();
        record(QStringLiteral("RequestHourlyRate"), {number(masterId), dateText(date)});
        if (const Currency* answer = valueAt(rates_.value(masterId), date))
            rate = *answer;
    }, direct);

    connect(&module, &OSPModule::RequestLookupValues, this, [this](std::shared_ptr<clsLookUpValues> values) {
        record(QStringLiteral("RequestLookupValues"), {values ? values->LookUpTable() : QString()});
        // Unknown tables leave values untouched. For known ones each pair is added second element
        // first, then the column visibility flags are applied.
        if (!values || !lookups_.contains(values->LookUpTable()))
            return;
        const Lookup& lookup = lookups_[values->LookUpTable()];
        for (const auto& entry : lookup.entries)
            values->Add(entry.second, entry.first);
        values->setColumn0Visible(lookup.column0Visible);
        values->setColumn1Visible(lookup.column1Visible);
    }, direct);

    // Only recorded; the source string stays as the module sent it.
    connect(&module, &OSPModule::RequestDataSource, this, [this](QString& source) {
        record(QStringLiteral("RequestDataSource"), {source});
    }, direct);

    connect(&module, &OSPModule::RequestLocation, this, [this](std::shared_ptr<clsLocation> location) {
        record(QStringLiteral("RequestLocation"), {});
        // Filled only once the test has called setLocation.
        if (location && location_) {
            location->setLocationID(location_->first);
            location->setLocationName(location_->second);
        }
    }, direct);

    connect(&module, &OSPModule::RequestListOfPeople, this, [this](std::shared_ptr<clsListOfPeople> list) {
        if (!list) {
            record(QStringLiteral("RequestListOfPeople"), {});
            return;
        }
        // The arguments are the asked unit id (empty if none), True or False for sub-units, and
        // the start and end dates.
        record(QStringLiteral("RequestListOfPeople"),
               {list->Location() ? number(list->Location()->LocationID()) : QString(),
                list->IncludeSubUnits() ? QStringLiteral("True") : QStringLiteral("False"),
                dateText(list->StartDate()), dateText(list->EndDate())});
        answerPeople(list);
    }, direct);

    connect(&module, &OSPModule::RequestAbsenceSummarySQL, this, [this](QString& unitIds) {
        record(QStringLiteral("RequestAbsenceSummarySQL"), {unitIds});
        // Answered through the module's setter; the unitIds argument is only recorded.
        if (summarySql_)
            module_.setAbsenceSummarySQL(*summarySql_);
    }, direct);

    connect(&module, &OSPModule::EditLookupValues, this, [this](std::shared_ptr<clsLookUpValues> values) {
        record(QStringLiteral("EditLookupValues"), {values ? values->LookUpTable() : QString()});
    }, direct);

    connect(&module, &OSPModule::ShowChooseEmployee, this, [this](qint32& masterId) {
        record(QStringLiteral("ShowChooseEmployee"), {number(masterId)});
        // Without a chosen employee, masterId keeps the value the module passed.
        if (chosenEmployee_)
            masterId = *chosenEmployee_;
    }, direct);

    connect(&module, &OSPModule::ShowChooseForm, this, [this](qint32 masterId) {
        record(QStringLiteral("ShowChooseForm"), {number(masterId)});
    }, direct);

    connect(&module, &OSPModule::ShowGridView, this, [this](RecordsetPtr rows, QString caption) {
        lastGrid_ = rows;
        record(QStringLiteral("ShowGridView"), {caption});
    }, direct);

    connect(&module, &OSPModule::RequestEmpWorkingPattern, this,
            [this](OADate atDate, qint32 masterId, QString& pattern) {
        record(QStringLiteral("RequestEmpWorkingPattern"), {number(masterId), dateText(atDate)});
        if (const QString* answer = valueAt(patterns_.value(masterId), atDate))
            pattern = *answer;
    }, direct);

    connect(&module, &OSPModule::IsWorkingPatternUsed, this, [this](QString patternName, bool& used) {
        record(QStringLiteral("IsWorkingPatternUsed"), {patternName});
        if (patternUsed_.contains(patternName))
            used = patternUsed_.value(patternName);
    }, direct);

    connect(&module, &OSPModule::RequestJobDatesSQL, this,
            [this](qint32 masterId, OADate start, OADate end, QString& sql) {
        record(QStringLiteral("RequestJobDatesSQL"), {number(masterId), dateText(start), dateText(end)});
        // A per-year generator, if set, wins over fixed SQL text for the same masterId because it
        // is applied second; it is called with the start date.
        if (jobSql_.contains(masterId))
            sql = jobSql_.value(masterId);
        if (jobSqlOfYear_.contains(masterId))
            sql = jobSqlOfYear_.value(masterId)(start);
    }, direct);

    connect(&module, &OSPModule::RequestPeopleRecordset, this, [this](RecordsetPtr& rows, QString queryDate) {
        record(QStringLiteral("RequestPeopleRecordset"), {queryDate});
        if (peopleRows_)
            rows = peopleRows_;
    }, direct);

    connect(&module, &OSPModule::RequestPersonWorkDaysRecordset, this,
            [this](RecordsetPtr& rows, qint32 masterId, QString queryDate) {
        record(QStringLiteral("RequestPersonWorkDaysRecordset"), {number(masterId), queryDate});
        if (workDayRows_.contains(masterId))
            rows = workDayRows_.value(masterId);
    }, direct);

    connect(&module, &OSPModule::RequestPersonPubHolRecordset, this,
            [this](RecordsetPtr& rows, qint32 masterId, QString queryDate) {
        record(QStringLiteral("RequestPersonPubHolRecordset"), {number(masterId), queryDate});
        if (pubHolRows_.contains(masterId))
            rows = pubHolRows_.value(masterId);
    }, direct);

    connect(&module, &OSPModule::Progress, this, [this](qint32 percent, QString caption) {
        record(QStringLiteral("Progress"), {number(percent), caption});
    }, direct);
}

void TestHost::addEmployee(qint32 masterId, OADate from, OADate to, const EmployeeFacts& facts)
{
    employees_.append({masterId, from, to, facts, 0, QString()});
}

void TestHost::failEmployee(qint32 masterId, OADate from, OADate to, qint32 errorNumber, const QString& description)
{
    // With no facts, a request that falls in this range gets an error with this number and
    // description instead of data.
    employees_.append({masterId, from, to, std::nullopt, errorNumber, description});
}

// Keyed by the start's serial so that valueAt can find the rate in force on a date; a second rate
// with the same start replaces the first.
void TestHost::setHourlyRate(qint32 masterId, OADate from, Currency rate) { rates_[masterId][from.serial()] = rate; }

void TestHost::setWorkingPattern(qint32 masterId, OADate from, const QString& planName)
{
    patterns_[masterId][from.serial()] = planName;
}

void TestHost::setLookupList(const QString& table, const QList<QPair<QString, QString>>& entries, bool column0Visible,
                             bool column1Visible)
{
    lookups_[table] = {entries, column0Visible, column1Visible};
}

void TestHost::setLocation(qint32 locationId, const QString& locationName) { location_ = {locationId, locationName}; }

QList<RaisedEvent> TestHost::eventsNamed(const QString& name) const
{
    QList<RaisedEvent> named;
    for (const RaisedEvent& e : events_)
        if (e.name == name)
            named.append(e);
    return named;
}

int TestHost::count(const QString& name) const { return int(eventsNamed(name).size()); }

// Clears events, errors, employee requests and the last grid, but not the answers the host was
// given, so setup survives between steps.
void TestHost::clearEvents()
{
    events_.clear();
    errors_.clear();
    employeeRequests_.clear();
    lastGrid_.reset();
}

void TestHost::record(const QString& name, const QStringList& args)
{
    events_.append({name, args});
    // The hook runs after the event is stored but before the handler answers, so a test can act at
    // that moment.
    if (beforeAnswer_)
        beforeAnswer_(name);
}

void TestHost::answerEmployee(const std::shared_ptr<clsEmployeeExternalData>& data)
{
    if (!data)
        return;
    const OADate date = data->PointInTime();
    // Walks the ranges newest first, so a range added later overrides an earlier one covering the
    // same day. A range matches on masterId and a day from from to to inclusive, where a zero to
    // means open-ended; e.g. from day 10 with to zero matches day 10 and every later day. No match
    // leaves data as the module sent it.
    for (auto it = employees_.crbegin(); it != employees_.crend(); ++it) {
        const EmployeeRange& range = *it;
        if (range.masterId != data->Master_Id() || date.day() < range.from.day()
            || (!range.to.isZero() && date.day() > range.to.day()))
            continue;
        if (!range.facts) {
            auto error = std::make_shared<clsOSPError>();
            error->setNumber(range.errorNumber);
            error->setDescription(range.errorDescription);
            data->setError(error);
            // A failing range answers with the error alone; no facts are set.
            return;
        }
        const EmployeeFacts& f = *range.facts;
        data->setSurname(f.Surname);
        data->setForenames(f.Forenames);
        data->setServiceDate(f.ServiceDate);
        data->setStatusDate(f.StatusDate);
        data->setLeaveDate(f.LeaveDate);
        data->setDaysPerWeek(f.DaysPerWeek);
        data->setBasicHours(f.BasicHours);
        data->setHourlyRate(f.HourlyRate);
        data->setWorkingPattern(f.WorkingPattern);
        data->setPublicHolidayPlan(f.PublicHolidayPlan);
        data->setCurrencySymbol(f.CurrencySymbol);
        return;
    }
}

// True when unit is askedUnit or, with sub-units included, lies anywhere below it in subUnits_,
// searched depth-first through each child; e.g. with 1 over 2 and 2 over 3, asking for 1 includes
// 3.
bool TestHost::unitIncluded(qint32 askedUnit, qint32 unit, bool includeSubUnits) const
{
    if (unit == askedUnit)
        return true;
    if (!includeSubUnits)
        return false;
    for (const qint32 child : subUnits_.values(askedUnit))
        if (unitIncluded(child, unit, true))
            return true;
    return false;
}

void TestHost::answerPeople(const std::shared_ptr<clsListOfPeople>& list)
{
    // A list with no location gets nobody added.
    if (!list->Location())
        return;
    const qint32 asked = list->Location()->LocationID();
    for (const PersonFacts& p : people_) {
        if (!unitIncluded(asked, p.LocationID, list->IncludeSubUnits()))
            continue;
        // A person is left out only when they start after a set list end or ended before the
        // list's start. A zero list end or a zero person end counts as open, e.g. a person from
        // day 5 with no end fits a list from day 1 to day 10.
        const bool startsAfter = !list->EndDate().isZero() && p.StartDate.day() > list->EndDate().day();
        const bool endedBefore = !p.EndDate.isZero() && p.EndDate.day() < list->StartDate().day();
        if (startsAfter || endedBefore)
            continue;
        list->Add(p.Master_Id, p.Surname, p.Forenames, p.FullName, p.LocationName, p.LocationID, p.StartDate,
                  p.EndDate);
    }
}

// Logs every prompt, then returns the next queued answer in order; once the queue is empty it
// falls back to defaultMsgBoxAnswer for the buttons.
int ScriptedPromptService::MsgBox(const QString& text, int buttons, const QString& title)
{
    shown_.append({text, buttons, title});
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return defaultMsgBoxAnswer(buttons);
}

} // namespace osp::test
