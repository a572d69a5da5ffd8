#pragma once

#include "host/cls_employee_external_data.h"
#include "util/currency.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <memory>
#include <vector>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost {

// The host's answers about one employee, read from its own tables as they stand
// at a date: the job, rate and career in force then win over the values on the
// employee's record.

// One employee's record with his dated histories (careers, rates, jobs; newest
// first), read with four statements so that many dated questions need no more.
struct EmployeeHistory {
    struct Career {
        OADate start, end; // end 0 = open
        Value publicPlan, workingPattern;
    };
    struct Rate {
        OADate start;
        Currency rate;
    };
    struct Job {
        OADate start;
        float basicHours = 0, daysPerWeek = 0;
    };
    qint32 masterId = 0;
    QString surname, forenames, currencySymbol, workingPattern, publicHolidayPlan;
    OADate serviceDate, statusDate, leaveDate;
    float daysPerWeek = 0, basicHours = 0;
    Currency hourlyRate;
    std::vector<Career> careers;
    std::vector<Rate> rates;
    std::vector<Job> jobs;

    // The entry in force at the date (latest start, then latest written); none when none.
    const Career* careerAt(OADate date) const;
    const Rate* rateAt(OADate date) const;
    const Job* jobAt(OADate date) const;
};

// None when the host has no record of the employee.
std::shared_ptr<const EmployeeHistory> loadEmployeeHistory(ClsServerExe& server, qint32 masterId);
// The answers, from a history already read, each as it stood at the date:
// the employee fields of data at data.PointInTime; the rate of the latest rate
// row on or before the date, else the employee's own; the working pattern and
// the public holiday plan of the career covering the date, else the employee's.
void fillEmployeeData(const EmployeeHistory& history, clsEmployeeExternalData& data);
Currency hourlyRateAt(const EmployeeHistory& history, OADate date);
QString workingPatternAt(const EmployeeHistory& history, OADate date);
QString publicHolidayPlanAt(const EmployeeHistory& history, OADate date);

// The job-history statement the component runs for a plan year: the jobs that
// start within the year, by start date (none: the working week did not change). The
// employee id is written as a number and the dates as ISO literals made from
// dates, never from text.
QString jobDatesSql(qint32 masterId, OADate startDate, OADate endDate);

} // namespace osp::refhost
