// After any sequence of saves, every stored absence, daily row and plan year
// must equal what recalculating the employee from scratch gives.
#include "support/status_text.h"
#include "engine/absence_processing.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include "calendar/working_calendar.h"

#include <QRandomGenerator>

using namespace osp;
using namespace osp::test;

namespace {

// Reads the employee's rows for one query as text, each field as name=value in column order with
// the skipped names left out. A failed read gives the single row "unreadable" so it does not look
// like an empty table.
QStringList tableRows(ClsServerExe& server, const QString& sql, const QStringList& skip)
{
    QStringList rows;
    RecordsetPtr rs = server.FetchSQL(sql, {Value(int(EngineTest::kEmployee))});
    if (!rs)
        return {QStringLiteral("unreadable")};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        QStringList cells;
        for (int f = 0; f < rs->FieldCount(); ++f)
            if (!skip.contains(rs->field(f).name))
                cells << rs->field(f).name + QLatin1Char('=') + rs->value(f).toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Holds the three compared tables, each as a list of row texts in a fixed order.
struct Tables {
    QStringList absences, days, years;
};

// Each table is ordered by keys the same history reproduces. The Ndx of daily and yearly rows is
// left out, so rows rebuilt under new ids still compare equal. Absences keep their Ndx and are
// ordered by it.
Tables snapshot(ClsServerExe& server)
{
    return {tableRows(server, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Ndx"), {}),
            tableRows(server,
                      QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? ORDER BY Absence_Id, Start_Date"),
                      {QStringLiteral("Ndx")}),
            tableRows(server, QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Parent_Id, Start_Date"),
                      {QStringLiteral("Ndx")})};
}

// Compares the sizes first, then row by row up to the shorter list. Rows are compared as
// std::string so gtest prints a differing row in full, with its table and index.
void expectSameRows(const QStringList& incremental, const QStringList& scratch, const char* table)
{
    EXPECT_EQ(incremental.size(), scratch.size()) << table;
    for (int i = 0; i < std::min(incremental.size(), scratch.size()); ++i)
        EXPECT_EQ(incremental.at(i).toStdString(), scratch.at(i).toStdString()) << table << " row " << i;
}

class RecalculationInvariantTest : public EngineTest {};

TEST_P(RecalculationInvariantTest, SavesLeaveNothingStale)
{
    // The sick plan has two bands, waiting days, a return-to-work exclusion, a long-term
    // threshold, two reduced rates and an April fixed year. Paired with a rolling-year holiday
    // plan, this makes one history pass through each of those rules.
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 6, 4, 2}, {5, 0, 10, 5, 5}},
                         [](clsPlanTemplate& p) {
                             p.setWaiting_Days(2);
                             p.setReturn_To_Work_Exclusion_Period(5);
                             p.setLong_Term_Sick_Threshold(8);
                             p.setReducedPay1_Percentage(50);
                             p.setReducedPay2_Percentage(25);
                             p.setFixed_Year_Start_Month(4);
                             p.setFixed_Year_Overlap_Behaviour(OldYear);
                         });
    auto holiday = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 12, 0, 0}},
                            [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    assign(sick, D(2019, 1, 1));
    assign(holiday, D(2019, 1, 1));
    // Adds bank holidays inside the range the absences are drawn from.
    for (OADate bank : {D(2020, 4, 10), D(2020, 4, 13), D(2020, 5, 8), D(2020, 12, 25)})
        addHoliday(QStringLiteral("Bank"), bank);

  // Each seed empties only these four tables. Plans, assignments and bank holidays are kept from
  // above.
  for (quint32 seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    for (const char* table : {"DB_OSP_DAILY_BREAKDOWN", "DB_OSP_ABSENCE", "DB_OSP_YEARLY_BREAKDOWN", "LOG_OSP_AUDIT"})
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)), QStringLiteral("Success"));
    // Each round gets its own seed, shifted by one on Postgres so the two backends run different
    // histories. Worked: round 1 uses 20201214, or 20201215 on Postgres.
    QRandomGenerator random(20201212u + seed * 2u + (isPostgres() ? 1u : 0u));
    struct Held {
        qint32 id;
        QString reason;
        OADate start, end;
    };
    std::vector<Held> held;
    // Returns true when another held absence of the same reason shares a day, with both ends
    // inclusive: 1 to 5 May and 5 to 7 May overlap. except skips the absence being changed; 0 is
    // passed for a new absence.
    auto overlaps = [&](const QString& reason, OADate start, OADate end, qint32 except) {
        for (const Held& h : held)
            if (h.id != except && h.reason == reason && start.day() <= h.end.day() && end.day() >= h.start.day())
                return true;
        return false;
    };
    const OADate first = D(2020, 2, 3);
    // A draw that would overlap is skipped, not retried, so a round may hold fewer than 14
    // absences.
    for (int step = 0; step < 14; ++step) {
        SCOPED_TRACE(step);
        // One draw in four makes a holiday; the rest make a sickness.
        const QString reason = random.bounded(4) == 0 ? QStringLiteral("Holiday") : QStringLiteral("Sick");
        const OADate start = first.addDays(random.bounded(300));
        const OADate end = start.addDays(random.bounded(9));
        // A new absence is created when nothing is held, and otherwise two times in three. The
        // remaining draws change a held absence.
        if (held.empty() || random.bounded(3) != 0) {
            if (overlaps(reason, start, end, 0))
                continue;
            RecordsetPtr rs = absences();
            rs->AddNew();
            rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
            rs->setValue(QStringLiteral("Reason"), Value(reason));
            rs->setValue(QStringLiteral("Start_Date"), Value(start));
            rs->setValue(QStringLiteral("End_Date"), Value(end));
            rs->Update();
            // Each end of the absence is made a half day one time in four.
            const bool halfStart = random.bounded(4) == 0;
            const bool halfEnd = random.bounded(4) == 0;
            ASSERT_EQ(module_->CreateNewAbsenceRecord(rs, false, false, true, halfStart ? IsHalfDay : IsNotHalfDay,
                                                      halfEnd ? IsHalfDay : IsNotHalfDay, start, end, reason),
                      QString());
            held.push_back({rs->value(QStringLiteral("Ndx")).toLong(), reason, start, end});
        } else {
            // target refers into held and is updated after the save, so overlap checks see the
            // stored dates.
            Held& target = held[std::size_t(random.bounded(int(held.size())))];
            if (overlaps(reason, start, end, target.id))
                continue;
            ASSERT_EQ(update(target.id,
                             [&](Recordset& r) {
                                 r.setValue(QStringLiteral("Reason"), Value(reason));
                                 r.setValue(QStringLiteral("Start_Date"), Value(start));
                                 r.setValue(QStringLiteral("End_Date"), Value(end));
                             }),
                      QString());
            target = {target.id, reason, start, end};
        }
    }
    // A round holding fewer than five absences fails the test and ends it.
    ASSERT_GE(held.size(), 5u);

    const Tables incremental = snapshot(server());
    // Works the employee out from scratch; an empty status text means success. Each stored table
    // must then read exactly as it did before.
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());
    const Tables scratch = snapshot(server());
    expectSameRows(incremental.absences, scratch.absences, "DB_OSP_ABSENCE");
    expectSameRows(incremental.days, scratch.days, "DB_OSP_DAILY_BREAKDOWN");
    expectSameRows(incremental.years, scratch.years, "DB_OSP_YEARLY_BREAKDOWN");
  }
}

