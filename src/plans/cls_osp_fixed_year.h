#pragma once

#include "plans/entitlement_calculation.h"
#include "plans/entitlement_rules.h"
#include "plans/entitlement_sources.h"
#include "util/oadate.h"

#include <QList>
#include <QString>
#include <memory>

namespace osp {

class Session;
class clsPlanTemplate;
class Recordset;

// One plan year of an employee's plan assignment: a row of DB_OSP_YEARLY_BREAKDOWN.
// The caller sets Master_Id, Start_Date and End_Date (usually Parent_Id and
// Plan_Type too), computes with GetEntitlements and stores with BatchUpdate.
class clsOSPFixedYear {
public:
    // The session the year is read, written and worked out through (none:
    // every read or write fails).
    Session* OwnerSession() const { return session_; }
    void setSession(Session* session) { session_ = session; }

    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }
    qint32 Master_Id() const { return masterId_; }
    void setMaster_Id(qint32 value) { masterId_ = value; }
    qint32 Parent_Id() const { return parentId_; }
    void setParent_Id(qint32 value) { parentId_ = value; }
    QString Plan_Type() const { return planType_; }
    void setPlan_Type(const QString& value) { planType_ = value; }
    OADate Start_Date() const { return startDate_; }
    void setStart_Date(OADate value) { startDate_ = value; }
    OADate End_Date() const { return endDate_; }
    void setEnd_Date(OADate value) { endDate_ = value; }
    QString Reason() const { return reason_; }
    void setReason(const QString& value) { reason_ = value; }
    QString End_Reason() const { return endReason_; }
    void setEnd_Reason(const QString& value) { endReason_ = value; }

    float Full_Entitlement() const { return figures_.Full_Entitlement; }
    void setFull_Entitlement(float value) { figures_.Full_Entitlement = value; }
    float Reduced1_Entitlement() const { return figures_.Reduced1_Entitlement; }
    void setReduced1_Entitlement(float value) { figures_.Reduced1_Entitlement = value; }
    float Reduced2_Entitlement() const { return figures_.Reduced2_Entitlement; }
    void setReduced2_Entitlement(float value) { figures_.Reduced2_Entitlement = value; }
    // The band values before any pro rata (of the last band used); never stored.
    float Full_Entitlement_No_Pro_Rata() const { return figures_.Full_Entitlement_No_Pro_Rata; }
    void setFull_Entitlement_No_Pro_Rata(float value) { figures_.Full_Entitlement_No_Pro_Rata = value; }
    float Reduced1_Entitlement_No_Pro_Rata() const { return figures_.Reduced1_Entitlement_No_Pro_Rata; }
    void setReduced1_Entitlement_No_Pro_Rata(float value) { figures_.Reduced1_Entitlement_No_Pro_Rata = value; }
    float Reduced2_Entitlement_No_Pro_Rata() const { return figures_.Reduced2_Entitlement_No_Pro_Rata; }
    void setReduced2_Entitlement_No_Pro_Rata(float value) { figures_.Reduced2_Entitlement_No_Pro_Rata = value; }

    float Full_Taken() const { return fullTaken_; }
    void setFull_Taken(float value) { fullTaken_ = value; }
    float Reduced1_Taken() const { return reduced1Taken_; }
    void setReduced1_Taken(float value) { reduced1Taken_ = value; }
    float Reduced2_Taken() const { return reduced2Taken_; }
    void setReduced2_Taken(float value) { reduced2Taken_ = value; }
    float NoPay_Taken() const { return noPayTaken_; }
    void setNoPay_Taken(float value) { noPayTaken_ = value; }
    float Brought_Forward_Amount() const { return broughtForward_; }
    void setBrought_Forward_Amount(float value) { broughtForward_ = value; }
    // Read from the row; never written by this class.
    float Full_Adjusted() const { return fullAdjusted_; }
    void setFull_Adjusted(float value) { fullAdjusted_ = value; }

    // Kept by the database; read from the row only.
    qint32 iYear() const { return year_; }
    float Total_Full_Entitlement() const { return totalFullEntitlement_; }
    float Full_Remaining() const { return fullRemaining_; }
    float Reduced1_Remaining() const { return reduced1Remaining_; }
    float Reduced2_Remaining() const { return reduced2Remaining_; }

    // The dates the year was last split on for part-week pro rata (one element 0: none).
    const QList<OADate>& JobChangeDates() const { return jobChangeDates_; }

    // Loads the row with that Ndx; with no row nothing changes and the result is False.
    bool LoadData(qint32 lNdx);
    // Writes the row (adding it when Ndx finds none) in one batch; the new row's
    // Ndx and the database-kept figures are read back. False when the write failed.
    bool BatchUpdate();
    // Fills JobChangeDates from the host's job history for the period.
    void GetJobsInPeriod(OADate Start_Date, OADate End_Date, qint32 MasterId);
    // Sets the entitlement, no-pro-rata and taken figures of the year under the plan.
    // sources may replace the host, the calendar, the taken figures and the job
    // history with answers from memory. False (and nothing changed but
    // JobChangeDates) when the year's single period has no employee data.
    bool GetEntitlements(const clsPlanTemplate& PlanTemplate, const EntitlementSources& sources = {});

    // Fills the object from the current row of a DB_OSP_YEARLY_BREAKDOWN record set.
    void readRow(const Recordset& rs);

private:
    Session* session_ = nullptr;
    qint32 ndx_ = 0;
    qint32 masterId_ = 0;
    qint32 parentId_ = 0;
    QString planType_;
    OADate startDate_;
    OADate endDate_;
    QString reason_;
    QString endReason_;
    EntitlementFigures figures_;
    float fullTaken_ = 0.0f;
    float reduced1Taken_ = 0.0f;
    float reduced2Taken_ = 0.0f;
    float noPayTaken_ = 0.0f;
    float broughtForward_ = 0.0f;
    float fullAdjusted_ = 0.0f;
    qint32 year_ = 0;
    float totalFullEntitlement_ = 0.0f;
    float fullRemaining_ = 0.0f;
    float reduced1Remaining_ = 0.0f;
    float reduced2Remaining_ = 0.0f;
    QList<OADate> jobChangeDates_{OADate()};
};

using OSPFixedYearPtr = std::shared_ptr<clsOSPFixedYear>;

} // namespace osp
