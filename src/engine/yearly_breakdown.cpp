#include "engine/yearly_breakdown.h"

#include "data/transaction_guard.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "plans/cls_osp_plan.h"

namespace osp {

QString RebuildYearlyBreakdown(const clsOSPPlan& assignment, qint32 year, OADate fromDate)
{
    ClsServerExe* server = DataServer();
    if (!server)
        return QStringLiteral("not logged on");
    EmployeeTransaction transaction(*server, assignment.Master_Id());
    if (!transaction.isOpen())
        return transaction.error();
    QString error;
    EmployeeWorkspace ws;
    if (!ws.load(assignment.Master_Id(), &error))
        return error;
    HostAnswers host(assignment.Master_Id());
    PlanCache plans;
    EmployeeCalculation calc(ws, host, plans);
    calc.rebuildYearlyBreakdown(std::make_shared<clsOSPPlan>(assignment), year, fromDate);
    if (!calc.save(nullptr, {}, &error))
        return error;
    return transaction.commit() ? QString() : transaction.error();
}

} // namespace osp
