#pragma once

#include "engine/day_row_builder.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "plans/taken_during_period.h"
#include "plans/cls_osp_plan.h"
#include "plans/entitlement_rules.h"
#include "plans/job_change_dates.h"

#include <QList>
#include <QSet>
#include <functional>
#include <map>
#include <set>

namespace osp {

class ProgressSink;
class DayHoursSource;
class Session;

// Recalculates one employee's absences in memory, in Start_Date order, the way
// saving an absence does: links, plan and plan year, entitlement, what was
// taken before, each day's row, totals, the long-term-sick chain, and the plan
// years the absences touch. Nothing is written here; the workspace writes it all.
class EmployeeCalculation {
public:
    // Works in the session given: its calendar, plans and host.
    EmployeeCalculation(Session& session, EmployeeWorkspace& workspace, HostAnswers& host, PlanCache& plans);
    ~EmployeeCalculation();

    // The absence saved by the caller and its explicit half-day settings.
    void setSavedAbsence(Recordset::Bookmark bookmark, const HalfDaySettings& settings);
    void setRebuildHalfDays(bool rebuild) { rebuildHalfDays_ = rebuild; }

    // Recalculates every absence from the sickness chain that contains `fromDate`
    // on (all absences when fromDate is 0). `progress` is told each absence.
    bool recalculateFrom(OADate fromDate, const std::function<void(int done, int total)>& progress);
    // The bookmarks recalculated by the last run, in order.
    const std::vector<Recordset::Bookmark>& recalculated() const { return recalculated_; }
    // Plan years to bring up to date after the absences (assignment key, date inside the year).
    void rebuildTouchedYears();
    // Marks the plan year of an absence type at a date as touched (a removed absence's year).
    void touchYear(const QString& type, OADate date);
    // Every plan year of one assignment (by its key), created and recomputed.
    void rebuildAssignmentYears(qint32 assignmentNdx);
    void rebuildEveryAssignmentsYears();
    // Writes the workspace with the audit rows and the templates whose current
    // plan year was set here, all in one transaction. `afterAbsences` as for
    // EmployeeWorkspace::save.
    bool save(const RecordsetPtr& audit, const std::function<void()>& afterAbsences, QString* error);

    // One assignment's plan years, in memory: creates the missing years and
    // recomputes those of the date (and the year after), or of the whole
    // assignment when no date is given.
    void rebuildYearlyBreakdown(const OSPPlanPtr& assignment, qint32 year, OADate fromDate);
    // The employee's assignment of the absence type at the date; none when none.
    OSPPlanPtr assignmentAt(const QString& type, OADate date) const;
    // The position (in the workspace's plan-year rows) of the assignment's plan
    // year containing the date; -1 when none. Positions hold until a year is
    // added or removed.
    int findYear(qint32 assignmentNdx, OADate date) const;
    // Sets a plan year row's entitlement and taken figures under the plan. Without
    // `withTaken` the taken figures are left for the end of the run (they are
    // worked out once, from the final rows, by rebuildTouchedYears or save).
    void computeYear(int position, const PlanTemplatePtr& plan, qint32 assignmentNdx, bool withTaken = true);

private:
    // The job change dates of plan years about to be priced, read together; on a
    // guess, the stored years ending on or after a date.
    void readJobDates(const std::vector<JobPeriod>& years, bool guess);
    void readJobDatesOfStoredYears(OADate from);
    // The steps of one absence, by its position in the workspace's absence rows.
    // CalculateAbsencePay: the context of the absence; none without a plan.
    PlanTemplatePtr calculateAbsencePay(int absence, const EmployeeDataPtr& employee);
    bool linkBroken(int current, int previous, const EmployeeDataPtr& employee);
    void prepareAllocation(int absence, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee, AllocationState& state);
    bool returnToWorkExclusion(int absence, const PlanTemplatePtr& plan);
    void buildDays(int absence, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee, AllocationState& state);
    DayAbsence dayAbsenceOf(int absence);
    HalfDaySettings halfDaySettingsFor(const DayAbsence& absence) const;
    void settleHalfDays(int absence);
    void applyLongTermSick(int absence, const PlanTemplatePtr& plan, const EmployeeDataPtr& employee);
    void clearAbsenceCalculation(int absence);
    void dropDaysOutside(int absence);

    // The workspace's assignments, read once at load.
    const std::vector<OSPPlanPtr>& assignments() const;
    // Reads the absence rows, once a run: dates do not change while absences
    // are worked out, so neighbours and date windows are found by position.
    void indexAbsences();
    // What was taken of the plan's type between the dates, from the absences that can count.
    clsTakenDuringPeriod takenBetween(const PlanTemplatePtr& plan, OADate from, OADate to);
    void computePendingTaken();
    // Position of the first absence to recalculate for a change at the date.
    std::optional<int> chainStartBefore(OADate date);
    bool dayType(const EmployeeDataPtr& employee, OADate day);
    DayTypeFunction dayTypeFunction();
    QString dayHoursText(OADate day, const QString& start, const QString& end, AMorPM half);

    Session& session_;
    EmployeeWorkspace& ws_;
    HostAnswers& host_;
    PlanCache& plans_;
    Recordset::Bookmark saved_ = -1;
    HalfDaySettings savedSettings_;
    bool rebuildHalfDays_ = false;
    std::vector<Recordset::Bookmark> recalculated_;
    std::set<std::pair<qint32, long>> touchedYears_; // (assignment Ndx, day of the sickness start)
    QList<PlanTemplatePtr> templatesToSave_;
    std::map<std::pair<long, long>, QList<OADate>> jobDates_;
    std::map<qint32, std::unique_ptr<DayHoursSource>> hours_; // by working pattern id
    bool indexed_ = false; // the workspace's absence rows were read by this calculation
    std::map<Recordset::Bookmark, PlanTemplatePtr> pendingTaken_; // plan years whose taken figures wait
};

// The long-term-sickness threshold in working days for a days-per-week figure.
double GetLongTermSickThreshold(const clsPlanTemplate* plan, qint16 daysPerWeek);

} // namespace osp
