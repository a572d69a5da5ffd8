/*
 * Caches the host's answers for one employee by calendar day, so each distinct question reaches
 * the host at most once for the life of the object. Employee data and hourly rates are checked
 * before caching, and a rate below Currency() throws.
 */
#include "engine/host_answers.h"

#include <stdexcept>

namespace osp {

EmployeeDataPtr HostAnswers::employee(OADate date)
{
    // Keyed by day number, so two dates on the same day share one answer whatever their times.
    const long key = date.day();
    const auto it = employees_.constFind(key);
    if (it != employees_.constEnd())
        return it.value();
    EmployeeDataPtr data = host_.GetEmployeeData(date.dateOnly(), masterId_);
    // The check comes before the insert, so a throw leaves nothing cached for that day.
    if (data && data->HourlyRate() < Currency())
        throw std::runtime_error(QStringLiteral("the host's hourly rate for employee %1 on %2 is negative (%3)")
                                     .arg(masterId_)
                                     .arg(formatIsoDate(date), data->HourlyRate().toString())
                                     .toStdString());
    // A null answer is cached too, so a day the host has no data for is not asked about again.
    employees_.insert(key, data);
    return data;
}

QString HostAnswers::workingPattern(OADate date)
{
    const long key = date.day();
    const auto it = patterns_.constFind(key);
    if (it != patterns_.constEnd())
        return it.value();
    const QString name = host_.GetEmployeeWorkingPattern(date.dateOnly(), masterId_);
    patterns_.insert(key, name);
    return name;
}

Currency HostAnswers::hourlyRate(OADate date)
{
    const long key = date.day();
    const auto it = rates_.constFind(key);
    if (it != rates_.constEnd())
        return it.value();
    const Currency rate = host_.GetHourlyRate(date.dateOnly(), masterId_);
    // A negative rate would turn every paid day into a credit: the operation stops.
    if (rate < Currency())
        throw std::runtime_error(QStringLiteral("the host's hourly rate for employee %1 on %2 is negative (%3)")
                                     .arg(masterId_)
                                     .arg(formatIsoDate(date), rate.toString())
                                     .toStdString());
    rates_.insert(key, rate);
    return rate;
}

} // namespace osp
