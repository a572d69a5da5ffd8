#pragma once

#include "plans/absence_row_views.h"
#include "plans/taken_during_period.h"
#include "util/oadate.h"

#include <QString>
#include <memory>
#include <vector>

namespace osp {

class ClsServerExe;
class clsPlanTemplate;

// What of a plan template the totals depend on.
struct TakenPlanFacts {
    QString Plan_Type;
    // A fixed-year plan counts whole absences that start in the period; a
    // rolling one counts the days inside it.
    bool fixedYear = true;

    static TakenPlanFacts of(const clsPlanTemplate& plan);
};

// What an employee took of the plan's absence type between two dates, from
// rows already in memory: `absences` are the employee's absences (any type, any
// dates) and `dailyRows` their daily rows (rows of other absences are ignored).
//
// The absences counted are those of the plan's type not excluded from
// entitlement that start in the period (fixed-year plan, absoluteRange off)
// or whose sickness start and end overlap it (rolling plan, or absoluteRange
// on). Their days count in full in the first case and only inside the period
// otherwise; unless allDays, only days that used entitlement count. Long-term
// amounts count every day of the long-term-sick absences among them.
clsTakenDuringPeriod computeTakenInPeriod(const std::vector<AbsenceRowView>& absences,
                                          const std::vector<DailyRowView>& dailyRows, const TakenPlanFacts& plan,
                                          OADate fromDate, OADate toDate, bool absoluteRange, bool allDays);

// The same from the database: reads the employee's absences and daily rows for
// the period. Never none; all zero when nothing matches or the rows cannot be read.
std::shared_ptr<clsTakenDuringPeriod> GetTakenInPeriod(ClsServerExe& server, qint32 MasterId, const clsPlanTemplate& plan, OADate fromDate,
                                                       OADate toDate, bool absoluteRange, bool allDays);

} // namespace osp
