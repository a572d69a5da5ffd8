// Two modules logged on to two databases in one process: the absence entry
// screen of the first deletes in the first database even after the second has
// logged on (and so became the last one logged on).
#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "plans/cls_plan_template.h"
#include "support/backend_pair.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/absence_entry/absence_entry_presenter.h"
#include "util/prompt_service.h"

#include <gtest/gtest.h>

#include <QDate>
#include <memory>
#include <utility>

namespace osp::test {
namespace {

constexpr qint32 kEmployee = 1;

OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// One logged-on module with its host and one employee on a sick pay plan
// with one sick week (2 to 6 March 2020) saved through the module.
struct Site : ModuleSite {
    void addSickEmployee()
    {
        EmployeeFacts facts;
        facts.Surname = QStringLiteral("Employee");
        facts.ServiceDate = D(2010, 1, 4);
        facts.StatusDate = D(2010, 1, 4);
        facts.WorkingPattern = QStringLiteral("Office");
        host->setToday(D(2020, 12, 31));
        host->addEmployee(kEmployee, OADate(), OADate(), facts);
        host->setHourlyRate(kEmployee, OADate(), Currency::fromUnits(10));
        host->setWorkingPattern(kEmployee, OADate(), QStringLiteral("Office"));
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                                     "IgnoreCompHol, PlanRecursive) VALUES ('Office', -1, 0, 0, 0)")),
                  QStringLiteral("Success"));
        for (OADate d = D(2020, 3, 1); d.day() <= D(2020, 3, 31).day(); d = d.addDays(1)) {
            if (d.weekday() >= 2 && d.weekday() <= 6) {
                ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type) "
                                                             "VALUES ('Office', ?, 1)"),
                                              {Value(d)}),
                          QStringLiteral("Success"));
            }
        }
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setServer(&server());
        plan->setPlan_Name(QStringLiteral("Sick pay"));
        plan->setPlan_Type(QStringLiteral("Sick"));
        auto bands = plan->Entitlement_Bands();
        while (bands->Count() > 0)
            bands->Remove(1);
        bands->Add(0, 0, 0, 0, 20, 0, 0);
        ASSERT_TRUE(plan->SavePlanToDB());
        ASSERT_EQ(module->AssignPlan(kEmployee, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);

        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?"),
                                            {Value(int(kEmployee))});
        ASSERT_TRUE(rs);
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
        rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 6)));
        rs->setValue(QStringLiteral("Completed_Absence"), Value(1));
        rs->Update();
        ASSERT_EQ(module->CreateNewAbsenceRecord(rs), QString());
    }

    // Rows of the employee in the table.
    long rowsIn(const QString& table) const
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE Master_Id = ?").arg(table),
                                            {Value(int(kEmployee))});
        return rs && !rs->EOF_() ? rs->value(QStringLiteral("N")).toLong() : -1;
    }
};

class TwoModulesPresenterTest : public ::testing::TestWithParam<BackendPair> {
protected:
    void SetUp() override
    {
        logOnBoth(first, second, GetParam());
    }

    void TearDown() override
    {
        second.takeDown();
        first.takeDown();
    }

    Site first, second;
};

TEST_P(TwoModulesPresenterTest, TheFirstModulesScreenDeletesInItsOwnDatabaseAfterASecondLogOn)
{
    // Each database holds the same employee with the same sick week (the same keys too).
    first.addSickEmployee();
    second.addSickEmployee();
    ASSERT_FALSE(HasFatalFailure());
    for (const Site* site : {&first, &second}) {
        ASSERT_EQ(site->rowsIn(QStringLiteral("DB_OSP_ABSENCE")), 1);
        ASSERT_EQ(site->rowsIn(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")), 5);
    }

    // The second logged on last; the screen belongs to the first.
    ui::AbsenceEntryPresenter screen(*first.module);
    screen.setLMasterId(kEmployee);
    screen.load();
    ASSERT_TRUE(screen.onRow());
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes);
    QString failure;
    EXPECT_EQ(screen.deletePage(&failure), ui::AbsenceEntryPresenter::Outcome::Done) << failure.toStdString();

    EXPECT_EQ(first.rowsIn(QStringLiteral("DB_OSP_ABSENCE")), 0);
    EXPECT_EQ(first.rowsIn(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")), 0);
    EXPECT_EQ(second.rowsIn(QStringLiteral("DB_OSP_ABSENCE")), 1) << "the other database is untouched";
    EXPECT_EQ(second.rowsIn(QStringLiteral("DB_OSP_DAILY_BREAKDOWN")), 5);
    // The removal was audited where it happened.
    EXPECT_EQ(first.rowsIn(QStringLiteral("LOG_OSP_AUDIT")), 2) << "the saved week, then its removal";
    EXPECT_EQ(second.rowsIn(QStringLiteral("LOG_OSP_AUDIT")), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoModulesPresenterTest,
                         ::testing::Values(BackendPair{Backend::SQLite, Backend::SQLite},
                                           BackendPair{Backend::SQLite, Backend::PostgreSQL}),
                         backendPairName);

} // namespace
} // namespace osp::test
