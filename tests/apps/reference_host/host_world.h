#pragma once

// A small organisation for the reference host's tests: an employee whose job,
// rate, pattern and holiday plan change over the years, units with people who
// come and go, and lookup lists. Written through the host's own writers.

#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "reference_host/host_records.h"
#include "reference_host/host_schema.h"
#include "reference_host/reference_host.h"
#include "support/db_fixture.h"

#include <QDate>
#include <memory>

namespace osp::test {

inline OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

class HostTest : public DbTest {
public:
    static constexpr qint32 kChanging = 7;

    void SetUp() override
    {
        refhost::registerHostSchema(); // before the fixture creates the schema
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        module_ = std::make_unique<OSPModule>();
        setCurrentModule(module_.get());
        ::osp::test::attachTestSession(*module_);
        host_ = std::make_unique<refhost::ReferenceHost>(*module_);
    }

    void TearDown() override
    {
        host_.reset();
        setCurrentModule(nullptr);
        module_.reset();
        DbTest::TearDown();
    }

    void addEmployee(qint32 id, const QString& surname, const QString& forenames, OADate service, OADate leave = OADate(),
                     qint32 location = 0)
    {
        refhost::EmployeeRecord e;
        e.Master_Id = id;
        e.Surname = surname;
        e.Forenames = forenames;
        e.ServiceDate = service;
        e.StatusDate = service;
        e.LeaveDate = leave;
        e.DaysPerWeek = 5;
        e.BasicHours = 37.5f;
        e.HourlyRate = Currency::fromUnits(10);
        e.CurrencySymbol = QStringLiteral("£");
        e.WorkingPattern = QStringLiteral("Standard");
        e.PublicHolidayPlan = QStringLiteral("None");
        e.Location_Id = location;
        QString why;
        ASSERT_TRUE(refhost::addEmployee(server(), e, &why)) << why.toStdString();
    }

    // Employee 7: from 2015 on 37.5 hours over 5 days at 10; jobs from 2020 and
    // mid-2022, rates from 2021 and 2023, pattern "Full"/England to the end of
    // 2021 and "Part"/Scotland from 2022.
    void addChangingEmployee()
    {
        addEmployee(kChanging, QStringLiteral("Ng"), QStringLiteral("Ada"), D(2015, 4, 1));
        QString why;
        ASSERT_TRUE(refhost::addJob(server(), kChanging, D(2020, 1, 1), 30, 4, &why)) << why.toStdString();
        ASSERT_TRUE(refhost::addJob(server(), kChanging, D(2022, 7, 1), 20, 3, &why)) << why.toStdString();
        ASSERT_TRUE(refhost::addHourlyRate(server(), kChanging, D(2021, 1, 1), Currency::fromUnits(12), &why));
        ASSERT_TRUE(refhost::addHourlyRate(server(), kChanging, D(2023, 1, 1), Currency::fromUnits(14), &why));
        ASSERT_TRUE(refhost::addCareer(server(), kChanging, D(2015, 4, 1), D(2021, 12, 31), QStringLiteral("England"),
                                       QStringLiteral("Full"), &why));
        ASSERT_TRUE(refhost::addCareer(server(), kChanging, D(2022, 1, 1), OADate(), QStringLiteral("Scotland"),
                                       QStringLiteral("Part"), &why));
        // Someone else's job must never reach employee 7's statement.
        addEmployee(8, QStringLiteral("Other"), QStringLiteral("Job"), D(2015, 4, 1));
        ASSERT_TRUE(refhost::addJob(server(), 8, D(2022, 3, 1), 10, 2, &why));
    }

    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<refhost::ReferenceHost> host_;
};

} // namespace osp::test
