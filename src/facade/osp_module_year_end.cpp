/*
 * Passes year-end work to the engine: breakdown adjustment, rolling open-ended absences, and the
 * accrual report and date. Rolling collects one RollOutcome per absence, and rollResultOf turns
 * these into a host recordset with fixed fields, one row per outcome, positioned on the first row.
 * A throw during rolling marks the outcome in progress, or a new blank one, as Failed, so earlier
 * outcomes still reach the host. GetAccruedRst answers a throw with EmptyAccruedRst.
 */
#include "facade/module_state.h"
#include "facade/guarded.h"
#include "facade/osp_module.h"

#include "engine/accrued_entitlement.h"
#include "engine/adjust_yearly_breakdown.h"
#include "engine/roll_open_ended_absence.h"

#include <vector>

namespace osp {
namespace {

// Turns a Latin-1 field name into a QString.
QString F(const char* name) { return QString::fromLatin1(name); }

// The host's record set of a roll: a row per outcome, in order, with the texts
// the host has always read in ErrNumber and ErrDesc.
RecordsetPtr rollResultOf(const std::vector<RollOutcome>& outcomes)
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(F("Absence_Id"), ValueType::Long);
    rs->appendField(F("Start_Date"), ValueType::Date);
    rs->appendField(F("End_Date"), ValueType::Date);
    rs->appendField(F("New_Absence_Id"), ValueType::Long);
    rs->appendField(F("New_Start_Date"), ValueType::Date);
    rs->appendField(F("New_End_Date"), ValueType::Date);
    rs->appendField(F("Plan_Type"), ValueType::String);
    // ErrNumber is a string field set only for failed rows, always to "-1". Other rows leave it
    // unset.
    rs->appendField(F("ErrNumber"), ValueType::String);
    rs->appendField(F("ErrDesc"), ValueType::String);
    for (const RollOutcome& outcome : outcomes) {
        rs->AddNew();
        rs->setValue(F("Absence_Id"), outcome.Absence_Id);
        rs->setValue(F("Start_Date"), outcome.Start_Date);
        rs->setValue(F("End_Date"), outcome.End_Date);
        rs->setValue(F("New_Absence_Id"), outcome.New_Absence_Id);
        rs->setValue(F("New_Start_Date"), outcome.New_Start_Date);
        rs->setValue(F("New_End_Date"), outcome.New_End_Date);
        rs->setValue(F("Plan_Type"), outcome.Plan_Type);
        switch (outcome.kind) {
        case RollOutcome::Kind::NotEnabled:
            rs->setValue(F("ErrDesc"), Value(QStringLiteral("Roll Open ended absence not enabled.")));
            break;
        case RollOutcome::Kind::Rolled:
            // For example, a Rolled outcome with an empty remark reads "Success - End date rolled
            // forward.", and one with remark R reads "Success - R".
            rs->setValue(F("ErrDesc"), Value(QStringLiteral("Success - ")
                                             + (outcome.remark.isEmpty() ? QStringLiteral("End date rolled forward.")
                                                                         : outcome.remark)));
            break;
        case RollOutcome::Kind::FailedValidation:
            rs->setValue(F("ErrDesc"), Value(QStringLiteral("Record Failed validation - ") + outcome.reason));
            break;
        case RollOutcome::Kind::InProgress: // only a throw leaves one, and it is marked failed first
        case RollOutcome::Kind::Failed:
            rs->setValue(F("ErrNumber"), Value(QStringLiteral("-1")));
            rs->setValue(F("ErrDesc"), Value(QStringLiteral("Process Fail!!! - Unable to continue - ") + outcome.reason));
            break;
        }
        rs->Update();
    }
    // The cursor moves to the first row only when there are rows; an empty set is returned as
    // built.
    if (rs->RecordCount() > 0)
        rs->MoveFirst();
    return rs;
}

} // namespace

QString OSPModule::AdjustYearlyBreakdown(qint32 Master_Id, const Value& Effective_Date, const QString& Plan_Type,
                                         double ForceThisManualAdjust, double AddThisToManualAdjust,
                                         double ForceThisBroughtForward, double AddThisToBroughtForward)
{
    const ActiveSessionScope active(session_.get());
    return osp::AdjustYearlyBreakdown(engineSession(), Master_Id, Effective_Date, Plan_Type, ForceThisManualAdjust,
                                      AddThisToManualAdjust, ForceThisBroughtForward, AddThisToBroughtForward);
}

RecordsetPtr OSPModule::RollOpenEndedAbsence()
{
    const ActiveSessionScope active(session_.get());
    std::vector<RollOutcome> outcomes;
    runGuarded([&] { osp::RollOpenEndedAbsences(engineSession(), outcomes); },
               [&](const std::optional<QString>& what) {
                   // The absence being rolled gets the failure; nothing of it was written.
                   if (outcomes.empty() || outcomes.back().kind != RollOutcome::Kind::InProgress)
                       outcomes.emplace_back();
                   outcomes.back().kind = RollOutcome::Kind::Failed;
                   outcomes.back().reason = thrownText(what);
               });
    return rollResultOf(outcomes);
}

RecordsetPtr OSPModule::GetAccruedRst(OADate ReportDate, const QString& PlanType, const QString& ListOfMasterIds)
{
    const ActiveSessionScope active(session_.get());
    return runGuarded([&] { return osp::GetAccruedRst(engineSession(), ReportDate, PlanType, ListOfMasterIds); },
                      [](const std::optional<QString>&) { return EmptyAccruedRst(); });
}

OADate OSPModule::GetAccruedDate(const std::shared_ptr<clsPlanTemplate>& PlanTemplate, const EmployeeDataPtr& EmpData)
{
    const ActiveSessionScope active(session_.get());
    return osp::GetAccruedDate(engineSession(), PlanTemplate, EmpData);
}

} // namespace osp
