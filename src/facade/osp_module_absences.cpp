// OSPModule: saving absences (the engine does the work).
#include "engine/absence_operations.h"
#include "engine/absence_processing.h"
#include "engine/day_override.h"
#include "engine/recalculate_plan_assignments.h"
#include "facade/guarded.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"

namespace osp {
namespace {

// Copies the facade's loose parameters into the engine's argument struct; the half-day integers
// are converted straight to eOSPHalfDaySetting, so the default 2 arrives as that enum's value 2.
ProcessAbsenceArgs argsOf(bool ClearBreakdown, bool bSilent, bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd,
                          OADate AbsenceStartDate, OADate AbsenceEndDate, const QString& AbsenceType)
{
    ProcessAbsenceArgs args;
    args.ClearBreakdown = ClearBreakdown;
    args.bSilent = bSilent;
    args.SkipRecords = SkipRecords;
    args.HalfDayStart = eOSPHalfDaySetting(HalfDayStart);
    args.HalfDayEnd = eOSPHalfDaySetting(HalfDayEnd);
    args.AbsenceStartDate = AbsenceStartDate;
    args.AbsenceEndDate = AbsenceEndDate;
    args.AbsenceType = AbsenceType;
    return args;
}

// The operation's name the host sees in front of a failure: create or update, chosen by the
// caller's flag.
QString absenceSavePrefix(bool creating)
{
    return creating ? QStringLiteral("Create Absence Record: - ") : QStringLiteral("Update Absence Record: - ");
}

// The host's text of a save: "" when it worked, otherwise the failure, after
// the operation's name when a step of it failed; a throw is such a failure,
// and wrote nothing.
template <typename Save>
QString saveText(bool creating, Save&& save)
{
    return runGuarded(
        [&] {
            const Status saved = save();
            if (saved)
                return QString();
            // Only a failed step (kAbsenceSaveStepFailed) gets the name in front: creating with a
            // step failing as X gives "Create Absence Record: - X"; any other failure's text is
            // returned bare.
            return saved.error().code == kAbsenceSaveStepFailed ? absenceSavePrefix(creating) + saved.error().text
                                                                : saved.error().text;
        },
        [creating](const std::optional<QString>& what) { return absenceSavePrefix(creating) + thrownText(what); });
}

} // namespace

QString OSPModule::CreateNewAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown, bool bSilent,
                                          bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd,
                                          OADate AbsenceStartDate, OADate AbsenceEndDate, const QString& AbsenceType)
{
    // Constructed before the engine work and released on return, so the whole save runs under it;
    // session_ is passed even when null, before any log-on.
    const ActiveSessionScope active(session_.get());
    // engineSession falls back to the active session and then to one that never logged on, so the
    // engine always has a session to fail in.
    return saveText(true, [&] {
        return osp::CreateNewAbsenceRecord(engineSession(), rstFrmOSPAbsence, argsOf(ClearBreakdown, bSilent, SkipRecords, HalfDayStart,
                                                                                    HalfDayEnd, AbsenceStartDate, AbsenceEndDate, AbsenceType));
    });
}

QString OSPModule::UpdateAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown, bool bSilent,
                                       bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd, OADate AbsenceStartDate,
                                       OADate AbsenceEndDate, const QString& AbsenceType)
{
    // Same scope and fallback as the create; only the prefix flag and the engine call differ.
    const ActiveSessionScope active(session_.get());
    return saveText(false, [&] {
        return osp::UpdateAbsenceRecord(engineSession(), rstFrmOSPAbsence, argsOf(ClearBreakdown, bSilent, SkipRecords, HalfDayStart,
                                                                                 HalfDayEnd, AbsenceStartDate, AbsenceEndDate, AbsenceType));
    });
}

qint32 OSPModule::AddAbsence(qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                             const QString& Reason_For_Absence, const QString& Certification, OADate Certificate_Expiry,
                             bool Unpaid, bool Full_Pay, bool Exclude_From_Entitlement, const QString& Notes)
{
    // The engine's reason for adding nothing is dropped here (null Why); only the returned Ndx, 0
    // when nothing was added, reaches the caller.
    const ActiveSessionScope active(session_.get());
    return AddAbsenceRecord(Master_Id, Start_Date, Reason, End_Date, Reason_For_Absence, Certification, Certificate_Expiry, Unpaid,
                            Full_Pay, Exclude_From_Entitlement, Notes, nullptr);
}

