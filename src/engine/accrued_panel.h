#pragma once

#include "plans/taken_during_period.h"
#include "host/cls_employee_external_data.h"
#include "util/oadate.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace osp {

class clsPlanTemplate;
class Session;

// The plan assignment (DB_OSP_PLANS row) the panel is for.
struct AccrualAssignment {
    qint32 Ndx = 0;
    qint32 Master_Id = 0;
    QString Plan_Type;
    OADate Start_Date;
    OADate End_Date; // 0 = open
};

// One plan year (DB_OSP_YEARLY_BREAKDOWN row) of the assignment.
struct AccrualPlanYear {
    OADate Start_Date;
    OADate End_Date;
    double Brought_Forward_Amount = 0.0;
    double Full_Adjusted = 0.0;
};

// What the entry screen's accrued panel shows, box by box ("" leaves a box empty).
struct AccruedPanel {
    QString dateRange; // "Duration:   01 Jan 2020  -  31 Dec 2020"
    bool adjustmentBoxesVisible = true;
    QString broughtForward, manuallyAdjusted;
    QString fullEntitlement, reduced1Entitlement, reduced2Entitlement, totalEntitlement;
    QString fullTaken, reduced1Taken, reduced2Taken, noPayTaken;
    QString fullDifference, reduced1Difference, reduced2Difference;
    bool bradfordVisible = false;
    QString bradfordFactor, bradfordDetails;
    // What was taken over the panel's period (answered to the caller).
    std::shared_ptr<clsTakenDuringPeriod> taken;
};

// "Duration:   " + from + "  -  " + to, dates as "dd mmm yyyy".
QString durationText(OADate from, OADate to);

// The panel of a rolling-year plan: the year up to the reporting date (the
// plan's end, or yesterday; a leaver's last day before the leave date or today),
// the entitlement of the band for the service at the accrual date, what was
// taken, the differences and the Bradford line. None without plan or employee data.
std::optional<AccruedPanel> ShowRollingYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                   const AccrualAssignment& assignment, OADate planEndDate,
                                                   const EmployeeDataPtr& employee);

// The panel of a fixed-year plan: the current plan year (`currentYear` indexes
// `years`, -1 when there are none) from its start (or the start of employment)
// to the accrual date, the entitlement accrued so far and what was taken at
// full and no pay, with the brought-forward and adjusted amounts of the plan
// year that holds the leave date or today. None without a plan.
std::optional<AccruedPanel> ShowFixedYearAccrual(Session& session, qint32 masterId, const std::shared_ptr<clsPlanTemplate>& plan,
                                                 const AccrualAssignment& assignment,
                                                 const std::vector<AccrualPlanYear>& years, int currentYear,
                                                 const EmployeeDataPtr& employee);

} // namespace osp
