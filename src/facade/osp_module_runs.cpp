/*
 * Passes the module's bulk engine runs and single absence adds to the engine session, each under
 * an ActiveSessionScope for the length of the call. Most of these calls let engine exceptions pass
 * straight to the caller. AddAbsenceRecord is the exception: it runs under runGuarded, so a throw
 * becomes a host failure message and a return of 0.
 */
#include "facade/guarded.h"
#include "facade/screen_calls.h"
#include "facade/osp_module.h"

#include "engine/absence_operations.h"
#include "engine/recalculate_absence_data.h"
#include "engine/year_end.h"
#include "facade/active_session.h"

namespace osp {

BulkRunResult OSPModule::RecalculateAbsenceData(bool deleteBreakdown, bool RebuildHalfDays, bool allEmployees,
                                                const QString& employeeIds, bool useBadIdList, bool askFirst,
                                                const EmployeeShard& Shard)
{
    const ActiveSessionScope active(session_.get());
    return osp::RecalculateAbsenceData(engineSession(), deleteBreakdown, RebuildHalfDays, allEmployees, employeeIds, useBadIdList, askFirst,
                                       nullptr, Shard);
}

QString OSPModule::RemoveDailyRowsWithoutAbsences()
{
    const ActiveSessionScope active(session_.get());
    return osp::RemoveDailyRowsWithoutAbsences(engineSession());
}

BulkRunResult OSPModule::CommitYearEnd(const std::shared_ptr<clsPlanTemplate>& Plan)
{
    const ActiveSessionScope active(session_.get());
    return osp::CommitYearEnd(engineSession(), Plan, nullptr);
}

BulkRunResult OSPModule::EndBroughtForwardPeriod(const std::shared_ptr<clsPlanTemplate>& Plan, OADate CutOff)
{
    const ActiveSessionScope active(session_.get());
    return osp::EndBroughtForwardPeriod(engineSession(), Plan, CutOff, nullptr);
}

// Returns what the engine's AddAbsence returns. Why is optional: when it is non-null it receives
// the failure text on a throw, and what the engine writes to it otherwise.
qint32 OSPModule::AddAbsenceRecord(qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                                   const QString& Reason_For_Absence, const QString& Certification,
                                   OADate Certificate_Expiry, bool Unpaid, bool Full_Pay, bool Exclude_From_Entitlement,
                                   const QString& Notes, QString* Why)
{
    const ActiveSessionScope active(session_.get());
    return runGuarded(
        [&] {
            return osp::AddAbsence(engineSession(), Master_Id, Start_Date, Reason, End_Date, Reason_For_Absence, Certification,
                                   Certificate_Expiry, Unpaid, Full_Pay, Exclude_From_Entitlement, Notes, Why,
                                   guarded::ValidateAbsenceEntry);
        },
        [&](const std::optional<QString>& what) {
            // As a failed save says it: nothing was added, and the host hears why.
            const QString failure = thrownText(what);
            // For example, a throw with text T reaches the host as "Add Absence: - T", and Why
            // gets T alone without the prefix.
            engineSession().host().RaiseFailureText(QStringLiteral("Add Absence: - ") + failure);
            if (Why)
                *Why = failure;
            return qint32(0);
        });
}

} // namespace osp