void OSPModule::UpdateAbsenceRecords(qint32 lMasterId, OADate dtFrom, bool ClearBreakdown, const QString& strType)
{
    const ActiveSessionScope active(session_.get());
    // No result to carry a failure: the host hears of it through Error.
    const QString failure = runGuarded(
        [&] {
            // A failed Status becomes its text and a throw becomes thrownText's text, so failure
            // is empty only on success.
            const Status updated = osp::UpdateAbsenceRecords(engineSession(), lMasterId, dtFrom, ClearBreakdown, strType);
            return updated ? QString() : updated.error().text;
        },
        thrownText);
    // Employee 42 failing with text X raises UnspecifiedError whose Cause is "42: X".
    if (!failure.isEmpty())
        RaiseOSPErrorBecause(UnspecifiedError, QStringLiteral("%1: %2").arg(lMasterId).arg(failure));
}

void OSPModule::UpdatePlanCalcs(qint32 PlanId)
{
    const ActiveSessionScope active(session_.get());
    // The engine returns its failures as one text, empty when every employee succeeded; one Error
    // carries all of them.
    const QString failures = osp::RecalculatePlanAssignments(engineSession(), PlanId, false);
    if (!failures.isEmpty())
        RaiseOSPErrorBecause(UnspecifiedError, failures);
}

void OSPModule::UpdatePlanCalcs(qint32 PlanId, const EmployeeShard& Shard)
{
    const ActiveSessionScope active(session_.get());
    const BulkRunResult result = osp::RecalculatePlanAssignments(engineSession(), PlanId, false, false, nullptr, Shard);
    // The run's message, when set, replaces the per-employee list; otherwise failures A and B
    // become the Cause "A\nB", one per line.
    const QString failures = result.message.isEmpty() ? result.failures.join(QLatin1Char('\n')) : result.message;
    if (!failures.isEmpty())
        RaiseOSPErrorBecause(UnspecifiedError, failures);
}

QString OSPModule::RemoveAbsenceRecord(OADate StartDate, OADate EndDate, qint32 MasterId, const QString& AbsenceType)
{
    const QString failed = QStringLiteral("Fail - Remove absence record failed.");
    const ActiveSessionScope active(session_.get());
    try {
        const Result<bool> removed = osp::RemoveAbsence(engineSession(), StartDate, EndDate, MasterId, AbsenceType);
        if (!removed) {
            // The cause after the fixed text, so that the caller learns why.
            const QString cause = removed.error().text;
            // With cause X the caller gets "Fail - Remove absence record failed. (X)"; an empty
            // cause leaves the fixed text alone.
            return cause.isEmpty() ? failed : failed + QStringLiteral(" (") + cause + QLatin1Char(')');
        }
        // A removal that ran but matched no absence is a false value, not an error.
        return removed.value() ? QStringLiteral("Success - Remove absence record successful.")
                               : QStringLiteral("Fail - A matching absence could not be found.");
    } catch (...) {
        return failed; // a calculation that failed (money out of range, say) wrote nothing
    }
}

RecordsetPtr OSPModule::GetDailyBreakdown(qint32 lAbsenceId)
{
    const ActiveSessionScope active(session_.get());
    // The host's answer to a read that failed is no record set.
    return osp::GetDailyBreakdown(engineSession(), lAbsenceId).valueOr(nullptr);
}

QString OSPModule::SaveDayOverride(qint32 MasterId, qint32 AbsenceId, OADate Day, const DayOverrideEntry& Entry)
{
    const ActiveSessionScope active(session_.get());
    // Unlike the saves above this is not guarded: the engine's text is returned as it is and
    // anything it throws leaves this method.
    return osp::SaveDayOverride(engineSession(), MasterId, AbsenceId, Day, Entry);
}

RecordsetPtr OSPModule::GetAuditRows(const QString& AbsenceType)
{
    const ActiveSessionScope active(session_.get());
    // A failed read gives no record set, as for the daily breakdown.
    return osp::GetAuditRows(engineSession(), AbsenceType).valueOr(nullptr);
}

void OSPModule::ClearAuditLog(qint32 MasterId, qint32 AbsenceID, OADate ClearDate)
{
    const ActiveSessionScope active(session_.get());
    // No result to carry a failure: the host hears of it through Error.
    if (const Status cleared = osp::ClearAuditLog(engineSession(), MasterId, AbsenceID, ClearDate); !cleared)
        RaiseOSPErrorBecause(UnspecifiedError, QStringLiteral("The audit log could not be cleared: ") + cleared.error().text);
}

} // namespace osp
