/*
 * Generates the benchmark population. addEmployees writes employees in chunks of 250, each chunk
 * in its own transaction, through one EmployeeWriter whose single Choices, seeded from the spec,
 * supplies every random draw in sequence. Each employee's host records go in directly through
 * refhost calls. Plan assignments, absences and override days are added to three record sets and
 * batch-written at the end of the chunk. handSetDailyRows separately marks a share of working
 * daily rows as hand-set, with fewer hours.
 */
#include "bench_patterns.h"
#include "population.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "reference_host/host_records.h"

#include <algorithm>

namespace osp::bench {
namespace {

constexpr int kChunk = 250; // employees per transaction

OADate oa(const QDate& d) { return OADate::fromQDate(d); }

int pickPattern(Choices& choices)
{
    // Walks the cumulative shares: with shares 60, 30 and 10, a roll of 70 passes the first (70 -
    // 60 = 10) and picks index 1. A roll past the sum of all shares falls back to 0.
    int roll = choices.below(100);
    const auto& patterns = benchPatterns();
    for (int i = 0; i < patterns.size(); ++i) {
        if (roll < patterns.at(i).sharePercent)
            return i;
        roll -= patterns.at(i).sharePercent;
    }
    return 0;
}

// The record sets one chunk of employees is written through.
struct ChunkRows {
    RecordsetPtr plans, absences, personDays;
};

class EmployeeWriter {
public:
    EmployeeWriter(ClsServerExe& server, const BenchPlans& plans, const PopulationSpec& spec, PopulationCounts& counts)
        : server_(server), plans_(plans), spec_(spec), counts_(counts), choices_(spec.seed)
    {
    }