// A generated world and history per seed: plans with different year rules (one
// in hours, some paying weekends), override days, a change of job and of rate,
// absences with flags and half days, chains of linked sicknesses with a
// long-term threshold, changes of dates, type and flags, removals (often of a
// chain's last absence) and a second plan assignment part way through. After
// each history the stored rows must be what a fresh calculation gives.
// OSP_PROPERTY_SEED=<n> replays one seed.
class GeneratedHistory {
public:
    // The generator is seeded once, so a seed reproduces its world and history only while the
    // draws come in the same order: buildWorld first, then step for each index in turn. Adding or
    // moving a single draw changes every later value.
    GeneratedHistory(EngineTest& test, quint32 seed) : t_(test), seed_(seed), random_(seed) {}

    struct Held {
        qint32 id;
        QString reason;
        OADate start, end;
    };

    // Draws the world's settings, writes the plans, the first two assignments, override days, job
    // facts and rates, and logs each choice for the failure report.
    void buildWorld(ClsServerExe& server)
    {
        const QString tag = QString::number(seed_);
        // Decides the sick plan's overlap rule; the holiday plan gets the opposite one.
        const bool sickNewYear = random_.bounded(2) == 0;
        const bool sickInHours = random_.bounded(3) == 0;
        // A plan counted in hours gets larger band values than one counted in days, with the same
        // two-band shape.
        sick_ = t_.savePlan(QStringLiteral("Sick pay ") + tag, QStringLiteral("Sick"),
                            sickInHours ? std::vector<BandSpec>{{0, 0, 60, 30, 15}, {5, 0, 110, 40, 20}}
                                        : std::vector<BandSpec>{{0, 0, 8, 4, 2}, {5, 0, 14, 6, 4}},
                            [&](clsPlanTemplate& p) {
                                p.setWaiting_Days(qint16(random_.bounded(3)));
                                p.setReturn_To_Work_Exclusion_Period(qint16(random_.bounded(2) * 5));
                                p.setLong_Term_Sick_Threshold(qint16(6 + random_.bounded(10)));
                                p.setReducedPay1_Percentage(50);
                                p.setReducedPay2_Percentage(25);
                                p.setFixed_Year_Start_Month(qint16(random_.bounded(2) == 0 ? 1 : 4));
                                p.setFixed_Year_Overlap_Behaviour(sickNewYear ? NewYear : OldYear);
                                p.setPayable_Saturdays(qint16(random_.bounded(3) == 0));
                                p.setInclude_Sundays(qint16(random_.bounded(2)));
                                p.setPro_Rata_Part_Week_Worker(qint16(random_.bounded(2)));
                                if (sickInHours)
                                    p.setEntitlement_Units(OSPHours);
                            });
        // The holiday plan has the other year rule, so that a change of type moves
        // an absence between rules.
        holiday_ = t_.savePlan(QStringLiteral("Leave ") + tag, QStringLiteral("Holiday"), {{0, 0, 12, 0, 0}},
                               [&](clsPlanTemplate& p) {
                                   p.setFixed_Year_Overlap_Behaviour(sickNewYear ? OldYear : NewYear);
                                   if (random_.bounded(3) == 0)
                                       p.setYear_Type_Flag(RollingYear);
                                   p.setPayable_Saturdays(qint16(random_.bounded(4) == 0));
                               });
        // Takes over from the first sickness plan part way through.
        laterSick_ = t_.savePlan(QStringLiteral("Sick pay later ") + tag, QStringLiteral("Sick"), {{0, 0, 10, 5, 0}},
                                 [&](clsPlanTemplate& p) {
                                     p.setLong_Term_Sick_Threshold(qint16(5 + random_.bounded(6)));
                                     p.setFixed_Year_Overlap_Behaviour(random_.bounded(2) == 0 ? NewYear : OldYear);
                                     p.setWaiting_Days(qint16(random_.bounded(2)));
                                 });
        // Only the first two plans are assigned here. laterSick_ is assigned at the step chosen
        // through setSecondAssignmentStep.
        t_.assign(sick_, D(2019, 1, 1));
        t_.assign(holiday_, D(2019, 1, 1));

        // Override days: some weekends worked, some weekdays off.
        for (int i = 0; i < 6; ++i) {
            // Six days are drawn within 500 days of 1 February 2020. A day with weekday 1 or 7 is
            // stored as type 1, any other day as type 0.
            const OADate day = D(2020, 2, 1).addDays(random_.bounded(500));
            const bool weekend = day.weekday() == 1 || day.weekday() == 7;
            ASSERT_EQ(server.ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type) VALUES (?, ?, ?)"),
                                        {Value(int(EngineTest::kEmployee)), Value(day), Value(weekend ? 1 : 0)}),
                      QStringLiteral("Success"));
            log_ << QStringLiteral("override %1 %2").arg(formatIsoDate(day)).arg(weekend ? 1 : 0);
        }
        // Drops the working calendar so the new override days are read.
        invalidateWorkingCalendar();

        // A change of job (days and hours a week) and of hourly rate.
        const OADate jobChange = D(2020, 3, 2).addDays(random_.bounded(400));
        const bool partTime = random_.bounded(2) == 0;
        EmployeeFacts before = facts(5, 37.5f);
        EmployeeFacts after = partTime ? facts(3, 22.5f) : facts(5, 37.5f);
        // The host holds the earlier facts with no start date, then the new facts from the change.
        t_.host_->addEmployee(EngineTest::kEmployee, OADate(), OADate(), before);
        t_.host_->addEmployee(EngineTest::kEmployee, jobChange, OADate(), after);
        // HOST_JOBS holds the same two jobs, one from 4 January 2010 and one from the change, for
        // the job-dates query set below.
        ASSERT_EQ(server.ExecuteSQL(QStringLiteral("INSERT INTO HOST_JOBS VALUES (?, ?, ?, ?)"),
                                    {Value(int(EngineTest::kEmployee)), Value(D(2010, 1, 4)), Value(37.5), Value(5.0)}),
                  QStringLiteral("Success"));
        ASSERT_EQ(server.ExecuteSQL(QStringLiteral("INSERT INTO HOST_JOBS VALUES (?, ?, ?, ?)"),
                                    {Value(int(EngineTest::kEmployee)), Value(jobChange), Value(double(after.BasicHours)),
                                     Value(double(after.DaysPerWeek))}),
                  QStringLiteral("Success"));
        t_.host_->setJobDatesSQL(EngineTest::kEmployee,
                                 QStringLiteral("SELECT Start_Date, Basic_Hours, Days_Per_Week FROM HOST_JOBS WHERE Master_Id = %1")
                                     .arg(EngineTest::kEmployee));
        // Rates change on fixed dates (so that each seed overwrites the last one's).
        for (OADate from : {D(2020, 6, 1), D(2021, 1, 1)})
            t_.host_->setHourlyRate(EngineTest::kEmployee, from, Currency::fromUnits(8 + random_.bounded(6)));
        log_ << QStringLiteral("sick %1%2, holiday %3, job change %4%5")
                    .arg(sickNewYear ? QStringLiteral("NewYear") : QStringLiteral("OldYear"))
                    .arg(sickInHours ? QStringLiteral(" in hours") : QString())
                    .arg(sickNewYear ? QStringLiteral("OldYear") : QStringLiteral("NewYear"))
                    .arg(formatIsoDate(jobChange))
                    .arg(partTime ? QStringLiteral(" to part time") : QString());
    }

    // One step of the history; false stops it with a failure already reported.
    bool step(int index)
    {
        // The choice is drawn only when something is held; with nothing held it is 0, which means
        // a create. The draw happens before the assignment check, so that step consumes one draw
        // as well.
        const int choice = held_.empty() ? 0 : int(random_.bounded(100));
        if (index == secondAssignmentStep_) {
            const OADate from = D(2020, 9, 1).addDays(random_.bounded(150));
            log_ << QStringLiteral("assign the later plan from %1").arg(formatIsoDate(from));
            EXPECT_EQ(t_.module_->AssignPlan(EngineTest::kEmployee, laterSick_, from), CreateAbsencePlanSuccess);
            return true;
        }
        // Worked split of the 0 to 99 draw: below 35 creates, 35 to 54 continues a sickness, 55 to
        // 79 changes, 80 to 91 removes the last sickness, and 92 to 99 removes any absence.
        if (choice < 35)
            return create(randomReason(), randomStart(), -1);
        if (choice < 55)
            return continueSickness();
        if (choice < 80)
            return change();
        return remove(choice < 92);
    }

    const std::vector<Held>& held() const { return held_; }
    QString log() const { return log_.join(QLatin1Char('\n')); }
    // The default of -1 matches no step index, so no second assignment is made.
    void setSecondAssignmentStep(int step) { secondAssignmentStep_ = step; }

