#pragma once

#include "host/cls_osp_error.h"
#include "util/currency.h"
#include "util/oadate.h"

#include <QString>
#include <memory>

namespace osp {

// One employee as at one date: the component fills Master_Id and PointInTime,
// the host fills the rest while answering RequestExternalData. A host that has
// no data for the employee sets an Error with a Number above 0.
class clsEmployeeExternalData {
public:
    qint32 Master_Id() const { return masterId_; }
    void setMaster_Id(qint32 value) { masterId_ = value; }

    OADate PointInTime() const { return pointInTime_; }
    void setPointInTime(OADate value) { pointInTime_ = value; }

    QString Surname() const { return surname_; }
    void setSurname(const QString& value) { surname_ = value; }

    QString Forenames() const { return forenames_; }
    void setForenames(const QString& value) { forenames_ = value; }

    OADate ServiceDate() const { return serviceDate_; }
    void setServiceDate(OADate value) { serviceDate_ = value; }

    OADate StatusDate() const { return statusDate_; }
    void setStatusDate(OADate value) { statusDate_ = value; }

    // 0 while the employee has not left.
    OADate LeaveDate() const { return leaveDate_; }
    void setLeaveDate(OADate value) { leaveDate_ = value; }

    float DaysPerWeek() const { return daysPerWeek_; }
    void setDaysPerWeek(float value) { daysPerWeek_ = value; }

    float BasicHours() const { return basicHours_; }
    void setBasicHours(float value) { basicHours_ = value; }

    Currency HourlyRate() const { return hourlyRate_; }
    void setHourlyRate(Currency value) { hourlyRate_ = value; }

    QString WorkingPattern() const { return workingPattern_; }
    void setWorkingPattern(const QString& value) { workingPattern_ = value; }

    QString PublicHolidayPlan() const { return publicHolidayPlan_; }
    void setPublicHolidayPlan(const QString& value) { publicHolidayPlan_ = value; }

    QString CurrencySymbol() const { return currencySymbol_; }
    void setCurrencySymbol(const QString& value) { currencySymbol_ = value; }

    // Created empty (Number 0) on first read, so a host that never touches it
    // reports success.
    std::shared_ptr<clsOSPError> Error() const;
    void setError(std::shared_ptr<clsOSPError> value) { error_ = std::move(value); }

private:
    qint32 masterId_ = 0;
    OADate pointInTime_;
    QString surname_;
    QString forenames_;
    OADate serviceDate_;
    OADate statusDate_;
    OADate leaveDate_;
    float daysPerWeek_ = 0.0f;
    float basicHours_ = 0.0f;
    Currency hourlyRate_;
    QString workingPattern_;
    QString publicHolidayPlan_;
    QString currencySymbol_;
    mutable std::shared_ptr<clsOSPError> error_;
};

using EmployeeDataPtr = std::shared_ptr<clsEmployeeExternalData>;

} // namespace osp
