/*
 * Builds, for each test, a module made current, a test host with today fixed at 2020-12-31, and
 * employee 101 with facts, an hourly rate and an Office pattern for 2019 to 2022; TearDown
 * releases them in reverse order. Reference rows such as shift days and holidays are written
 * straight to the tables, and the cached working calendar is cleared after each write so the next
 * calculation reads them. Plans, assignments and absences instead go through the module's
 * operations, so the calculation runs on each. Derived fixtures call SetUp first and return when
 * it was skipped or failed.
 */
#pragma once

// A small world for engine tests: one employee on a Monday-to-Friday pattern,
// a holiday plan, plan templates saved and assigned, and absences saved through
// the public operations. Expected rows in the tests are worked out by hand.

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/day_row_builder.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <QDate>
#include <memory>

namespace osp::test {

// Builds an OADate from year, month and day by way of QDate.
inline OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// One entitlement band: length of service in years and months, then the full, first reduced and
// second reduced amounts, passed to the band list in that order after two zeros.
struct BandSpec {
    int years = 0;
    int months = 0;
    double full = 0, reduced1 = 0, reduced2 = 0;
};

class EngineTest : public DbTest {
public:
    // The only employee that absences(), create, update and assign work on.
    static constexpr qint32 kEmployee = 101;

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        module_ = std::make_unique<OSPModule>();
        // The module is made current and given a session before the host is built on it.
        setCurrentModule(module_.get());
        ::osp::test::attachTestSession(*module_);
        host_ = std::make_unique<TestHost>(*module_);
        // A fixed today keeps every date-dependent result the same from run to run.
        host_->setToday(D(2020, 12, 31));
        EmployeeFacts facts;
        facts.Surname = QStringLiteral("O'Brien");
        facts.Forenames = QStringLiteral("Pat");
        facts.ServiceDate = D(2010, 1, 4);
        facts.StatusDate = D(2010, 1, 4);
        facts.DaysPerWeek = 5;
        facts.BasicHours = 37.5f;
        facts.WorkingPattern = QStringLiteral("Office");
        facts.CurrencySymbol = QStringLiteral("£");
        host_->addEmployee(kEmployee, OADate(), OADate(), facts);
        host_->setHourlyRate(kEmployee, OADate(), Currency::fromUnits(10));
        host_->setWorkingPattern(kEmployee, OADate(), QStringLiteral("Office"));
        // The pattern covers every date the tests use.
        addPattern(QStringLiteral("Office"), D(2019, 1, 1), D(2022, 12, 31));
    }

    void TearDown() override
    {
        // The host, built on the module, goes first, then the module stops being current before it
        // is destroyed.
        host_.reset();
        setCurrentModule(nullptr);
        module_.reset();
        // The next test must not see this test's cached calendar.
        invalidateWorkingCalendar();
        DbTest::TearDown();
    }

    // Another employee on the Office pattern, from his service date on.
    void addOfficeEmployee(qint32 masterId, OADate serviceDate, int rate, OADate leaveDate = OADate())
    {
        EmployeeFacts facts;
        facts.Surname = QStringLiteral("Employee %1").arg(masterId);
        facts.ServiceDate = serviceDate;
        facts.StatusDate = serviceDate;
        facts.LeaveDate = leaveDate;
        facts.WorkingPattern = QStringLiteral("Office");
        host_->addEmployee(masterId, OADate(), OADate(), facts);
        host_->setHourlyRate(masterId, OADate(), Currency::fromUnits(rate));
        host_->setWorkingPattern(masterId, OADate(), QStringLiteral("Office"));
    }

