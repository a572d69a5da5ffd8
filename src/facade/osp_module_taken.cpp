/*
 * Works out the days of one absence type an employee took in a period. It finds the plan
 * assignment at StartDate; failing that, it looks for one at the employee's status date when that
 * date falls after StartDate. It then loads that assignment's plan template and hands it to
 * GetTakenInPeriod. A missing session, assignment or template, or any throw, gives an empty
 * clsTakenDuringPeriod.
 */
#include "facade/module_state.h"
#include "facade/osp_module.h"

#include "plans/taken_in_period.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"

namespace osp {

std::shared_ptr<clsTakenDuringPeriod> OSPModule::GetAbsenceDays(const QString& AbsenceType, OADate StartDate,
                                                                OADate EndDate, qint32 MasterId,
                                                                bool bAbsoluteRangeOfDays)
{
    const ActiveSessionScope active(session_.get());
    try {
        // workingSession is called again below, and this check keeps that second call from being
        // dereferenced when there is no session.
        if (!workingSession())
            return std::make_shared<clsTakenDuringPeriod>();
        Session& session = *workingSession();
        OSPPlanPtr assignment = GetPersonPlanAtDate(session, MasterId, AbsenceType, StartDate);
        if (!assignment) {
            // An employee who joined (or changed status) inside the period may
            // have been given the plan only then.
            const EmployeeDataPtr employee = GetEmployeeData(EndDate, MasterId);
            if (employee && employee->StatusDate() > StartDate)
                assignment = GetPersonPlanAtDate(session, MasterId, AbsenceType, employee->StatusDate());
        }
        if (!assignment)
            return std::make_shared<clsTakenDuringPeriod>();
        clsPlanTemplate plan;
        plan.setServer(&session.server());
        if (!plan.LoadPlanFromDB(assignment->Plan_Id()))
            return std::make_shared<clsTakenDuringPeriod>();
        return GetTakenInPeriod(session.server(), MasterId, plan, StartDate, EndDate, bAbsoluteRangeOfDays, false);
    } catch (...) {
        return std::make_shared<clsTakenDuringPeriod>();
    }
}

} // namespace osp
