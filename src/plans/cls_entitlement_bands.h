#pragma once

#include "util/collection.h"

#include <QtGlobal>
#include <memory>

namespace osp {

// One row of REF_OSP_PLAN_ENTITLEMENT_BANDS: the entitlement that applies from a
// length of service on.
class clsEntitlementBand {
public:
    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }
    qint32 Plan_Id() const { return planId_; }
    void setPlan_Id(qint32 value) { planId_ = value; }
    qint32 Length_Of_Service_Years() const { return years_; }
    void setLength_Of_Service_Years(qint32 value) { years_ = value; }
    qint32 Length_Of_Service_Months() const { return months_; }
    void setLength_Of_Service_Months(qint32 value) { months_ = value; }
    double Full_Pay_Entitlement() const { return full_; }
    void setFull_Pay_Entitlement(double value) { full_ = value; }
    double ReducedPay1_Entitlement() const { return reduced1_; }
    void setReducedPay1_Entitlement(double value) { reduced1_ = value; }
    double ReducedPay2_Entitlement() const { return reduced2_; }
    void setReducedPay2_Entitlement(double value) { reduced2_ = value; }

private:
    qint32 ndx_ = 0;
    qint32 planId_ = 0;
    qint32 years_ = 0;
    qint32 months_ = 0;
    double full_ = 0.0;
    double reduced1_ = 0.0;
    double reduced2_ = 0.0;
};

using EntitlementBandPtr = std::shared_ptr<clsEntitlementBand>;

// The bands of a plan, in the order they were added (loaded by ascending service).
class clsEntitlementBands {
public:
    // Entitlement_Units is accepted for the callers' sake and ignored.
    EntitlementBandPtr Add(qint32 Ndx, qint32 Plan_Id, qint32 Length_Of_Service_Years = 0,
                           qint32 Length_Of_Service_Months = 0, double Full_Pay_Entitlement = 0.0,
                           double ReducedPay1_Entitlement = 0.0, double ReducedPay2_Entitlement = 0.0,
                           qint16 Entitlement_Units = 0);
    // 1 = first; none outside 1..Count.
    EntitlementBandPtr Item(int position) const { return bands_.Item(position); }
    int Count() const { return bands_.Count(); }
    bool Remove(int position) { return bands_.Remove(position); }
    auto begin() const { return bands_.begin(); }
    auto end() const { return bands_.end(); }

    // The band with the greatest length of service not above (lYears, lMonths).
    // Among equal bands the last wins when its years equal lYears, the first
    // otherwise. Never none: with no band qualifying, a new all-zero band.
    EntitlementBandPtr GetMostAppropriateBand(qint32 lYears, qint32 lMonths) const;
    // Copies of the bands strictly between the two lengths of service (years
    // compared first, then months), in list order.
    std::shared_ptr<clsEntitlementBands> GetBandsInPeriod(qint32 StartYears, qint32 StartMonths, qint32 EndYears,
                                                          qint32 endMonths) const;
    // An independent copy of every band.
    std::shared_ptr<clsEntitlementBands> clone() const;

private:
    Collection<clsEntitlementBand> bands_;
};

using EntitlementBandsPtr = std::shared_ptr<clsEntitlementBands>;

} // namespace osp