private:
    // Builds host facts with service and status dates of 4 January 2010 and the given days and
    // hours a week.
    static EmployeeFacts facts(float days, float hours)
    {
        EmployeeFacts f;
        f.Surname = QStringLiteral("O'Brien");
        f.ServiceDate = D(2010, 1, 4);
        f.StatusDate = D(2010, 1, 4);
        f.DaysPerWeek = days;
        f.BasicHours = hours;
        f.WorkingPattern = QStringLiteral("Office");
        f.CurrencySymbol = QStringLiteral("£");
        return f;
    }

    QString randomReason() { return random_.bounded(3) == 0 ? QStringLiteral("Holiday") : QStringLiteral("Sick"); }
    OADate randomStart() { return D(2020, 2, 3).addDays(random_.bounded(480)); }

    bool overlaps(const QString& reason, OADate start, OADate end, qint32 except) const
    {
        for (const Held& h : held_)
            if (h.id != except && h.reason == reason && start.day() <= h.end.day() && end.day() >= h.start.day())
                return true;
        return false;
    }

    // One 0 to 9 draw sets at most one flag: 0 unpaid, 1 full pay, 2 excluded from entitlement, 3
    // to 9 none.
    void setFlags(Recordset& r)
    {
        const int flag = int(random_.bounded(10));
        r.setValue(QStringLiteral("Unpaid"), Value(flag == 0 ? 1 : 0));
        r.setValue(QStringLiteral("Full_Pay"), Value(flag == 1 ? 1 : 0));
        r.setValue(QStringLiteral("Exclude_From_Entitlement"), Value(flag == 2 ? 1 : 0));
    }

    // The year-end refusal is an expected outcome: the step is skipped without holding the absence
    // or failing.
    static bool refusedAtYearEnd(const QString& result)
    {
        return result == QLatin1String("The absence entered overlaps the year end.");
    }

    bool create(const QString& reason, OADate start, int length)
    {
        // A negative length draws 0 to 11 extra days.
        const OADate end = start.addDays(length >= 0 ? length : int(random_.bounded(12)));
        // An overlapping draw counts as a success, so the history goes on.
        if (overlaps(reason, start, end, 0))
            return true;
        RecordsetPtr rs = t_.absences();
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(EngineTest::kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(reason));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        rs->setValue(QStringLiteral("End_Date"), Value(end));
        setFlags(*rs);
        rs->Update();
        const bool halfStart = random_.bounded(6) == 0;
        const bool halfEnd = random_.bounded(6) == 0;
        log_ << QStringLiteral("create %1 %2 %3%4%5")
                    .arg(reason, formatIsoDate(start), formatIsoDate(end))
                    .arg(halfStart ? QStringLiteral(" half start") : QString())
                    .arg(halfEnd ? QStringLiteral(" half end") : QString());
        const QString result = t_.module_->CreateNewAbsenceRecord(rs, false, false, true, halfStart ? IsHalfDay : IsNotHalfDay,
                                                                  halfEnd ? IsHalfDay : IsNotHalfDay, start, end, reason);
        if (refusedAtYearEnd(result))
            return true;
        EXPECT_EQ(result, QString());
        // Any other non-empty result is a failure that has already been reported, and false stops
        // the history.
        if (!result.isEmpty())
            return false;
        held_.push_back({rs->value(QStringLiteral("Ndx")).toLong(), reason, start, end});
        return true;
    }

    // A sickness that starts just after another ends (over a weekend, often): a chain.
    bool continueSickness()
    {
        // Finds the sickness with the latest start.
        const Held* last = nullptr;
        for (const Held& h : held_)
            if (h.reason == QLatin1String("Sick") && (!last || h.start.day() > last->start.day()))
                last = &h;
        if (!last)
            return create(QStringLiteral("Sick"), randomStart(), -1);
        OADate start = last->end.addDays(1);
        // Weekend days are stepped over, so a chain ending on a Friday continues on the Monday
        // after.
        while (start.weekday() == 1 || start.weekday() == 7)
            start = start.addDays(1);
        if (random_.bounded(4) == 0)
            start = start.addDays(1); // now and then a working day between: no link
        // The new sickness ends 2 to 11 days after its start.
        return create(QStringLiteral("Sick"), start, 2 + int(random_.bounded(10)));
    }

    bool change()
    {
        Held& target = held_[std::size_t(random_.bounded(int(held_.size())))];
        const int what = int(random_.bounded(3));
        Held next = target;
        // what is 0 for a change of type only, 1 for new start and end dates, or 2 for a new end
        // counted from the old start together with new flags.
        if (what == 0) {
            // A change of type only, so that the absence keeps its neighbours.
            next.reason = target.reason == QLatin1String("Sick") ? QStringLiteral("Holiday") : QStringLiteral("Sick");
        } else if (what == 1) {
            next.start = randomStart();
            next.end = next.start.addDays(random_.bounded(10));
        } else {
            next.end = target.start.addDays(random_.bounded(12));
        }
        // A change that would overlap another absence of its new reason is skipped.
        if (overlaps(next.reason, next.start, next.end, target.id))
            return true;
        log_ << QStringLiteral("change %1 (%2 %3 %4) to %5 %6 %7")
                    .arg(target.id)
                    .arg(target.reason, formatIsoDate(target.start), formatIsoDate(target.end), next.reason,
                         formatIsoDate(next.start), formatIsoDate(next.end));
        const QString result = t_.update(target.id, [&](Recordset& r) {
            r.setValue(QStringLiteral("Reason"), Value(next.reason));
            r.setValue(QStringLiteral("Start_Date"), Value(next.start));
            r.setValue(QStringLiteral("End_Date"), Value(next.end));
            if (what == 2)
                setFlags(r);
        });
        if (refusedAtYearEnd(result))
            return true;
        EXPECT_EQ(result, QString());
        // held is updated before the result is checked. A false return stops the history, so the
        // mismatch is never used.
        target = next;
        return result.isEmpty();
    }

    // Mostly the last sickness (the end of its chain), otherwise any absence.
    bool remove(bool lastSickness)
    {
        // Starts from a random pick. When lastSickness is set, the pick becomes the
        // latest-starting sickness, and a non-sick pick gives way to any sickness first. With no
        // sickness held, the random pick stands.
        std::size_t which = std::size_t(random_.bounded(int(held_.size())));
        if (lastSickness) {
            for (std::size_t i = 0; i < held_.size(); ++i)
                if (held_[i].reason == QLatin1String("Sick")
                    && (held_[which].reason != QLatin1String("Sick") || held_[i].start.day() > held_[which].start.day()))
                    which = i;
        }
        const Held gone = held_[which];
        log_ << QStringLiteral("remove %1 %2 %3").arg(gone.reason, formatIsoDate(gone.start), formatIsoDate(gone.end));
        EXPECT_EQ(t_.module_->RemoveAbsenceRecord(gone.start, gone.end, EngineTest::kEmployee, gone.reason),
                  QStringLiteral("Success - Remove absence record successful."));
        // The absence is dropped from held whatever the removal returned; a wrong result has
        // already been reported.
        held_.erase(held_.begin() + std::ptrdiff_t(which));
        return true;
    }

    // A reference to the running test, which must outlive this object.
    EngineTest& t_;
    quint32 seed_;
    QRandomGenerator random_;
    std::shared_ptr<clsPlanTemplate> sick_, holiday_, laterSick_;
    std::vector<Held> held_;
    QStringList log_;
    int secondAssignmentStep_ = -1;
};