    bool writeChunk(int from, int to, QString* why)
    {
        // Each set is selected with Ndx = 0 and is used only to hold the chunk's new rows until
        // batch() writes them.
        ChunkRows rows{server_.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = 0")),
                       server_.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")),
                       server_.FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_PERSON_DAYS WHERE Ndx = 0"))};
        if (!rows.plans || !rows.absences || !rows.personDays) {
            *why = QStringLiteral("cannot open the tables: ") + server_.lastError();
            return false;
        }
        if (!server_.BeginTrans()) {
            *why = QStringLiteral("cannot begin: ") + server_.lastError();
            return false;
        }
        bool ok = true;
        // Employees are numbered from spec.firstId, so the chunk from 250 to 500 writes ids
        // firstId + 250 to firstId + 499. The first failure stops the loop.
        for (int i = from; ok && i < to; ++i)
            ok = writeEmployee(spec_.firstId + i, rows, why);
        // The three batches run only if every employee was written, and in this order. Any
        // failure, the commit's included, rolls the whole chunk back.
        ok = ok && batch(rows.plans, "plan assignments", why) && batch(rows.absences, "absences", why)
             && batch(rows.personDays, "override days", why);
        if (ok && server_.CommitTrans())
            return true;
        if (ok)
            *why = QStringLiteral("cannot commit: ") + server_.lastError();
        server_.RollbackTrans();
        return false;
    }

private:
    bool batch(const RecordsetPtr& rs, const char* what, QString* why)
    {
        if (server_.BatchUpdate2(rs))
            return true;
        *why = QStringLiteral("cannot write the %1: %2").arg(QLatin1String(what), server_.lastError());
        return false;
    }

    bool writeEmployee(qint32 id, ChunkRows& rows, QString* why)
    {
        const QDate first(spec_.firstYear, 1, 1), last(spec_.lastYear, 12, 31);
        const int years = spec_.lastYear - spec_.firstYear + 1;
        const int patternIndex = pickPattern(choices_);
        const BenchPattern& pattern = benchPatterns().at(patternIndex);

        // Most have served for years; some start during the period, a few leave in its last year.
        QDate service = first.addYears(-1 - choices_.below(15)).addDays(choices_.below(365));
        // Service starts 1 plus below(15) years before the period, moved on by below(365) days.
        // Without fullHistory, 8% instead start inside the period.
        if (choices_.percent(8) && !spec_.fullHistory)
            service = first.addDays(choices_.below(std::max(1, 365 * years - 120)));
        QDate leave;
        // Without fullHistory, 3% leave 60 or more days into the last year.
        if (choices_.percent(3) && !spec_.fullHistory)
            leave = QDate(spec_.lastYear, 1, 1).addDays(60 + choices_.below(270));
        // A leave date within 60 days of the service date is dropped, so that employee stays.
        if (leave.isValid() && leave <= service.addDays(60))
            leave = QDate();

        refhost::EmployeeRecord e;
        e.Master_Id = id;
        e.Surname = QStringLiteral("Employee %1").arg(id);
        e.Forenames = QStringLiteral("Bench");
        e.ServiceDate = oa(service);
        e.StatusDate = oa(service);
        e.LeaveDate = leave.isValid() ? oa(leave) : OADate();
        e.DaysPerWeek = pattern.daysPerWeek;
        e.BasicHours = pattern.basicHours;
        // The rate is drawn in pence and stored at 100 ticks per penny.
        const int pence = 900 + choices_.below(2100);
        e.HourlyRate = Currency::fromTicks(qint64(pence) * 100);
        e.CurrencySymbol = QStringLiteral("£");
        e.WorkingPattern = QString::fromLatin1(pattern.name);
        e.PublicHolidayPlan = QString::fromLatin1(kHolidayPlan);
        if (!refhost::addEmployee(server_, e, why) || !refhost::addJob(server_, id, oa(service), pattern.basicHours, pattern.daysPerWeek, why))
            return false;
        // A rise every January.
        for (int year = spec_.firstYear; year <= spec_.lastYear; ++year) {
            // A simple 3% a year over the first year's rate, truncated. For example, 1500 pence is
            // 150000 ticks, and two years on it is 150000 * 106 / 100 = 159000.
            const qint64 ticks = qint64(pence) * 100 * (100 + 3 * (year - spec_.firstYear)) / 100;
            if (!refhost::addHourlyRate(server_, id, oa(QDate(year, 1, 1)), Currency::fromTicks(ticks), why))
                return false;
        }
        // One in ten changes pattern (and contract) during the period.
        if (choices_.percent(10)) {
            // The change falls 30 or more days into the period. If it falls on or before the
            // service date, no career rows are written and nothing is counted, though its draws
            // are already spent.
            const QDate change = first.addDays(30 + choices_.below(std::max(1, 365 * years - 60)));
            if (change > service) {
                // The next pattern is one of the three after the current one in the list, wrapping
                // round its end.
                const BenchPattern& next = benchPatterns().at((patternIndex + 1 + choices_.below(3)) % benchPatterns().size());
                const QString plan = QString::fromLatin1(kHolidayPlan);
                // The old pattern runs from service to the day before the change, and the new one
                // from the change onward, with a new job row at the change.
                if (!refhost::addCareer(server_, id, oa(service), oa(change.addDays(-1)), plan, e.WorkingPattern, why)
                    || !refhost::addCareer(server_, id, oa(change), OADate(), plan, QString::fromLatin1(next.name), why)
                    || !refhost::addJob(server_, id, oa(change), next.basicHours, next.daysPerWeek, why))
                    return false;
                ++counts_.careerChanges;
            }
        }

        for (const qint32 planId : {plans_.leaveId, plans_.sickId}) {
            rows.plans->AddNew();
            rows.plans->setValue(QStringLiteral("Master_Id"), Value(int(id)));
            rows.plans->setValue(QStringLiteral("Plan_Id"), Value(int(planId)));
            rows.plans->setValue(QStringLiteral("Plan_Type"),
                                 Value(planId == plans_.leaveId ? QStringLiteral("Holiday") : QStringLiteral("Sick")));
            rows.plans->setValue(QStringLiteral("Start_Date"), Value(oa(service)));
            rows.plans->Update();
        }

        addAbsences(id, std::max(first, service), leave.isValid() ? leave : last, *rows.absences);

        // One in ten has override days: a worked Saturday and a weekday off each year.
        if (choices_.percent(10)) {
            for (int year = spec_.firstYear; year <= spec_.lastYear; ++year) {
                // The Saturday is moved forward from a day among the first 350 of the year, and
                // the weekday off skips a weekend to Monday. Type 1 marks the worked Saturday and
                // 0 the day off.
                QDate saturday = QDate(year, 1, 1).addDays(choices_.below(350));
                while (saturday.dayOfWeek() != Qt::Saturday)
                    saturday = saturday.addDays(1);
                QDate off = QDate(year, 1, 1).addDays(choices_.below(350));
                while (off.dayOfWeek() > Qt::Friday)
                    off = off.addDays(1);
                for (const auto& [date, type] : {std::pair{saturday, 1}, std::pair{off, 0}}) {
                    rows.personDays->AddNew();
                    rows.personDays->setValue(QStringLiteral("Master_Id"), Value(int(id)));
                    rows.personDays->setValue(QStringLiteral("WhichDate"), Value(oa(date)));
                    rows.personDays->setValue(QStringLiteral("Type"), Value(type));
                    rows.personDays->Update();
                    ++counts_.overrideDays;
                }
            }
        }
        ++counts_.employees;
        return true;
    }

    // About six absences a year, one after another: holidays of a day to two
    // weeks (some half days, never over the leave year's end), sicknesses of a
    // day to ten (a quarter followed within a week by another, so that they
    // link) and now and then a long sickness.
    void addAbsences(qint32 id, QDate from, QDate until, Recordset& absences)
    {
        QDate cursor = from.addDays(choices_.below(40));
        bool forceSick = false;
        int longSickYear = 0;
        while (cursor < until) {
            // Rolls of 94 to 99 give long sicknesses, 52 to 93 sicknesses and the rest holidays,
            // unless a linked sickness is due.
            const int roll = choices_.below(100);
            bool longSick = roll >= 94;
            // With fullHistory, the first absence from June on, in a year with no long sickness
            // yet, becomes one.
            if (spec_.fullHistory && longSickYear < cursor.year() && cursor.month() >= 6)
                longSick = true;
            const bool sick = forceSick || longSick || roll >= 52;
            QDate end;
            int halfStart = 0, halfEnd = 0;
            if (longSick) {
                end = cursor.addDays(15 + choices_.below(56));
                longSickYear = cursor.year();
            } else if (sick) {
                end = cursor.addDays(choices_.below(10));
            } else {
                end = cursor.addDays(choices_.below(14));
                if (end.year() != cursor.year())
                    end = QDate(cursor.year(), 12, 31);
                const int half = choices_.below(100);
                // A half roll under 12 makes the holiday a single half day on its first day. A
                // roll of 12 to 16 marks a half last day, but only when the holiday spans more
                // than one day.
                if (half < 12) {
                    end = cursor; // a single half day
                    halfStart = 1;
                } else if (half < 17 && end > cursor) {
                    halfEnd = 1;
                }
            }
            end = std::min(end, until);
            absences.AddNew();
            absences.setValue(QStringLiteral("Master_Id"), Value(int(id)));
            absences.setValue(QStringLiteral("Reason"), Value(sick ? QStringLiteral("Sick") : QStringLiteral("Holiday")));
            absences.setValue(QStringLiteral("Start_Date"), Value(oa(cursor)));
            absences.setValue(QStringLiteral("End_Date"), Value(oa(end)));
            absences.setValue(QStringLiteral("Half_Day_Start"), Value(halfStart));
            absences.setValue(QStringLiteral("Half_Day_End"), Value(halfEnd));
            absences.setValue(QStringLiteral("Completed_Absence"), Value(1));
            // For a holiday the && skips these draws, so holidays use fewer draws than sicknesses,
            // and later choices depend on the kinds drawn before.
            absences.setValue(QStringLiteral("Unpaid"), Value(sick && choices_.percent(3) ? 1 : 0));
            absences.setValue(QStringLiteral("Full_Pay"), Value(sick && choices_.percent(3) ? 1 : 0));
            absences.setValue(QStringLiteral("Exclude_From_Entitlement"), Value(choices_.percent(3) ? 1 : 0));
            absences.Update();
            ++counts_.absences;
            if (halfStart || halfEnd)
                ++counts_.halfDays;
            if (forceSick)
                ++counts_.linkedSicknesses;

            // A quarter of sicknesses force the next absence to be a sickness starting 1 to 7 days
            // after this one, counted as linked when it is written. Otherwise the gap is 20 days
            // or more.
            forceSick = sick && choices_.percent(25);
            cursor = end.addDays(forceSick ? 1 + choices_.below(7) : 20 + choices_.below(70));
        }
    }

    ClsServerExe& server_;
    const BenchPlans& plans_;
    const PopulationSpec& spec_;
    PopulationCounts& counts_;
    Choices choices_;
};

} // namespace

bool addEmployees(ClsServerExe& server, const BenchPlans& plans, const PopulationSpec& spec, PopulationCounts* counts,
                  QString* why)
{
    EmployeeWriter writer(server, plans, spec, *counts);
    for (int from = 0; from < spec.employees; from += kChunk)
        if (!writer.writeChunk(from, std::min(spec.employees, from + kChunk), why))
            return false;
    invalidateWorkingCalendar();
    return true;
}

long handSetDailyRows(ClsServerExe& server, quint32 seed, int permille, QString* why)
{
    // A Choices of its own, seeded from the seed XOR a constant, so these draws do not advance the
    // population's.
    Choices choices(seed ^ 0x5eedu);
    if (!server.BeginTrans()) {
        *why = QStringLiteral("cannot begin: ") + server.lastError();
        return -1;
    }
    long changed = 0;
    // A page of rows at a time, in key order: the rows of a large population held at
    // once would be the program's largest use of memory, and not the engine's.
    constexpr int kPage = 20000;
    // Keyset paging: after holds the last Ndx read, whether skipped or changed, and each page asks
    // for the next 20000 working rows above it until a page comes back empty.
    for (Value after = Value(0);;) {
        RecordsetPtr rows = server.FetchSQL(QStringLiteral("SELECT Ndx, Hours FROM DB_OSP_DAILY_BREAKDOWN WHERE Working_Day <> 0 "
                                                           "AND Ndx > ? ORDER BY Ndx LIMIT %1")
                                                .arg(kPage),
                                            {after});
        if (!rows) {
            *why = QStringLiteral("cannot read the daily rows: ") + server.lastError();
            server.RollbackTrans();
            return -1;
        }
        if (rows->EOF_())
            break;
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
            after = rows->value(QStringLiteral("Ndx"));
            // About permille rows in 1000 change, so a permille of 50 changes about 5%.
            if (choices.below(1000) >= permille)
                continue;
            // A clerk records the hours really lost that day: an hour and a half less.
            const double hours = std::max(0.5, rows->value(QStringLiteral("Hours")).toDouble() - 1.5);
            // 7.5 hours becomes 6.0, while 1.0 would drop to -0.5 and is held at 0.5.
            if (server.ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Hours = ?, Hours_Overriden = 1 WHERE Ndx = ?"),
                                  {Value(hours), after})
                != QLatin1String("Success")) {
                *why = QStringLiteral("cannot hand-set a daily row: ") + server.lastError();
                // Every change is in one transaction. Any failure rolls it all back and returns
                // -1; success returns the count changed.
                server.RollbackTrans();
                return -1;
            }
            ++changed;
        }
    }
    if (!server.CommitTrans()) {
        *why = QStringLiteral("cannot commit: ") + server.lastError();
        return -1;
    }
    return changed;
}

} // namespace osp::bench
