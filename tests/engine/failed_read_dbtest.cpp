#include "support/status_text.h"
#include "engine_fixture.h"

#include "calendar/working_calendar.h"
#include "engine/absence_operations.h"
#include "engine/recalculate_absence_data.h"

#include <gtest/gtest.h>

#include <functional>

using namespace osp;
using namespace osp::test;

namespace {

// A read that fails is not "there is nothing": an employee whose plan, bands,
// assignments, plan years or calendar could not be read must keep every row he
// had, and the operation must say it failed. Each table is taken away in turn
// (renamed) while each operation runs, then put back.
class FailedReadTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 3, 2, 0}},
                             [](clsPlanTemplate& p) { p.setReducedPay1_Percentage(50); });
        assign(plan, D(2020, 1, 1));
        create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 6));
        create(QStringLiteral("Sick"), D(2020, 6, 1), D(2020, 6, 2));
    }

    // Every stored row of the component's calculated tables, value by value.
    QStringList storedRows()
    {
        QStringList out;
        for (const char* table : {"DB_OSP_ABSENCE", "DB_OSP_DAILY_BREAKDOWN", "DB_OSP_YEARLY_BREAKDOWN", "DB_OSP_PLANS",
                                  "LOG_OSP_AUDIT"}) {
            RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM %1 ORDER BY Ndx").arg(QLatin1String(table)));
            if (!rs)
                return {QStringLiteral("<%1 unreadable>").arg(QLatin1String(table))};
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                QStringList values;
                for (int f = 0; f < rs->FieldCount(); ++f)
                    values << rs->value(f).toString();
                out << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    bool rename(const QString& from, const QString& to)
    {
        return server().ExecuteSQL(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to)) == QLatin1String("Success");
    }
};

TEST_P(FailedReadTest, AnOperationWhoseReadFailsFailsAndChangesNothing)
{
    const QStringList before = storedRows();
    ASSERT_EQ(before.filter(QStringLiteral("DB_OSP_DAILY_BREAKDOWN:")).size(), 7);

    // What each operation reported; "" means it claimed success.
    struct Operation {
        const char* name;
        std::function<QString()> run;
    };
    const Operation operations[] = {
        {"bulk recalculation",
         [this] {
             const BulkRunResult result = RecalculateAbsenceData(session(), false, false, true, QString(), false, false, nullptr);
             return result.failures.join(QLatin1Char(';')) + result.message;
         }},
        {"recalculating the employee", [this] { return test::statusText(UpdateAbsenceRecords(session(), kEmployee, OADate(), false, QString())); }},
        {"adding an absence",
         [this] {
             RecordsetPtr rs = absences();
             rs->AddNew();
             rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
             rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
             rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 4, 6)));
             rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 4, 7)));
             rs->Update();
             return module_->CreateNewAbsenceRecord(rs);
         }},
        {"changing an absence",
         [this] {
             RecordsetPtr rs = absences();
             rs->MoveFirst();
             rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 5)));
             rs->Update();
             return module_->UpdateAbsenceRecord(rs);
         }},
        {"removing an absence",
         [this] {
             // The later absence is worked out again, so everything is read.
             const QString result = module_->RemoveAbsenceRecord(D(2020, 3, 2), D(2020, 3, 6), kEmployee, QStringLiteral("Sick"));
             return result.startsWith(QLatin1String("Success")) ? QString() : result;
         }},
    };
    // The tables the calculation reads besides the employee's own rows.
    for (const char* table : {"REF_OSP_PLAN_TEMPLATES", "REF_OSP_PLAN_ENTITLEMENT_BANDS", "REF_SHIFT_DAYS",
                              "REF_SHIFT_PLANS", "SYS_BANK_HOLIDAYS", "DB_OSP_YEARLY_BREAKDOWN", "DB_OSP_PLANS"}) {
        for (const Operation& op : operations) {
            const QString name = QLatin1String(table);
            const QString away = name + QStringLiteral("_AWAY");
            invalidateWorkingCalendar(); // the calendar is read afresh, as after any change to it
            ASSERT_TRUE(rename(name, away)) << table << ": " << server().lastError().toStdString();
            const QString outcome = op.run();
            ASSERT_TRUE(rename(away, name)) << table << ": " << server().lastError().toStdString();
            EXPECT_FALSE(outcome.isEmpty()) << op.name << " claimed success without " << table;
            EXPECT_EQ(storedRows(), before) << op.name << " changed rows without " << table;
        }
    }

    // With every table back the same operations work again.
    invalidateWorkingCalendar();
    EXPECT_EQ(operations[0].run(), QString());
    EXPECT_EQ(storedRows().filter(QStringLiteral("DB_OSP_DAILY_BREAKDOWN:")).size(), 7);
}

TEST_P(FailedReadTest, AFailedReadOfOneEmployeeLeavesTheOthersToTheRun)
{
    addOfficeEmployee(202, D(2010, 1, 4), 12);
    // Employee 202 has no plan: his absence is worked out without one, and that is right.
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(202));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 3)));
    rs->Update();
    ASSERT_EQ(module_->CreateNewAbsenceRecord(rs), QString());

    // The templates break while employee 101 is read (his plan is the only one asked for).
    const QStringList before = storedRows();
    ASSERT_TRUE(rename(QStringLiteral("REF_OSP_PLAN_TEMPLATES"), QStringLiteral("REF_OSP_PLAN_TEMPLATES_AWAY")));
    const BulkRunResult result = RecalculateAbsenceData(session(), false, false, true, QString(), false, false, nullptr);
    ASSERT_TRUE(rename(QStringLiteral("REF_OSP_PLAN_TEMPLATES_AWAY"), QStringLiteral("REF_OSP_PLAN_TEMPLATES")));
    EXPECT_EQ(result.employees, 2);
    ASSERT_EQ(result.failures.size(), 1) << result.failures.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(result.failures.first().startsWith(QStringLiteral("%1: a read from the database failed").arg(kEmployee)))
        << result.failures.first().toStdString();
    EXPECT_EQ(storedRows(), before);
}

OSP_INSTANTIATE_DB_TESTS(FailedReadTest);

} // namespace
