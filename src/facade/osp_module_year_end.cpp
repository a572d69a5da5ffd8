#include "facade/module_state.h"
#include "facade/guarded.h"
#include "facade/osp_module.h"

#include "engine/accrued_entitlement.h"
#include "engine/adjust_yearly_breakdown.h"
#include "engine/roll_open_ended_absence.h"

namespace osp {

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
    RecordsetPtr result = NewRollResult();
    runGuarded([&] { osp::RollOpenEndedAbsences(engineSession(), *result); },
            [&](const std::optional<QString>& what) {
                // The absence being rolled gets the failure; nothing of it was written.
                if (result->EditMode() != EditModeEnum::adEditAdd)
                    result->AddNew();
                MarkRollFailure(*result, thrownText(what));
                result->Update();
            });
    if (result->RecordCount() > 0)
        result->MoveFirst();
    return result;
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
