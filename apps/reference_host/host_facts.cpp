#include "reference_host/host_facts.h"

#include "data/cls_server_exe.h"

namespace osp::refhost {
namespace {

RecordsetPtr employeeRow(ClsServerExe& server, qint32 masterId)
{
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT * FROM HOST_EMPLOYEE WHERE Master_Id = ?"),
                                      {Value(int(masterId))});
    return rs && !rs->EOF_() ? rs : nullptr;
}

// The career row covering the date; none when there is none.
RecordsetPtr careerAt(ClsServerExe& server, qint32 masterId, OADate date)
{
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT Public_Plan, Working_Pattern FROM DB_CAREER WHERE Master_Id = ? AND Start_Date <= ? "
                       "AND (End_Date IS NULL OR End_Date >= ?) ORDER BY Start_Date DESC, Ndx DESC"),
        {Value(int(masterId)), Value(date.dateOnly()), Value(date.dateOnly())});
    return rs && !rs->EOF_() ? rs : nullptr;
}

RecordsetPtr latestOnOrBefore(ClsServerExe& server, const QString& columns, const QString& table, qint32 masterId,
                              OADate date)
{
    // Table and column names are fixed texts of this file; only values are bound.
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT %1 FROM %2 WHERE Master_Id = ? AND Start_Date <= ? "
                                                     "ORDER BY Start_Date DESC, Ndx DESC")
                                          .arg(columns, table),
                                      {Value(int(masterId)), Value(date.dateOnly())});
    return rs && !rs->EOF_() ? rs : nullptr;
}

QString isoLiteral(OADate date) { return QLatin1Char('\'') + formatIsoDate(date.dateOnly()) + QLatin1Char('\''); }

} // namespace

bool fillEmployeeData(ClsServerExe& server, clsEmployeeExternalData& data)
{
    const qint32 id = data.Master_Id();
    const OADate date = data.PointInTime();
    RecordsetPtr e = employeeRow(server, id);
    if (!e)
        return false;
    data.setSurname(e->value(QStringLiteral("Surname")).toString());
    data.setForenames(e->value(QStringLiteral("Forenames")).toString());
    data.setServiceDate(e->value(QStringLiteral("ServiceDate")).dateOr(OADate()));
    data.setStatusDate(e->value(QStringLiteral("StatusDate")).dateOr(OADate()));
    data.setLeaveDate(e->value(QStringLiteral("LeaveDate")).dateOr(OADate()));
    data.setCurrencySymbol(e->value(QStringLiteral("CurrencySymbol")).toString());

    float daysPerWeek = float(e->value(QStringLiteral("DaysPerWeek")).toDouble());
    float basicHours = float(e->value(QStringLiteral("BasicHours")).toDouble());
    if (RecordsetPtr job = latestOnOrBefore(server, QStringLiteral("Basic_Hours, Days_Per_Week"),
                                            QStringLiteral("HOST_JOB"), id, date)) {
        basicHours = float(job->value(QStringLiteral("Basic_Hours")).toDouble());
        daysPerWeek = float(job->value(QStringLiteral("Days_Per_Week")).toDouble());
    }
    data.setDaysPerWeek(daysPerWeek);
    data.setBasicHours(basicHours);

    Currency rate = e->value(QStringLiteral("HourlyRate")).toCurrency();
    if (RecordsetPtr r = latestOnOrBefore(server, QStringLiteral("Hourly_Rate"), QStringLiteral("HOST_HOURLY_RATE"), id, date))
        rate = r->value(QStringLiteral("Hourly_Rate")).toCurrency();
    data.setHourlyRate(rate);

    QString pattern = e->value(QStringLiteral("WorkingPattern")).toString();
    QString holidays = e->value(QStringLiteral("PublicHolidayPlan")).toString();
    if (RecordsetPtr career = careerAt(server, id, date)) {
        pattern = career->value(QStringLiteral("Working_Pattern")).stringOr(pattern);
        holidays = career->value(QStringLiteral("Public_Plan")).stringOr(holidays);
    }
    data.setWorkingPattern(pattern);
    data.setPublicHolidayPlan(holidays);
    return true;
}

std::optional<Currency> hourlyRateAt(ClsServerExe& server, qint32 masterId, OADate date)
{
    if (RecordsetPtr r = latestOnOrBefore(server, QStringLiteral("Hourly_Rate"), QStringLiteral("HOST_HOURLY_RATE"),
                                          masterId, date))
        return r->value(QStringLiteral("Hourly_Rate")).toCurrency();
    if (RecordsetPtr e = employeeRow(server, masterId))
        return e->value(QStringLiteral("HourlyRate")).toCurrency();
    return std::nullopt;
}

QString workingPatternAt(ClsServerExe& server, qint32 masterId, OADate date)
{
    RecordsetPtr e = employeeRow(server, masterId);
    const QString fallback = e ? e->value(QStringLiteral("WorkingPattern")).toString() : QString();
    if (RecordsetPtr career = careerAt(server, masterId, date))
        return career->value(QStringLiteral("Working_Pattern")).stringOr(fallback);
    return fallback;
}

QString publicHolidayPlanAt(ClsServerExe& server, qint32 masterId, OADate date)
{
    RecordsetPtr e = employeeRow(server, masterId);
    const QString fallback = e ? e->value(QStringLiteral("PublicHolidayPlan")).toString() : QString();
    if (RecordsetPtr career = careerAt(server, masterId, date))
        return career->value(QStringLiteral("Public_Plan")).stringOr(fallback);
    return fallback;
}

QString jobDatesSql(qint32 masterId, OADate startDate, OADate endDate)
{
    // Only the jobs that start within the year: a job that began before it is
    // no change of working week in the year.
    return QStringLiteral("SELECT Start_Date, Basic_Hours, Days_Per_Week FROM HOST_JOB WHERE Master_Id = %1 "
                          "AND Start_Date >= %2 AND Start_Date <= %3 ORDER BY Start_Date")
        .arg(QString::number(masterId), isoLiteral(startDate), isoLiteral(endDate));
}

} // namespace osp::refhost
