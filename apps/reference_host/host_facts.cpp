/*
 * Reads one employee's record and dated histories from the host tables in a single batch, then
 * answers dated questions from that history without further queries. loadEmployeeHistory builds
 * the EmployeeHistory. The At members pick the entry in force at a date by scanning the
 * newest-first lists. fillEmployeeData and the three helpers fall back to the employee record's
 * own values when no dated entry applies. jobDatesSql builds, as text, the statement listing the
 * jobs that start inside a plan year.
 */
#include "reference_host/host_facts.h"

#include "data/cls_server_exe.h"

namespace osp::refhost {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// Rows newest first (Start_Date, then Ndx, descending), as the dated answers want them.
ClsServerExe::Read historyRead(const QString& columns, const QString& table, qint32 masterId)
{
    // Table and column names are fixed texts of this file; only values are bound.
    return {QStringLiteral("SELECT Ndx, Start_Date, %1 FROM %2 WHERE Master_Id = ? "
                           "ORDER BY Start_Date DESC, Ndx DESC")
                .arg(columns, table),
            {Value(int(masterId))}};
}

// The time of day is dropped, and the date is written as a quoted YYYY-MM-DD literal for use
// inside SQL text.
QString isoLiteral(OADate date) { return QLatin1Char('\'') + formatIsoDate(date.dateOnly()) + QLatin1Char('\''); }

// An empty or null column gives a zero date. In a career end, careerAt reads that as open, and in
// a start it reads as before every date.
OADate dayOf(const Value& v) { return v.isEmptyOrNull() ? OADate() : v.toDate().dateOnly(); }

} // namespace

std::shared_ptr<const EmployeeHistory> loadEmployeeHistory(ClsServerExe& server, qint32 masterId)
{
    // The employee and the three histories together: one round trip on a server. A
    // history that cannot be read is no history: the answers would be wrong without it.
    const std::vector<RecordsetPtr> read = server.FetchSQLs({
        {QStringLiteral("SELECT * FROM HOST_EMPLOYEE WHERE Master_Id = ?"), {Value(int(masterId))}},
        historyRead(F("End_Date, Public_Plan, Working_Pattern"), F("DB_CAREER"), masterId),
        historyRead(F("Hourly_Rate"), F("HOST_HOURLY_RATE"), masterId),
        historyRead(F("Basic_Hours, Days_Per_Week"), F("HOST_JOB"), masterId),
    });
    // Null is returned when the batch did not give back all four results or when no employee row
    // exists. The three histories are then ignored.
    if (read.size() != 4 || read[0]->EOF_())
        return nullptr;
    const RecordsetPtr& e = read[0];
    e->MoveFirst();
    auto history = std::make_shared<EmployeeHistory>();
    history->masterId = masterId;
    history->surname = e->value(F("Surname")).toString();
    history->forenames = e->value(F("Forenames")).toString();
    history->serviceDate = e->value(F("ServiceDate")).dateOr(OADate());
    history->statusDate = e->value(F("StatusDate")).dateOr(OADate());
    history->leaveDate = e->value(F("LeaveDate")).dateOr(OADate());
    history->currencySymbol = e->value(F("CurrencySymbol")).toString();
    history->daysPerWeek = float(e->value(F("DaysPerWeek")).toDouble());
    history->basicHours = float(e->value(F("BasicHours")).toDouble());
    history->hourlyRate = e->value(F("HourlyRate")).toCurrency();
    history->workingPattern = e->value(F("WorkingPattern")).toString();
    history->publicHolidayPlan = e->value(F("PublicHolidayPlan")).toString();

    // The rows keep the query's newest-first order. The At lookups return the first match, so they
    // depend on this order.
    for (Recordset& rows = *read[1]; !rows.EOF_(); rows.MoveNext())
        history->careers.push_back({dayOf(rows.value(F("Start_Date"))), dayOf(rows.value(F("End_Date"))),
                                    rows.value(F("Public_Plan")), rows.value(F("Working_Pattern"))});
    for (Recordset& rows = *read[2]; !rows.EOF_(); rows.MoveNext())
        history->rates.push_back({dayOf(rows.value(F("Start_Date"))), rows.value(F("Hourly_Rate")).toCurrency()});
    for (Recordset& rows = *read[3]; !rows.EOF_(); rows.MoveNext())
        history->jobs.push_back({dayOf(rows.value(F("Start_Date"))), float(rows.value(F("Basic_Hours")).toDouble()),
                                 float(rows.value(F("Days_Per_Week")).toDouble())});
    return history;
}

