/*
 * Checks that the bulk absence recalculation stores the same results as recalculating each
 * employee on their own. A seeded generator fills the database, and one bulk run is made and its
 * rows snapshotted. forgetResults then clears every computed value while keeping the generated
 * input, each employee is recalculated alone, and the second snapshot must match the first row for
 * row. The snapshot leaves out columns that are rewritten with new values on every run, so only
 * computed results are compared.
 */
#include "support/status_text.h"
#include "engine_fixture.h"
#include "plans/plan_db_helpers.h"

#include "engine/absence_processing.h"
#include "engine/recalculate_absence_data.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace osp;
using namespace osp::test;

namespace {

// A population of generated employees (full and part time, two plans with
// service bands, waiting days, bank holidays, unpaid and full-pay absences):
// the bulk recalculation, which shares templates and the calendar across
// employees, must give exactly what recalculating each employee alone gives.
class BulkRecalculationTest : public EngineTest {
public:
    // The ids run from 1001 to 1240, one per generated employee.
    static constexpr int kEmployees = 240;
    static constexpr qint32 kFirstId = 1001;

    // A small deterministic generator, so that failures can be replayed.
    quint32 next()
    {
        // A linear congruential step. quint32 arithmetic wraps modulo 2^32.
        seed_ = seed_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat over short cycles, so only the top 24 bits are
        // returned.
        return seed_ >> 8;
    }
    // Gives 0 to n-1, and n must be positive. Every draw advances one shared sequence, so adding
    // or moving a call changes everything generated after it.
    int below(int n) { return int(next() % quint32(n)); }

    void addPartTimePattern()
    {
        // A Part shift plan, whose working dates are listed one by one below.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                                     "IgnoreCompHol, PlanRecursive) VALUES ('Part', 0, 0, 0, 0)")),
                  QStringLiteral("Success"));
        // Rows of the Part pattern are added to this recordset and written in one BatchUpdate2
        // call. The query selects Ndx 0.
        RecordsetPtr days = server().FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_DAYS WHERE Ndx = 0"));
        // Covers 2019 to 2022, wider than the absences of 2020 and 2021.
        for (OADate d = D(2019, 1, 1); d.day() <= D(2022, 12, 31).day(); d = d.addDays(1)) {
            if (d.weekday() < 2 || d.weekday() > 4) // Monday to Wednesday
                continue;
            days->AddNew();
            days->setValue(QStringLiteral("Plan_Name"), Value(QStringLiteral("Part")));
            days->setValue(QStringLiteral("WhichDate"), Value(d));
            days->setValue(QStringLiteral("Type"), Value(1));
            days->Update();
        }
        ASSERT_TRUE(server().BatchUpdate2(days)) << server().lastError().toStdString();
    }

