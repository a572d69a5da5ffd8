// OSPModule operations on plans: putting an employee on a plan, listing the templates.
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "data/recordset.h"
#include "facade/active_session.h"
#include "facade/osp_module.h"
#include "engine/absence_processing.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "plans/cls_plan_templates.h"
#include "data/transaction_guard.h"

namespace osp {
namespace {

const QString kNewPlan = QStringLiteral("New Plan");

// Closes the employee's open assignment of the type (the first, if several are
// open) on the day before `from`. False when it could not be written.
bool closeOpenAssignment(ClsServerExe& server, qint32 masterId, const QString& planType, OADate from)
{
    RecordsetPtr open;
    if (!FetchRecordsetForAdd(server, open,
                              QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE (Master_Id = ?) AND Plan_Type In (?) "
                                             "AND End_Date is NULL ORDER BY Start_Date, Ndx"),
                              {Value(int(masterId)), Value(planType)}))
        return false;
    if (open->RecordCount() == 0)
        return true;
    open->MoveFirst();
    return open->setValue(QStringLiteral("End_Date"), Value(from.addDays(-1)))
        && open->setValue(QStringLiteral("End_Reason"), Value(kNewPlan)) && open->Update()
        && server.BatchUpdate2(open);
}

// Adds the open assignment; its new Ndx, or 0 when it could not be written.
qint32 addAssignment(Session& session, qint32 masterId, const clsPlanTemplate& plan, OADate from)
{
    ClsServerExe& server = session.server();
    RecordsetPtr rows;
    if (!FetchRecordsetForAdd(server, rows, QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = 0")))
        return 0;
    const bool filled = rows->AddNew() && rows->setValue(QStringLiteral("Master_Id"), Value(int(masterId)))
        && rows->setValue(QStringLiteral("Plan_Id"), Value(int(plan.Plan_Id())))
        && rows->setValue(QStringLiteral("Plan_Type"), Value(plan.Plan_Type()))
        && rows->setValue(QStringLiteral("Start_Date"), Value(from))
        && rows->setValue(QStringLiteral("Reason"), Value(kNewPlan)) && rows->Update();
    if (!filled)
        return 0;
    const Recordset::Bookmark position = rows->bookmark();
    {
        const ProcessingHold busy(session.processing());
        if (!server.BatchUpdate2(rows))
            return 0;
    }
    rows->setBookmark(position);
    return rows->value(QStringLiteral("Ndx")).toLong();
}

} // namespace

CreateAbsencePlanReturn OSPModule::AssignPlan(qint32 lMasterId, const std::shared_ptr<clsPlanTemplate>& Plan,
                                              OADate dtAssignmentDate)
{
    const ActiveSessionScope active(session_.get());
    if (!Plan)
        return CreateAbsencePlanFailureUnknown;
    const OADate from = dtAssignmentDate.dateOnly();
    if (!isWithinWorkingYears(from)) {
        RaiseFailureText(outsideWorkingYearsMessage(QStringLiteral("The assignment date")));
        return CreateAbsencePlanFailureUnknown;
    }
    const QString planType = Plan->Plan_Type();
    qint32 newNdx = 0;
    try {
        Session* session = workingSession();
        if (!session)
            return CreateAbsencePlanFailureUnknown;
        ClsServerExe* server = &session->server();
        // His assignments are read and changed while no other program can save him.
        EmployeeTransaction transaction(*server, lMasterId);
        if (!transaction.isOpen())
            return CreateAbsencePlanFailureUnknown;

        RecordsetPtr later = server->FetchSQL(
            QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE (Master_Id = ?) AND Plan_Type In (?) AND Start_Date >= ?"),
            {Value(int(lMasterId)), Value(planType), Value(from)});
        if (!later)
            return CreateAbsencePlanFailureUnknown;
        if (later->RecordCount() > 0)
            return CreateAbsencePlanFailureOverlap;

        // Closing the old assignment and adding the new one stand or fall together.
        if (!closeOpenAssignment(*server, lMasterId, planType, from))
            return CreateAbsencePlanFailureUnknown;
        newNdx = addAssignment(*session, lMasterId, *Plan, from);
        if (newNdx <= 0 || !transaction.commit())
            return CreateAbsencePlanFailureUnknown;
    } catch (...) {
        return CreateAbsencePlanFailureUnknown;
    }

    // The assignment is stored; the engine now works the employee's absences
    // through again and gives the new assignment every plan year it needs. Its
    // troubles do not undo the assignment.
    try {
        (void)RecalculateEmployee(engineSession(), lMasterId, nullptr, false, newNdx);
    } catch (...) {
    }
    return CreateAbsencePlanSuccess;
}

std::shared_ptr<clsPlanTemplates> OSPModule::GetOSPPlans()
{
    const ActiveSessionScope active(session_.get());
    Session* session = workingSession();
    return session ? LoadAllPlanTemplates(session->server()) : std::make_shared<clsPlanTemplates>();
}

} // namespace osp
