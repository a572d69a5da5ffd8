/*
 * Reads, writes and works out one DB_OSP_YEARLY_BREAKDOWN row through the owning session's server.
 * readRow is the one path from a record set into the object. LoadData uses it, and so does
 * BatchUpdate afterwards to read back the key and the database-kept figures, while both keep
 * in-memory figures that the row does not hold. GetEntitlements fills the job-change dates, the
 * entitlement figures and the taken counts from the sources, and takes from the session any source
 * the caller did not give.
 */
#include "plans/cls_osp_fixed_year.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "plans/taken_during_period.h"
#include "plans/cls_plan_template.h"
#include "plans/job_change_dates.h"

namespace osp {
namespace {

// Single columns arrive as double and are narrowed to float.
float single(const Recordset& rs, const char* name)
{
    return float(rs.value(QString::fromLatin1(name)).toDouble());
}

} // namespace

void clsOSPFixedYear::readRow(const Recordset& rs)
{
    ndx_ = rs.value(QStringLiteral("Ndx")).toLong();
    masterId_ = rs.value(QStringLiteral("Master_Id")).toLong();
    parentId_ = rs.value(QStringLiteral("Parent_Id")).toLong();
    planType_ = rs.value(QStringLiteral("Plan_Type")).toString();
    startDate_ = rs.value(QStringLiteral("Start_Date")).dateOr(OADate()).dateOnly();
    endDate_ = rs.value(QStringLiteral("End_Date")).dateOr(OADate()).dateOnly();
    reason_ = rs.value(QStringLiteral("Reason")).stringOr(QString());
    endReason_ = rs.value(QStringLiteral("End_Reason")).stringOr(QString());
    figures_.Full_Entitlement = single(rs, "Full_Entitlement");
    figures_.Reduced1_Entitlement = single(rs, "Reduced1_Entitlement");
    figures_.Reduced2_Entitlement = single(rs, "Reduced2_Entitlement");
    fullTaken_ = single(rs, "Full_Taken");
    reduced1Taken_ = single(rs, "Reduced1_Taken");
    reduced2Taken_ = single(rs, "Reduced2_Taken");
    noPayTaken_ = single(rs, "NoPay_Taken");
    broughtForward_ = single(rs, "Brought_Forward_Amount");
    fullAdjusted_ = single(rs, "Full_Adjusted");
    year_ = rs.value(QStringLiteral("Year")).toLong();
    totalFullEntitlement_ = single(rs, "Total_Full_Entitlement");
    fullRemaining_ = single(rs, "Full_Remaining");
    reduced1Remaining_ = single(rs, "Reduced1_Remaining");
    reduced2Remaining_ = single(rs, "Reduced2_Remaining");
}

bool clsOSPFixedYear::LoadData(qint32 lNdx)
{
    if (!session_)
        return false;
    const Result<RecordsetPtr> rs =
        session_->server().fetch(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = ?"), {Value(int(lNdx))});
    if (!rs || rs.value()->EOF_())
        return false;
    // The no-pro-rata figures are not stored; they keep what they were.
    const EntitlementFigures kept = figures_;
    readRow(*rs.value());
    figures_.Full_Entitlement_No_Pro_Rata = kept.Full_Entitlement_No_Pro_Rata;
    figures_.Reduced1_Entitlement_No_Pro_Rata = kept.Reduced1_Entitlement_No_Pro_Rata;
    figures_.Reduced2_Entitlement_No_Pro_Rata = kept.Reduced2_Entitlement_No_Pro_Rata;
    ndx_ = lNdx;
    return true;
}

bool clsOSPFixedYear::BatchUpdate()
{
    if (!session_)
        return false;
    ClsServerExe* server = &session_->server();
    Result<RecordsetPtr> read =
        server->fetch(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = ?"), {Value(int(ndx_))});
    // A failed query fails the write, but an empty result is not a failure; it is the cue to add a
    // row.
    if (!read)
        return false;
    const RecordsetPtr rs = std::move(read).value();
    // With no row for this Ndx, as for a new year, a row is added; otherwise the write goes to the
    // first row found.
    if (rs->RecordCount() == 0) {
        if (!rs->AddNew())
            return false;
    } else {
        rs->MoveFirst();
    }
    const auto set = [&](const char* name, const Value& value) {
        return rs->setValue(QString::fromLatin1(name), value);
    };
    // The && chain stops at the first field the record set refuses, leaving the later fields unset
    // and skipping Update. Ndx, Full_Adjusted, Year and the total and remaining figures are not
    // written here.
    const bool written = set("Master_Id", Value(int(masterId_))) && set("Parent_Id", Value(int(parentId_)))
        && set("Plan_Type", Value(planType_)) && set("Start_Date", Value(startDate_))
        && set("End_Date", Value(endDate_)) && set("Reason", Value(reason_))
        && set("End_Reason", Value(endReason_))
        && set("Full_Entitlement", Value::single(figures_.Full_Entitlement))
        && set("Reduced1_Entitlement", Value::single(figures_.Reduced1_Entitlement))
        && set("Reduced2_Entitlement", Value::single(figures_.Reduced2_Entitlement))
        && set("Full_Taken", Value::single(fullTaken_)) && set("Reduced1_Taken", Value::single(reduced1Taken_))
        && set("Reduced2_Taken", Value::single(reduced2Taken_)) && set("NoPay_Taken", Value::single(noPayTaken_))
        && set("Brought_Forward_Amount", Value::single(broughtForward_)) && rs->Update();
    // The host's answer stays True/False; the server's lastError keeps the reason.
    if (!written || !server->batchUpdate(rs))
        return false;
    // Reading the new key back lets a second write update the row instead of adding another.
    const EntitlementFigures kept = figures_;
    // figures_ is kept whole around readRow, so the entitlements just written and the no-pro-rata
    // figures stay as they were in memory. Ndx and the database-kept values come from the row.
    readRow(*rs);
    figures_ = kept;
    return true;
}

void clsOSPFixedYear::GetJobsInPeriod(OADate Start_Date, OADate End_Date, qint32 MasterId)
{
    // Without a session the list falls back to the single default date that marks no job change.
    jobChangeDates_ = session_ ? ReadJobChangeDates(*session_, MasterId, Start_Date, End_Date) : QList<OADate>{OADate()};
}

bool clsOSPFixedYear::GetEntitlements(const clsPlanTemplate& PlanTemplate, const EntitlementSources& sources)
{
    // The sources (the host's employee data, its job-history SQL, the caller's own
    // functions) are code this layer does not own and may throw: this is where
    // the plans meet it, so a throw here reads as entitlements not worked out.
    try {
        if (!session_)
            return false;
        // withDefaults fills each source the caller left unset with the session's answer for this
        // employee.
        const EntitlementSources use = withDefaults(*session_, sources, masterId_);
        // The dates are stored before the calculation, so even when CalculateEntitlements gives no
        // figures, JobChangeDates holds the new dates.
        jobChangeDates_ = use.jobChangeDates(masterId_, startDate_, endDate_);
        const std::optional<EntitlementFigures> figures =
            CalculateEntitlements(PlanTemplate, startDate_, endDate_, jobChangeDates_, use.employeeAt, use.dayType);
        // No figures means the period had no employee data, and the earlier figures stay as they
        // were.
        if (!figures)
            return false;
        figures_ = *figures;

        const std::shared_ptr<clsTakenDuringPeriod> taken =
            use.takenInPeriod(masterId_, PlanTemplate, startDate_, endDate_, false, false);
        // A null taken result leaves the four taken figures as they were; otherwise the day counts
        // are narrowed to float.
        if (taken) {
            fullTaken_ = float(taken->lCountDaysFullPay());
            reduced1Taken_ = float(taken->lCountDaysReducedPay1());
            reduced2Taken_ = float(taken->lCountDaysReducedPay2());
            noPayTaken_ = float(taken->lCountDaysNoPay());
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace osp