    void populate()
    {
        addPartTimePattern();
        // Bank holidays under the plan name Bank, which every employee is given below.
        for (OADate day : {D(2020, 4, 10), D(2020, 4, 13), D(2020, 5, 8), D(2020, 12, 25), D(2020, 12, 28), D(2021, 1, 1),
                           D(2021, 4, 2), D(2021, 4, 5)})
            addHoliday(QStringLiteral("Bank"), day);
        // The holiday plan is valid in 2020 only and has two bands. The sick plan, on a rolling
        // year with one waiting day and reduced pay 1 at 50%, produces the waiting and reduced-pay
        // days the test later requires.
        auto leave = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 20, 0, 0}, {5, 0, 25, 0, 0}},
                              [](clsPlanTemplate& p) {
                                  p.setCurrent_Valid_Start(D(2020, 1, 1));
                                  p.setCurrent_Valid_End(D(2020, 12, 31));
                              });
        auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 5, 5, 0}, {2, 0, 15, 15, 5}},
                             [](clsPlanTemplate& p) {
                                 p.setYear_Type_Flag(RollingYear);
                                 p.setWaiting_Days(1);
                                 p.setReducedPay1_Percentage(50);
                             });

        // Plans and absences are collected in recordsets here and written in two batches after the
        // loop.
        RecordsetPtr plans = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = 0"));
        RecordsetPtr absences = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
        for (int i = 0; i < kEmployees; ++i) {
            const qint32 id = kFirstId + i;
            // About one employee in three is part time.
            const bool partTime = below(3) == 0;
            EmployeeFacts facts;
            facts.Surname = QStringLiteral("Employee %1").arg(id);
            // Service dates fall between 2008 and 2019, and days run 1 to 28, which every month
            // has.
            facts.ServiceDate = D(2008 + below(12), 1 + below(12), 1 + below(28));
            facts.StatusDate = facts.ServiceDate;
            facts.DaysPerWeek = partTime ? 3 : 5;
            facts.BasicHours = partTime ? 22.5f : 37.5f;
            facts.WorkingPattern = partTime ? QStringLiteral("Part") : QStringLiteral("Office");
            facts.PublicHolidayPlan = QStringLiteral("Bank");
            host_->addEmployee(id, OADate(), OADate(), facts);
            // Hourly rates of 8 to 20 whole units.
            host_->setHourlyRate(id, OADate(), Currency::fromUnits(8 + below(13)));
            host_->setWorkingPattern(id, OADate(), facts.WorkingPattern);
            // Every employee gets both plans from 1 January 2020.
            for (const auto& plan : {leave, sick}) {
                plans->AddNew();
                plans->setValue(QStringLiteral("Master_Id"), Value(int(id)));
                plans->setValue(QStringLiteral("Plan_Id"), Value(int(plan->Plan_Id())));
                plans->setValue(QStringLiteral("Plan_Type"), Value(plan->Plan_Type()));
                plans->setValue(QStringLiteral("Start_Date"), Value(D(2020, 1, 1)));
                plans->Update();
            }
            // About six absences a year, one after the other, over two years.
            OADate cursor = D(2020, 1, 2).addDays(below(20));
            // The first absence starts between 2 and 21 January 2020, and absences keep starting
            // until 1 December 2021. One time in four the next begins 1 to 3 days after the last
            // ends, otherwise 10 to 89 days after.
            while (cursor.day() < D(2021, 12, 1).day()) {
                const bool sickness = below(2) == 0;
                // Counting both ends, a sickness lasts 1 to 12 days and a holiday 1 to 8.
                const OADate end = cursor.addDays(below(sickness ? 12 : 8));
                absences->AddNew();
                absences->setValue(QStringLiteral("Master_Id"), Value(int(id)));
                absences->setValue(QStringLiteral("Reason"), Value(sickness ? QStringLiteral("Sick") : QStringLiteral("Holiday")));
                absences->setValue(QStringLiteral("Start_Date"), Value(cursor));
                absences->setValue(QStringLiteral("End_Date"), Value(end));
                absences->setValue(QStringLiteral("Completed_Absence"), Value(1));
                // Unpaid and Full_Pay are drawn separately, each set for about one absence in
                // fifteen.
                absences->setValue(QStringLiteral("Unpaid"), Value(below(15) == 0 ? 1 : 0));
                absences->setValue(QStringLiteral("Full_Pay"), Value(below(15) == 0 ? 1 : 0));
                absences->Update();
                // Close gaps now and then, so that sicknesses link.
                cursor = end.addDays(below(4) == 0 ? 1 + below(3) : 10 + below(80));
            }
        }
        ASSERT_TRUE(server().BatchUpdate2(plans)) << server().lastError().toStdString();
        ASSERT_TRUE(server().BatchUpdate2(absences)) << server().lastError().toStdString();
    }

    // Every stored result, one text per row, without the keys the database hands out.
    QStringList snapshot()
    {
        // Each row starts with its query, so rows of different tables never match, and the list is
        // sorted, so the order rows were written in does not matter.
        QStringList rows;
        const struct {
            const char* sql;
        } tables[] = {
            {"SELECT * FROM DB_OSP_ABSENCE"},
            {"SELECT * FROM DB_OSP_DAILY_BREAKDOWN"},
            {"SELECT * FROM DB_OSP_YEARLY_BREAKDOWN"},
        };
        for (const auto& table : tables) {
            RecordsetPtr rs = server().FetchSQL(QString::fromLatin1(table.sql));
            EXPECT_TRUE(rs);
            if (!rs)
                continue;
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                QStringList values{QString::fromLatin1(table.sql)};
                for (int f = 0; f < rs->FieldCount(); ++f) {
                    const QString name = rs->field(f).name;
                    // Change_Date differs between runs. Ndx is kept only for absences, which
                    // forgetResults updates in place, while breakdown rows are deleted and
                    // rewritten under new keys. The pointer comparison with tables[0].sql holds
                    // because both name the same array element.
                    if (name == QLatin1String("Change_Date") || (name == QLatin1String("Ndx") && table.sql != tables[0].sql))
                        continue;
                    values << name + QLatin1Char('=') + rs->value(f).toString();
                }
                rows << values.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }

    void forgetResults()
    {
        // Removes both breakdowns and resets the computed absence columns, leaving the generated
        // input as it was.
        for (const char* sql : {"DELETE FROM DB_OSP_DAILY_BREAKDOWN", "DELETE FROM DB_OSP_YEARLY_BREAKDOWN",
                                "UPDATE DB_OSP_ABSENCE SET OSP_Sick_Start_Date = NULL, Continuous_Period = 0, "
                                "Full_Pay_Days_In_Period = 0, No_Pay_Days_In_Period = 0, Working_Days_Lost = 0, "
                                "Absence_Cost_In_Period = 0, Plan_Name = NULL"})
            ASSERT_EQ(server().ExecuteSQL(QString::fromLatin1(sql)), QStringLiteral("Success")) << sql;
        // Drops the cached working calendar, so the per-employee runs build it again rather than
        // reuse the bulk run's.
        invalidateWorkingCalendar();
    }

    // A fixed start, so every run generates the same population.
    quint32 seed_ = 20201231u;
};