TEST_P(RecalculationInvariantTest, GeneratedHistoriesMatchAFreshCalculation)
{
    // HOST_JOBS is created once per test run, and each seed empties it.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TABLE HOST_JOBS (Master_Id integer, Start_Date date, "
                                                 "Basic_Hours double precision, Days_Per_Week double precision)")),
              QStringLiteral("Success"));
    for (OADate bank : {D(2020, 4, 10), D(2020, 4, 13), D(2020, 12, 25), D(2021, 1, 1), D(2021, 4, 2)})
        addHoliday(QStringLiteral("Bank"), bank);
    bool replay = false;
    // A number in OSP_PROPERTY_SEED runs only that seed; when it is unset or not a number, seeds 1
    // to 10 run.
    const quint32 only = qEnvironmentVariable("OSP_PROPERTY_SEED").toUInt(&replay);
    const quint32 first = replay ? only : 1, last = replay ? only : 10;
    for (quint32 seed = first; seed <= last; ++seed) {
        // This time plans and override days are emptied too, because each world saves its own.
        for (const char* table : {"DB_OSP_DAILY_BREAKDOWN", "DB_OSP_ABSENCE", "DB_OSP_YEARLY_BREAKDOWN", "LOG_OSP_AUDIT",
                                  "DB_OSP_PLANS", "REF_SHIFT_PERSON_DAYS", "HOST_JOBS"})
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)), QStringLiteral("Success"));
        // Worked: seed 3 gives world seed 23757, or 23758 on Postgres. The trace shows both the
        // world seed and the value that replays it.
        const quint32 worldSeed = seed * 7919u + (isPostgres() ? 1u : 0u);
        SCOPED_TRACE(QStringLiteral("seed %1 (replay with OSP_PROPERTY_SEED=%2)").arg(worldSeed).arg(seed).toStdString());
        GeneratedHistory history(*this, worldSeed);
        history.buildWorld(server());
        if (HasFatalFailure())
            return;
        // Every third seed has no second assignment. The others assign it at step 8 plus seed mod
        // 8: seed 1 at step 9, seed 10 at step 10.
        history.setSecondAssignmentStep(seed % 3 == 0 ? -1 : int(8 + seed % 8));
        // Runs 22 steps, stopping at the first step that returns false.
        for (int step = 0; step < 22; ++step)
            if (!history.step(step))
                break;

        const Tables incremental = snapshot(server());
        ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());
        const Tables scratch = snapshot(server());
        // HasFailure covers the whole test so far, so the history is printed only when these
        // comparisons bring the test's first failure.
        const bool failedBefore = HasFailure();
        expectSameRows(incremental.absences, scratch.absences, "DB_OSP_ABSENCE");
        expectSameRows(incremental.days, scratch.days, "DB_OSP_DAILY_BREAKDOWN");
        expectSameRows(incremental.years, scratch.years, "DB_OSP_YEARLY_BREAKDOWN");
        if (HasFailure() && !failedBefore)
            ADD_FAILURE() << "history of seed " << worldSeed << ":\n" << history.log().toStdString();
    }
}

