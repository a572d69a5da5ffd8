#pragma once

#include "host/cls_employee_external_data.h"
#include "host/host_gateway.h"
#include "util/currency.h"
#include "util/oadate.h"

#include <QHash>
#include <QString>

namespace osp {

// The host's answers for one operation, asked once per distinct question:
// employee data, working pattern and hourly rate at a date. A new operation
// starts with a new set, so a change the host made in between is seen.
class HostAnswers {
public:
    HostAnswers(HostGateway& host, qint32 masterId) : host_(host), masterId_(masterId) {}

    qint32 masterId() const { return masterId_; }
    // None when the host has no data for the employee at the date (the host's
    // error has then been raised once). A negative hourly rate from the host
    // throws std::runtime_error: the operation fails and writes nothing.
    EmployeeDataPtr employee(OADate date);
    QString workingPattern(OADate date);
    Currency hourlyRate(OADate date);

private:
    HostGateway& host_;
    qint32 masterId_;
    QHash<long, EmployeeDataPtr> employees_;
    QHash<long, QString> patterns_;
    QHash<long, Currency> rates_;
};

} // namespace osp
