// The wrappers through which the component asks the host and reports to it.
#include "facade/module_state.h"
#include "facade/osp_errors.h"
#include "facade/osp_module.h"

namespace osp {
namespace {

// Fallback point for GetPointInTime, used both before the host answers and when the host clears
// the point.
PointInTimePtr pointAtToday()
{
    return PointAt(OADate::today());
}

} // namespace

// Same as RaiseOSPErrorBecause with an empty cause.
void OSPModule::RaiseOSPError(qint32 code, const QString& text1, const QString& text2, const QString& text3)
{
    RaiseOSPErrorBecause(code, QString(), text1, text2, text3);
}

void OSPModule::RaiseOSPErrorBecause(qint32 code, const QString& cause, const QString& text1, const QString& text2,
                                     const QString& text3)
{
    auto error = BuildOSPError(code, text1, text2, text3);
    error->setCause(cause);
    raiseToHost([&] { Q_EMIT Error(error); });
}

void OSPModule::RaiseFailureText(const QString& description)
{
    // Unlike RaiseOSPError, this builds a non-fatal UnspecifiedError that carries only the
    // description, with no number lookup and no cause.
    auto error = std::make_shared<clsOSPError>();
    error->setNumber(UnspecifiedError);
    error->setLevel(ErrNonFatal);
    error->setDescription(description);
    raiseToHost([&] { Q_EMIT Error(error); });
}

// Keeps a one-entry cache keyed by point date and Master_Id. For example, after a successful call
// for (D, 7), another (D, 7) returns the same object without asking the host. A later (D, 8) asks
// the host and, on success, replaces the cache. A null point, or a raiseToHost that returns false,
// gives nullptr and leaves the cache alone.
EmployeeDataPtr OSPModule::GetEmployeeData(const PointInTimePtr& pointInTime, qint32 Master_Id)
{
    if (!pointInTime)
        return nullptr;
    const OADate pointDate = pointInTime->PointDate();
    if (employeeCache_ && employeeCache_->PointInTime() == pointDate && employeeCache_->Master_Id() == Master_Id)
        return employeeCache_;

    auto data = std::make_shared<clsEmployeeExternalData>();
    data->setPointInTime(pointDate);
    data->setMaster_Id(Master_Id);
    if (!raiseToHost([&] { Q_EMIT RequestExternalData(data); }))
        return nullptr;

    const auto error = data->Error();
    // The host reports trouble through data->Error(). No error, or a number of zero or below,
    // counts as success and is cached. A positive number is passed on to the host as an Error
    // signal, and nullptr is returned with nothing cached.
    if (!error || error->Number() <= 0) {
        employeeCache_ = data;
        return data;
    }
    raiseToHost([&] { Q_EMIT Error(error); });
    return nullptr;
}

EmployeeDataPtr OSPModule::GetEmployeeData(OADate pointDate, qint32 Master_Id)
{
    return GetEmployeeData(PointAt(pointDate), Master_Id);
}

PointInTimePtr OSPModule::GetPointInTime()
{
    // Preset to today so a host that does not answer still leaves a point. A host that sets the
    // point to null gets today again below.
    PointInTimePtr point = pointAtToday();
    raiseToHost([&] { Q_EMIT RequestPointInTime(point); });
    if (!point)
        point = pointAtToday();
    return point;
}

Currency OSPModule::GetHourlyRate(OADate date, qint32 Master_Id)
{
    // A default-constructed Currency is returned when the host leaves the rate unset.
    Currency rate;
    const PointInTimePtr point = PointAt(date);
    raiseToHost([&] { Q_EMIT RequestHourlyRate(rate, point, Master_Id); });
    return rate;
}

std::shared_ptr<clsLookUpValues> OSPModule::GetLookupValues(const QString& lookUpTable)
{
    auto values = std::make_shared<clsLookUpValues>(lookUpTable);
    raiseToHost([&] { Q_EMIT RequestLookupValues(values); });
    return values;
}

void OSPModule::EditLookupList(const QString& lookUpTable)
{
    auto values = std::make_shared<clsLookUpValues>(lookUpTable);
    raiseToHost([&] { Q_EMIT EditLookupValues(values); });
}

std::shared_ptr<clsLocation> OSPModule::GetLocation()
{
    auto location = std::make_shared<clsLocation>();
    raiseToHost([&] { Q_EMIT RequestLocation(location); });
    return location;
}

std::shared_ptr<clsListOfPeople> OSPModule::GetListOfPeople(const std::shared_ptr<clsLocation>& location,
                                                            OADate startDate, OADate endDate, bool includeSubUnits)
{
    auto people = std::make_shared<clsListOfPeople>();
    people->setLocation(location);
    people->setIncludeSubUnits(includeSubUnits);
    people->setStartDate(startDate);
    people->setEndDate(endDate);
    raiseToHost([&] { Q_EMIT RequestListOfPeople(people); });
    return people;
}

QString OSPModule::GetAbsenceSummarySQL(const QString& unitIds)
{
    // A copy of the ids is handed to the host, so the caller's string is never changed by the
    // request.
    QString ids = unitIds;
    raiseToHost([&] { Q_EMIT RequestAbsenceSummarySQL(ids); });
    // The host answers on the module-wide instance.
    const OSPModule* current = CurrentModule();
    return current ? current->AbsenceSummarySQL() : AbsenceSummarySQL();
}

qint32 OSPModule::ChooseEmployee()
{
    // Stays 0 when the host chooses nobody.
    qint32 masterId = 0;
    raiseToHost([&] { Q_EMIT ShowChooseEmployee(masterId); });
    return masterId;
}

void OSPModule::ShowChooseFormFor(qint32 Master_Id)
{
    raiseToHost([&] { Q_EMIT ShowChooseForm(Master_Id); });
}

void OSPModule::ShowReadOnlyGrid(const RecordsetPtr& recordset, const QString& caption)
{
    raiseToHost([&] { Q_EMIT ShowGridView(recordset, caption); });
}

QString OSPModule::GetEmployeeWorkingPattern(OADate date, qint32 Master_Id)
{
    QString pattern;
    raiseToHost([&] { Q_EMIT RequestEmpWorkingPattern(date, Master_Id, pattern); });
    return pattern;
}

bool OSPModule::IsWorkingPatternInUse(const QString& patternName)
{
    // Preset True: a host that does not answer blocks the deletion.
    bool used = true;
    raiseToHost([&] { Q_EMIT IsWorkingPatternUsed(patternName, used); });
    return used;
}

QString OSPModule::GetJobDatesSQL(qint32 Master_Id, OADate startDate, OADate endDate)
{
    QString sql;
    raiseToHost([&] { Q_EMIT RequestJobDatesSQL(Master_Id, startDate, endDate, sql); });
    return sql;
}

RecordsetPtr OSPModule::GetPeopleRecordset(const QString& queryDate)
{
    // Each recordset request passes an empty Recordset that the host fills in place. A host that
    // does nothing leaves the caller an empty set, not null.
    RecordsetPtr rows = std::make_shared<Recordset>();
    raiseToHost([&] { Q_EMIT RequestPeopleRecordset(rows, queryDate); });
    return rows;
}

RecordsetPtr OSPModule::GetPersonWorkDaysRecordset(qint32 Master_Id, const QString& queryDate)
{
    RecordsetPtr rows = std::make_shared<Recordset>();
    raiseToHost([&] { Q_EMIT RequestPersonWorkDaysRecordset(rows, Master_Id, queryDate); });
    return rows;
}

RecordsetPtr OSPModule::GetPersonPubHolRecordset(qint32 Master_Id, const QString& queryDate)
{
    RecordsetPtr rows = std::make_shared<Recordset>();
    raiseToHost([&] { Q_EMIT RequestPersonPubHolRecordset(rows, Master_Id, queryDate); });
    return rows;
}

void OSPModule::RaiseProgress(qint32 percent, const QString& caption)
{
    raiseToHost([&] { Q_EMIT Progress(percent, caption); });
}

} // namespace osp