// A long history (an absence a week for three years, chains among them) worked
// out once, then an absence added before all the others: what every later
// absence, daily row and plan year becomes equals a fresh calculation.
TEST_P(RecalculationInvariantTest, AnAbsenceAddedBeforeALongHistory)
{
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 5}},
                         [](clsPlanTemplate& p) {
                             p.setWaiting_Days(1);
                             p.setLong_Term_Sick_Threshold(6);
                             p.setReducedPay1_Percentage(50);
                             p.setFixed_Year_Overlap_Behaviour(OldYear);
                         });
    auto holiday = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                            [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    assign(sick, D(2019, 1, 1));
    assign(holiday, D(2019, 1, 1));
    // Selecting by Ndx 0 gives a record set with the absence table's columns, to which the weekly
    // rows are added.
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    ASSERT_TRUE(rs);
    QRandomGenerator random(31u + (isPostgres() ? 1u : 0u));
    // Covers the Mondays from 13 January 2020 to the last one before 1 December 2022, which is 151
    // weeks.
    for (OADate monday = D(2020, 1, 13); monday.day() < D(2022, 12, 1).day(); monday = monday.addDays(7)) {
        // Three weeks in five get a sickness; the rest get a holiday.
        const bool isSick = random.bounded(5) < 3;
        // Wednesday to Friday, now and then continued on the Monday after (a chain).
        const OADate start = isSick && random.bounded(4) == 0 ? monday : monday.addDays(2);
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(isSick ? QStringLiteral("Sick") : QStringLiteral("Holiday")));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        // Each absence lasts one to three days.
        rs->setValue(QStringLiteral("End_Date"), Value(start.addDays(random.bounded(3))));
        rs->Update();
    }
    // All rows are written in one batch. A single full recalculation then builds their days and
    // years, giving the stored state that the new absence changes.
    ASSERT_TRUE(server().BatchUpdate2(rs)) << server().lastError().toStdString();
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());

    // 6 to 8 January 2020 comes before the first weekly absence, so any later absence may have to
    // be worked out again.
    create(QStringLiteral("Sick"), D(2020, 1, 6), D(2020, 1, 8));
    const Tables incremental = snapshot(server());
    // 151 weekly absences plus the new one.
    ASSERT_GT(incremental.absences.size(), 140);
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());
    const Tables scratch = snapshot(server());
    expectSameRows(incremental.absences, scratch.absences, "DB_OSP_ABSENCE");
    expectSameRows(incremental.days, scratch.days, "DB_OSP_DAILY_BREAKDOWN");
    expectSameRows(incremental.years, scratch.years, "DB_OSP_YEARLY_BREAKDOWN");
}