const EmployeeHistory::Career* EmployeeHistory::careerAt(OADate date) const
{
    // Careers are checked newest first, and the first one that started on or before the day and
    // has not ended is returned. For example, with careers starting on days 200 (open) and 100
    // (ending 199), day 150 skips the first and matches the second.
    const long day = date.dateOnly().day();
    for (const Career& career : careers)
        if (career.start.day() <= day && (career.end.day() == 0 || career.end.day() >= day))
            return &career;
    return nullptr;
}

const EmployeeHistory::Rate* EmployeeHistory::rateAt(OADate date) const
{
    // A rate has no end, so the first rate starting on or before the date, which is the latest
    // such rate, stays in force until a newer one starts.
    for (const Rate& rate : rates)
        if (rate.start.day() <= date.dateOnly().day())
            return &rate;
    return nullptr;
}

// Jobs are chosen the same way as rates: the newest job starting on or before the date.
const EmployeeHistory::Job* EmployeeHistory::jobAt(OADate date) const
{
    for (const Job& job : jobs)
        if (job.start.day() <= date.dateOnly().day())
            return &job;
    return nullptr;
}

void fillEmployeeData(const EmployeeHistory& history, clsEmployeeExternalData& data)
{
    const OADate date = data.PointInTime();
    data.setSurname(history.surname);
    data.setForenames(history.forenames);
    data.setServiceDate(history.serviceDate);
    data.setStatusDate(history.statusDate);
    data.setLeaveDate(history.leaveDate);
    data.setCurrencySymbol(history.currencySymbol);
    const EmployeeHistory::Job* job = history.jobAt(date);
    // Without a job in force, both the working week and the hours come from the employee record.
    data.setDaysPerWeek(job ? job->daysPerWeek : history.daysPerWeek);
    data.setBasicHours(job ? job->basicHours : history.basicHours);
    data.setHourlyRate(hourlyRateAt(history, date));
    data.setWorkingPattern(workingPatternAt(history, date));
    data.setPublicHolidayPlan(publicHolidayPlanAt(history, date));
}

Currency hourlyRateAt(const EmployeeHistory& history, OADate date)
{
    const EmployeeHistory::Rate* rate = history.rateAt(date);
    return rate ? rate->rate : history.hourlyRate;
}

QString workingPatternAt(const EmployeeHistory& history, OADate date)
{
    const EmployeeHistory::Career* career = history.careerAt(date);
    // A missing career and a career without its own value both lead to the employee record's
    // pattern.
    return career ? career->workingPattern.stringOr(history.workingPattern) : history.workingPattern;
}

QString publicHolidayPlanAt(const EmployeeHistory& history, OADate date)
{
    const EmployeeHistory::Career* career = history.careerAt(date);
    return career ? career->publicPlan.stringOr(history.publicHolidayPlan) : history.publicHolidayPlan;
}

// The employee id is a number and the dates are formatted by isoLiteral, so the text holds no free
// input. Both ends of the year are inclusive.
QString jobDatesSql(qint32 masterId, OADate startDate, OADate endDate)
{
    // Only the jobs that start within the year: a job that began before it is
    // no change of working week in the year.
    return QStringLiteral("SELECT Start_Date, Basic_Hours, Days_Per_Week FROM HOST_JOB WHERE Master_Id = %1 "
                          "AND Start_Date >= %2 AND Start_Date <= %3 ORDER BY Start_Date")
        .arg(QString::number(masterId), isoLiteral(startDate), isoLiteral(endDate));
}

} // namespace osp::refhost