    // A pattern working Monday to Friday between the dates.
    void addPattern(const QString& name, OADate from, OADate to)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                                     "IgnoreCompHol, PlanRecursive) VALUES (?, -1, 0, 0, 0)"),
                                      {Value(name)}),
                  QStringLiteral("Success"));
        // Used only as a record set to add rows to and save in one batch.
        RecordsetPtr days = server().FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_DAYS WHERE Ndx = 0"));
        ASSERT_TRUE(days);
        // Comparing day() values makes the loop include `to`; weekday values 1 and 7 are the two
        // days outside Monday to Friday.
        for (OADate d = from; d.day() <= to.day(); d = d.addDays(1)) {
            if (d.weekday() == 1 || d.weekday() == 7)
                continue;
            days->AddNew();
            days->setValue(QStringLiteral("Plan_Name"), Value(name));
            days->setValue(QStringLiteral("WhichDate"), Value(d));
            days->setValue(QStringLiteral("Type"), Value(1));
            days->Update();
        }
        // Writes every added row at once; the server's last error explains a failure.
        ASSERT_TRUE(server().BatchUpdate2(days)) << server().lastError().toStdString();
        invalidateWorkingCalendar();
    }

    void addHoliday(const QString& plan, OADate day, const QString& type = QStringLiteral("B"), bool isDefault = true)
    {
        // The holiday plan row is made only with its first holiday; SetToDefault is -1 for the
        // default plan and 0 otherwise.
        RecordsetPtr plans = server().FetchSQL(QStringLiteral("SELECT * FROM REF_PUBLIC_HOLIDAYS WHERE Plan_Name = ?"), {Value(plan)});
        ASSERT_TRUE(plans);
        if (plans->EOF_()) {
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, ?)"),
                                          {Value(plan), Value(isDefault ? -1 : 0)}),
                      QStringLiteral("Success"));
        }
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                                      {Value(plan), Value(day), Value(type)}),
                  QStringLiteral("Success"));
        invalidateWorkingCalendar();
    }

    // Saves a plan template; `configure` sets whatever differs from the defaults.
    std::shared_ptr<clsPlanTemplate> savePlan(const QString& name, const QString& type, const std::vector<BandSpec>& bands,
                                              const std::function<void(clsPlanTemplate&)>& configure = {})
    {
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setServer(&server());
        plan->setPlan_Name(name);
        plan->setPlan_Type(type);
        // Removing entry 1 until the list is empty clears the template's default bands before the
        // given ones are added.
        auto list = plan->Entitlement_Bands();
        while (list->Count() > 0)
            list->Remove(1);
        for (const BandSpec& b : bands)
            list->Add(0, 0, b.years, b.months, b.full, b.reduced1, b.reduced2);
        if (configure)
            configure(*plan);
        plan->SavePlanToDB();
        // EXPECT rather than ASSERT because a value must be returned; a saved plan has a key above
        // 0.
        EXPECT_GT(plan->Plan_Id(), 0);
        return plan;
    }

    void assign(const std::shared_ptr<clsPlanTemplate>& plan, OADate from)
    {
        EXPECT_EQ(module_->AssignPlan(kEmployee, plan, from), CreateAbsencePlanSuccess);
    }

    RecordsetPtr absences()
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                 {Value(int(kEmployee))});
    }

    // Creates an absence through the public operation; returns its key (0 on failure).
    qint32 create(const QString& reason, OADate start, OADate end,
                  const std::function<void(Recordset&)>& more = {}, QString* message = nullptr)
    {
        // The new row starts as a completed absence; `more` can change any field before the row is
        // updated and handed to the operation, which returns an empty text on success.
        RecordsetPtr rs = absences();
        if (!rs)
            return 0;
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(reason));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        rs->setValue(QStringLiteral("End_Date"), Value(end));
        rs->setValue(QStringLiteral("Completed_Absence"), Value(1));
        if (more)
            more(*rs);
        rs->Update();
        const QString result = module_->CreateNewAbsenceRecord(rs);
        if (message)
            *message = result;
        EXPECT_EQ(result, QString());
        // The key is read back from the row the operation saved.
        return rs->value(QStringLiteral("Ndx")).toLong();
    }

    // Applies `change` to the absence with the given key and saves it through the update
    // operation, returning its message, which is empty on success.
    QString update(qint32 ndx, const std::function<void(Recordset&)>& change)
    {
        RecordsetPtr rs = absences();
        if (!rs)
            return QStringLiteral("no record set");
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            if (rs->value(QStringLiteral("Ndx")).toLong() == ndx)
                break;
        change(*rs);
        rs->Update();
        return module_->UpdateAbsenceRecord(rs);
    }

    RecordsetPtr absence(qint32 ndx)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = ?"), {Value(int(ndx))});
    }

    RecordsetPtr days(qint32 ndx)
    {
        // Daily rows of one absence, by date, whichever employee they belong to.
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? ORDER BY Start_Date"),
                                 {Value(int(ndx))});
    }

    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<TestHost> host_;
};

} // namespace osp::test
