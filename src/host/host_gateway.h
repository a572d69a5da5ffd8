#pragma once

#include "host/cls_employee_external_data.h"
#include "host/point_in_time.h"
#include "util/currency.h"
#include "util/oadate.h"

#include <QString>
#include <QtGlobal>

namespace osp {

// The questions the calculation asks the host, and the things it tells it (an
// error, a failure in its own words, progress). OSPModule answers them through its events; the
// layers below the module see only this.
class HostGateway {
public:
    virtual ~HostGateway() = default;

    // Today as the host sees it; never none.
    virtual PointInTimePtr GetPointInTime() = 0;
    // None when the host has no data about the employee at the date.
    virtual EmployeeDataPtr GetEmployeeData(OADate pointDate, qint32 Master_Id) = 0;
    virtual void RaiseOSPError(qint32 code, const QString& text1, const QString& text2, const QString& text3) = 0;
    // Why an operation that answers only a number or a code did nothing, in its
    // own words rather than a numbered error's fixed text.
    virtual void RaiseFailureText(const QString& description) = 0;
    // The user the audit rows name.
    virtual QString UserName() const = 0;
    // Plan_Name of the employee's working pattern at the date; "" when none.
    virtual QString GetEmployeeWorkingPattern(OADate date, qint32 Master_Id) = 0;
    // percent 0 to 100; -1 with an empty caption when the work is over.
    virtual void RaiseProgress(qint32 percent, const QString& caption) = 0;
    // A statement giving the employee's job change dates between the dates; "" when none.
    virtual QString GetJobDatesSQL(qint32 Master_Id, OADate startDate, OADate endDate) = 0;
    virtual Currency GetHourlyRate(OADate date, qint32 Master_Id) = 0;
};

// A session without a host: the machine's date, no employee data, nothing raised.
class NoHost : public HostGateway {
public:
    PointInTimePtr GetPointInTime() override { return PointAt(OADate::today()); }
    EmployeeDataPtr GetEmployeeData(OADate, qint32) override { return nullptr; }
    void RaiseOSPError(qint32, const QString&, const QString&, const QString&) override {}
    void RaiseFailureText(const QString&) override {}
    QString UserName() const override { return QString(); }
    QString GetEmployeeWorkingPattern(OADate, qint32) override { return QString(); }
    void RaiseProgress(qint32, const QString&) override {}
    QString GetJobDatesSQL(qint32, OADate, OADate) override { return QString(); }
    Currency GetHourlyRate(OADate, qint32) override { return Currency(); }
};

} // namespace osp
