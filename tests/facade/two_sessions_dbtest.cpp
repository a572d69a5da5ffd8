// Two modules logged on to two databases in one process: each works with its
// own data server, host and caches, however their calls interleave.
#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "support/backend_pair.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <QDate>
#include <memory>
#include <utility>

namespace osp::test {
namespace {

OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// One logged-on module with its host, its database holding one employee on an
// "Office" pattern of the given weekdays (1 = Sunday ... 7 = Saturday).
struct Site : ModuleSite {
    qint32 employee = 0;

    void addEmployeeOnPattern(qint32 masterId, const QList<int>& weekdays, int rate)
    {
        employee = masterId;
        EmployeeFacts facts;
        facts.Surname = QStringLiteral("Employee %1").arg(masterId);
        facts.ServiceDate = D(2010, 1, 4);
        facts.StatusDate = D(2010, 1, 4);
        facts.WorkingPattern = QStringLiteral("Office");
        host->setToday(D(2020, 12, 31));
        host->addEmployee(masterId, OADate(), OADate(), facts);
        host->setHourlyRate(masterId, OADate(), Currency::fromUnits(rate));
        host->setWorkingPattern(masterId, OADate(), QStringLiteral("Office"));

        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                                     "IgnoreCompHol, PlanRecursive) VALUES ('Office', -1, 0, 0, 0)")),
                  QStringLiteral("Success"));
        for (OADate d = D(2020, 1, 1); d.day() <= D(2020, 12, 31).day(); d = d.addDays(1)) {
            if (weekdays.contains(d.weekday())) {
                ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type) "
                                                             "VALUES ('Office', ?, 1)"),
                                              {Value(d)}),
                          QStringLiteral("Success"));
            }
        }

        // The template is saved through this module's session.
        auto plan = std::make_shared<clsPlanTemplate>();
        {
            plan->setServer(&module->session()->server());
            plan->setPlan_Name(QStringLiteral("Sick pay"));
            plan->setPlan_Type(QStringLiteral("Sick"));
            auto bands = plan->Entitlement_Bands();
            while (bands->Count() > 0)
                bands->Remove(1);
            bands->Add(0, 0, 0, 0, 20, 0, 0);
            ASSERT_TRUE(plan->SavePlanToDB());
        }
        ASSERT_EQ(module->AssignPlan(masterId, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
    }

    // A sickness from Monday 2 to Friday 6 March 2020, saved through the module.
    QString addSickWeek()
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?"),
                                            {Value(int(employee))});
        if (!rs)
            return QStringLiteral("no record set");
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(employee)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
        rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 6)));
        rs->setValue(QStringLiteral("Completed_Absence"), Value(1));
        rs->Update();
        return module->CreateNewAbsenceRecord(rs);
    }

    // The distinct Master_Id of the table's rows, in order.
    QList<qint32> employeesIn(const QString& table) const
    {
        QList<qint32> out;
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT DISTINCT Master_Id FROM %1 ORDER BY Master_Id").arg(table));
        if (!rs)
            return {-1};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << qint32(rs->value(QStringLiteral("Master_Id")).toLong());
        return out;
    }

    // Working_Days_Lost of each absence stored, as "Master_Id:days".
    QStringList daysLost() const
    {
        QStringList out;
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT Master_Id, Working_Days_Lost FROM DB_OSP_ABSENCE ORDER BY Ndx"));
        if (!rs)
            return {QStringLiteral("<failed>")};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << QStringLiteral("%1:%2")
                       .arg(rs->value(QStringLiteral("Master_Id")).toLong())
                       .arg(rs->value(QStringLiteral("Working_Days_Lost")).toDouble());
        return out;
    }
};

class TwoSessionsTest : public ::testing::TestWithParam<BackendPair> {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        logOnBoth(first, second, GetParam());
    }

    void TearDown() override
    {
        first.takeDown();
        second.takeDown();
    }

    Site first, second;
};

TEST_P(TwoSessionsTest, EachModuleCalculatesItsOwnEmployeeOnItsOwnDatabase)
{
    // The same pattern name means five days a week on one database and four on the other.
    first.addEmployeeOnPattern(1, {2, 3, 4, 5, 6}, 10);
    second.addEmployeeOnPattern(2, {2, 3, 4, 5}, 20);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(&first.server(), &second.server());

    // Interleaved: each save reads the calendar of its own session.
    EXPECT_EQ(first.addSickWeek(), QString());
    EXPECT_EQ(second.addSickWeek(), QString());
    first.module->UpdateAbsenceRecords(1, D(2020, 1, 1));
    second.module->UpdateAbsenceRecords(2, D(2020, 1, 1));

    EXPECT_EQ(first.daysLost(), QStringList{QStringLiteral("1:5")});
    EXPECT_EQ(second.daysLost(), QStringList{QStringLiteral("2:4")});
    // Every row the calculation wrote landed in its own module's database only.
    for (const QString& table : {QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("DB_OSP_DAILY_BREAKDOWN"),
                                QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("DB_OSP_PLANS")}) {
        EXPECT_EQ(first.employeesIn(table), QList<qint32>{1}) << table.toStdString();
        EXPECT_EQ(second.employeesIn(table), QList<qint32>{2}) << table.toStdString();
    }
    // Each host was asked about its own employee only.
    for (const Site* site : {&first, &second}) {
        ASSERT_FALSE(site->host->employeeRequests().isEmpty());
        for (const auto& request : site->host->employeeRequests())
            EXPECT_EQ(request->Master_Id(), site->employee);
    }
    EXPECT_TRUE(first.host->errors().isEmpty());
    EXPECT_TRUE(second.host->errors().isEmpty());
}

TEST_P(TwoSessionsTest, EachSessionKeepsItsOwnProcessingStateAndCaches)
{
    first.addEmployeeOnPattern(1, {2, 3, 4, 5, 6}, 10);
    second.addEmployeeOnPattern(2, {2, 3, 4, 5}, 20);
    ASSERT_FALSE(HasFatalFailure());
    {
        const ProcessingHold busy(first.module->session()->processing());
        EXPECT_TRUE(first.module->ProcessingInProgress());
        EXPECT_FALSE(second.module->ProcessingInProgress());
    }
    EXPECT_FALSE(first.module->ProcessingInProgress());
    // Closing one module leaves the other at work.
    first.host.reset();
    first.module.reset();
    EXPECT_EQ(second.addSickWeek(), QString());
    EXPECT_EQ(second.daysLost(), QStringList{QStringLiteral("2:4")});
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoSessionsTest,
                         ::testing::Values(BackendPair{Backend::SQLite, Backend::SQLite},
                                           BackendPair{Backend::PostgreSQL, Backend::SQLite}),
                         backendPairName);

} // namespace
} // namespace osp::test