// Saving one absence of an employee with years of history runs a fixed number
// of statements, however long the absence.
TEST_P(RecalculationInvariantTest, ASaveRunsAFixedNumberOfStatements)
{
    // A single band of 30 full-pay and 30 reduced-pay days.
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 30, 30, 0}},
                         [](clsPlanTemplate& p) { p.setFixed_Year_Overlap_Behaviour(OldYear); });
    assign(sick, D(2018, 1, 1));
    qint32 last = 0;
    // Two years of history before it; the saves below stay inside one plan year.
    for (int i = 0; i < 12; ++i)
        last = create(QStringLiteral("Sick"), D(2018, 1, 8).addDays(i * 60), D(2018, 1, 9).addDays(i * 60));
    // Eight more absences, 30 days apart from 6 January 2020. The last starts on 3 August 2020 and
    // is the one the saves change.
    for (int i = 0; i < 8; ++i)
        last = create(QStringLiteral("Sick"), D(2020, 1, 6).addDays(i * 30), D(2020, 1, 7).addDays(i * 30));
    // Counts the statements run by one save that moves the end of that last absence.
    auto statementsFor = [&](OADate end) {
        const qint64 before = server().statementCount();
        EXPECT_EQ(update(last, [&](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(end)); }), QString());
        return server().statementCount() - before;
    };
    // The last absence's start: 6 January 2020 plus 7 times 30 days is 3 August 2020.
    const OADate start = D(2020, 1, 6).addDays(7 * 30);
    statementsFor(start.addDays(2)); // warm the caches a first save fills
    // The short save spans 4 days and the long save 91.
    const qint64 shortSave = statementsFor(start.addDays(3));
    const qint64 longSave = statementsFor(start.addDays(90));
    EXPECT_LE(shortSave, 40);
    // A difference of at most two statements shows that the count does not grow with the absence's
    // length.
    EXPECT_LE(std::abs(longSave - shortSave), 2) << "short " << shortSave << ", long " << longSave;
    // One daily row per calendar day, from the start to 90 days later inclusive.
    EXPECT_EQ(days(last)->RecordCount(), 91);
}

OSP_INSTANTIATE_DB_TESTS(RecalculationInvariantTest);

} // namespace