TEST_P(BulkRecalculationTest, TheBulkRunEqualsEachEmployeeAlone)
{
    populate();
    // An ASSERT failing inside a helper returns only from that helper, so the fatal failure is
    // checked here.
    if (HasFatalFailure())
        return;

    const BulkRunResult bulk = RecalculateAbsenceData(session(), true, false, true, QString(), false, false, nullptr);
    ASSERT_TRUE(bulk.ok()) << bulk.failures.join(QLatin1Char('\n')).toStdString() << bulk.message.toStdString();
    // Every generated employee was processed.
    EXPECT_EQ(bulk.employees, kEmployees);
    const QStringList together = snapshot();
    // Enough was worked out for the comparison to mean something.
    const long paidDays = countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Full_Pay_Ratio > 0"));
    const long reducedDays = countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Reduced_Pay1_Ratio > 0"));
    const long waitingDays = countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Waiting_Day <> 0"));
    // On average more than ten paid days and more than one plan-year row per employee, plus some
    // reduced-pay and waiting days.
    EXPECT_GT(paidDays, kEmployees * 10);
    EXPECT_GT(reducedDays, 0);
    EXPECT_GT(waitingDays, 0);
    EXPECT_GT(countRows(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")), kEmployees);

    forgetResults();
    // An empty status text means the employee was recalculated without error.
    for (int i = 0; i < kEmployees; ++i)
        ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kFirstId + i)), QString()) << kFirstId + i;
    const QStringList alone = snapshot();

    // Sizes first, then the first differing row stops the test and is reported.
    ASSERT_EQ(together.size(), alone.size());
    for (qsizetype r = 0; r < together.size(); ++r)
        ASSERT_EQ(together[r], alone[r]) << "first difference at row " << r;
}

OSP_INSTANTIATE_DB_TESTS(BulkRecalculationTest);

} // namespace
