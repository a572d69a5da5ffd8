#pragma once

#include "data/recordset.h"
#include "engine/bulk_run.h"      // whole-population runs block below
#include "engine/employee_shard.h" // absence processing block below
#include "facade/absence_entry_options.h"
#include "host/point_in_time.h"
#include "host/cls_employee_external_data.h"
#include "host/cls_list_of_people.h"
#include "host/cls_location.h"
#include "host/cls_look_up_values.h"
#include "host/cls_osp_error.h"
#include "host/cls_osp_permissions.h"
#include "host/host_gateway.h"
#include "host/session.h"
#include "plans/plan_enums.h" // plans block below
#include "util/currency.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QObject>
#include <QString>
#include <memory>

namespace osp {

class ClsServerExe;
class ScreenService;
class clsPlanTemplate;  // plans block below
class clsPlanTemplates; // plans block below
class clsTakenDuringPeriod; // override days and taken-in-period block below
class clsWorkingPatterns; // calendar block below
struct DayOverrideEntry; // absence processing block below

// Which host product links to the component.
enum LinkType : qint32 {
    m_Personnel = 0,
    m_payroll = 1,
};

// The public facade the host drives. Whatever the component does not hold it
// asks for through the signals below; the host answers by changing the objects
// and the values passed by reference before its handler returns.
//
// Hosts must connect with Qt::DirectConnection: the signals are synchronous
// questions, their reference arguments are the answers, and a queued connection
// would neither wait for the answer nor be able to copy a reference.
class OSPModule : public QObject, public HostGateway {
    Q_OBJECT
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(QString AbsenceSummarySQL READ AbsenceSummarySQL WRITE setAbsenceSummarySQL)
    Q_PROPERTY(QString AppVersion READ AppVersion)

public:
    explicit OSPModule(QObject* parent = nullptr);
    ~OSPModule() override;

    // Logs on to the database: a new session (data server, caches, processing
    // state) replaces this instance's previous one. On success this instance
    // becomes CurrentModule and its session the active one.
    // On failure the Error event reports "Could not log onto the database." with
    // the reason as its Cause (never the password), and the previous data
    // server, if any, stays in place.
    bool Initialise(QString& strDataSource, QString& strDatabaseName, QString& strLoginUsername,
                    QString& strSQLUserName, QString& strSQLPassword, QString& strOfficeType);

    osp::LinkType LinkType() const { return linkType_; }
    void setLinkType(osp::LinkType value) { linkType_ = value; }
    QString UserName() const override { return userName_; }
    QString AbsenceSummarySQL() const { return absenceSummarySQL_; }
    void setAbsenceSummarySQL(const QString& value) { absenceSummarySQL_ = value; }
    std::shared_ptr<clsOSPPermissions> Permissions() const { return permissions_; }
    QString AppVersion() const;

    // ---- the session of the current log-on ----------------------------------
    // None before a successful Initialise.
    Session* session() const { return session_.get(); }
    // The session the module's operations and its screens hand to the engine:
    // its own, or, before it logged on, the active one; with neither, a session
    // that never logged on (every read and write fails "not logged on").
    Session& engineSession() const;
    // Works on a session made elsewhere (a host or test that logged on by
    // itself); the module becomes its host. None detaches the current one.
    void attachSession(SessionPtr session);
    // Counts the times the session began processing (ProcessingState::generation);
    // 0 without a session. A host may keep its answers while this stays the same.
    quint64 ProcessingGeneration() const;
    bool ProcessingInProgress() const;

    // ---- screens (opened through the installed screen service) --------------
    // The widget library's screens for this instance; none (the default) keeps
    // the module headless and the screen methods do nothing.
    void setScreenService(std::shared_ptr<ScreenService> screens) { screens_ = std::move(screens); }
    ScreenService* screenService() const { return screens_.get(); }
    void ShowScreenPlanSetup();
    void ShowScreenPublicHolidaySetup();
    void ShowScreenWorkingPatternSetup();
    void ShowScreenPersonWorkingPattern();
    void ShowScreenAbsenceSummary();
    void ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings = nullptr);
    void ShowScreenYearEnd();
    // Unloads every open screen; returns Empty.
    Value CloseAllForms();

    // ---- wrappers the rest of the component raises its events through ---------
    void RaiseOSPError(qint32 code, const QString& text1, const QString& text2, const QString& text3) override;
    // An unspecified, non-fatal error whose description is the text given.
    void RaiseFailureText(const QString& description) override;
    // The same with the error's Cause set: why, in the database's or the system's words.
    void RaiseOSPErrorBecause(qint32 code, const QString& cause, const QString& text1 = QString(),
                              const QString& text2 = QString(), const QString& text3 = QString());
    // The host's data about the employee at the point in time; none when the
    // host reported a failure (the Error event then carries the host's error).
    // One entry is cached: the same date and employee raise no second event.
    EmployeeDataPtr GetEmployeeData(const PointInTimePtr& pointInTime, qint32 Master_Id);
    EmployeeDataPtr GetEmployeeData(OADate pointDate, qint32 Master_Id) override;
    // Today as the host sees it; never none.
    PointInTimePtr GetPointInTime() override;
    Currency GetHourlyRate(OADate date, qint32 Master_Id) override;
    std::shared_ptr<clsLookUpValues> GetLookupValues(const QString& lookUpTable);
    void EditLookupList(const QString& lookUpTable);
    std::shared_ptr<clsLocation> GetLocation();
    std::shared_ptr<clsListOfPeople> GetListOfPeople(const std::shared_ptr<clsLocation>& location, OADate startDate,
                                                     OADate endDate, bool includeSubUnits);
    QString GetAbsenceSummarySQL(const QString& unitIds);
    // The chosen Master_Id; -1 when the user chose nothing, 0 when unanswered.
    qint32 ChooseEmployee();
    void ShowChooseFormFor(qint32 Master_Id);
    void ShowReadOnlyGrid(const RecordsetPtr& recordset, const QString& caption);
    // Plan_Name of the employee's working pattern at the date; "" when none.
    QString GetEmployeeWorkingPattern(OADate date, qint32 Master_Id) override;
    // True unless the host says no employee uses the pattern.
    bool IsWorkingPatternInUse(const QString& patternName);
    QString GetJobDatesSQL(qint32 Master_Id, OADate startDate, OADate endDate) override;
    RecordsetPtr GetPeopleRecordset(const QString& queryDate);
    RecordsetPtr GetPersonWorkDaysRecordset(qint32 Master_Id, const QString& queryDate);
    RecordsetPtr GetPersonPubHolRecordset(qint32 Master_Id, const QString& queryDate);
    // percent 0 to 100; -1 with an empty caption when the work is over.
    void RaiseProgress(qint32 percent, const QString& caption) override;

    // ---- calendar: working patterns and holiday plans (osp_module_calendar.cpp) ----
    // Every working pattern in Plan_Name order, the default one under the key
    // "Default"; empty when there are none or they cannot be read; none when two
    // patterns are both marked default.
    std::shared_ptr<clsWorkingPatterns> GetWorkingPatterns();
    // The name of every holiday plan in Plan_Name order, the default one under the
    // key "Default"; empty when there are none or they cannot be read; none when
    // two plans are both marked default.
    std::shared_ptr<Collection<QString>> GetPublicHolidayPlans();
    // ---- end calendar ----

    // ---- override days from files; taken in period ------------------------------
    // (osp_module_import.cpp, osp_module_taken.cpp)
    // Loads override days from a comma-separated file. True only when the file
    // was found, its header accepted, every line succeeded and the database kept
    // the changes. With CreateLog a result log is written next to the file.
    bool ImportOverRideDays(const QString& ImportFile, qint32 MasterId = 0, bool CreateLog = false,
                            bool Silent = true);
    // Removes the override days a file names; the result as for the import.
    bool RemoveOverRideDays(const QString& RemoveFile, qint32 MasterId = 0, bool CreateLog = false,
                            bool Silent = true);
    // What the employee took of the absence type between the dates, under the
    // plan assigned at StartDate; all zero when there is none. Never none.
    std::shared_ptr<clsTakenDuringPeriod> GetAbsenceDays(const QString& AbsenceType, OADate StartDate,
                                                         OADate EndDate, qint32 MasterId,
                                                         bool bAbsoluteRangeOfDays);
    // ---- end of override days and taken in period --------------------------------

    // ---- absence validation -------------------------------------------------------
    // (osp_module_validation.cpp)
    // Checks the current absence of the record set without showing anything:
    // "" when it may be saved, else the first failure as text.
    QString ValidateAbsence(const RecordsetPtr& rstFrmOSPAbsence);
    // ---- end of absence validation ------------------------------------------------

    // ---- plans: assignment and template list (osp_module_plans.cpp) -------------
    // Puts the employee on the plan from the date: closes his open assignment of
    // the plan's type on the day before and adds the new one, in one transaction,
    // then lets the engine re-process his absences and rebuild the plan years.
    // Overlap when an assignment of the type starts on or after the date.
    CreateAbsencePlanReturn AssignPlan(qint32 lMasterId, const std::shared_ptr<clsPlanTemplate>& Plan,
                                       OADate dtAssignmentDate);
    // Every plan template with its bands, by Plan_Name. Never none.
    std::shared_ptr<clsPlanTemplates> GetOSPPlans();
    // ---- end of plans ------------------------------------------------------------

    // ---- absence processing (osp_module_absences.cpp) ---------------------------
    // Saves the new row of the employee's absence record set (Ndx 0 or empty),
    // with its audit row and daily breakdown, and brings every absence it reaches
    // up to date; "" on success, otherwise the failure message (nothing saved).
    QString CreateNewAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown = false,
                                   bool bSilent = false, bool SkipRecords = true, qint32 HalfDayStart = 2,
                                   qint32 HalfDayEnd = 2, OADate AbsenceStartDate = OADate(),
                                   OADate AbsenceEndDate = OADate(), const QString& AbsenceType = QString());
    // Saves the changed current absence the same way.
    QString UpdateAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown = false,
                                bool bSilent = false, bool SkipRecords = true, qint32 HalfDayStart = 2,
                                qint32 HalfDayEnd = 2, OADate AbsenceStartDate = OADate(),
                                OADate AbsenceEndDate = OADate(), const QString& AbsenceType = QString());
    // Removes the employee's absence of the type with exactly these dates (with
    // its daily rows) and brings the rest up to date; the outcome as text.
    QString RemoveAbsenceRecord(OADate StartDate, OADate EndDate, qint32 MasterId, const QString& AbsenceType);
    // The absence's daily rows by date, read-only.
    RecordsetPtr GetDailyBreakdown(qint32 lAbsenceId);
    // Writes what the user set by hand on one day of an absence and works the
    // employee out again, in one transaction; "" on success, else what failed.
    QString SaveDayOverride(qint32 MasterId, qint32 AbsenceId, OADate Day, const DayOverrideEntry& Entry);
    // The audit rows of a type ("ALL" for every type), read-only.
    RecordsetPtr GetAuditRows(const QString& AbsenceType = QStringLiteral("ALL"));
    // Deletes audit rows of an employee (and absence) changed up to the end of a day; all with no arguments.
    void ClearAuditLog(qint32 MasterId = 0, qint32 AbsenceID = 0, OADate ClearDate = OADate());
    // Adds an absence after the interactive checks and works it out; its Ndx, or 0.
    qint32 AddAbsence(qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                      const QString& Reason_For_Absence, const QString& Certification = QString(),
                      OADate Certificate_Expiry = OADate(), bool Unpaid = false, bool Full_Pay = false,
                      bool Exclude_From_Entitlement = false, const QString& Notes = QString());
    // Recalculates the employee's absences and every plan year of his assignments.
    // A failure (nothing of the employee written) raises Error (UnspecifiedError) with its Cause.
    void UpdateAbsenceRecords(qint32 lMasterId, OADate dtFrom, bool ClearBreakdown = false,
                              const QString& strType = QString());
    // Recalculates every employee on the plan, one employee at a time. When any
    // failed, one Error (UnspecifiedError) whose Cause lists them, one line each.
    void UpdatePlanCalcs(qint32 PlanId);
    // The same for one part of the plan's employees (engine/employee_shard.h), so
    // that several processes or machines can share the run: each runs its part.
    void UpdatePlanCalcs(qint32 PlanId, const EmployeeShard& Shard);
    // ---- end of absence processing ---------------------------------------------

    // ---- whole-population runs (osp_module_runs.cpp) ---------------------------
    // What programs start without a screen: they report per employee, so they
    // return the run's result rather than raising one Error.
    // The admin recalculation of the chosen employees (engine/recalculate_absence_data.h).
    BulkRunResult RecalculateAbsenceData(bool deleteBreakdown, bool RebuildHalfDays, bool allEmployees,
                                         const QString& employeeIds, bool useBadIdList, bool askFirst,
                                         const EmployeeShard& Shard);
    // Deletes the daily rows of employees without absences, once for a run split
    // into parts; "" on success, else why not.
    QString RemoveDailyRowsWithoutAbsences();
    // Moves a fixed-year plan on to its next year, and forfeits unused brought-forward
    // entitlement up to a cut-off (engine/year_end.h).
    BulkRunResult CommitYearEnd(const std::shared_ptr<clsPlanTemplate>& Plan);
    BulkRunResult EndBroughtForwardPeriod(const std::shared_ptr<clsPlanTemplate>& Plan, OADate CutOff);
    // AddAbsence without the interactive checks' events: the engine's form, which
    // says why nothing was added.
    qint32 AddAbsenceRecord(qint32 Master_Id, OADate Start_Date, const QString& Reason, OADate End_Date,
                            const QString& Reason_For_Absence, const QString& Certification,
                            OADate Certificate_Expiry, bool Unpaid, bool Full_Pay, bool Exclude_From_Entitlement,
                            const QString& Notes, QString* Why);
    // ---- end of whole-population runs -------------------------------------------

    // ---- year figures, open absences, accrued entitlement (osp_module_year_end.cpp) ----
    // Sets (force) or adds to a plan year's manual adjustment and brought-forward
    // amount (0 = no change; force wins) and works the employee out again; "" on success.
    QString AdjustYearlyBreakdown(qint32 Master_Id, const Value& Effective_Date, const QString& Plan_Type,
                                  double ForceThisManualAdjust = 0, double AddThisToManualAdjust = 0,
                                  double ForceThisBroughtForward = 0, double AddThisToBroughtForward = 0);
    // Rolls open absences forward to today; one result row per absence handled.
    RecordsetPtr RollOpenEndedAbsence();
    // Entitlement accrued pro rata from each plan year's start to the report date.
    RecordsetPtr GetAccruedRst(OADate ReportDate, const QString& PlanType = QStringLiteral("Holiday"),
                               const QString& ListOfMasterIds = QString());
    // The date a leaver's entitlement accrues to under the plan's leaver rounding.
    OADate GetAccruedDate(const std::shared_ptr<clsPlanTemplate>& PlanTemplate, const EmployeeDataPtr& EmpData);
    // ---- end of year figures ---------------------------------------------------

Q_SIGNALS:
    void Error(std::shared_ptr<osp::clsOSPError> cError);
    void RequestExternalData(std::shared_ptr<osp::clsEmployeeExternalData> cData);
    // The host may change the object, replace it or set it to none.
    void RequestPointInTime(std::shared_ptr<osp::PointInTime>& aPIT);
    void RequestHourlyRate(osp::Currency& HourlyRate, std::shared_ptr<osp::PointInTime> PIT, qint32 lMasterId);
    void RequestLookupValues(std::shared_ptr<osp::clsLookUpValues> LookUpData);
    // Never raised; kept for hosts that connect to it.
    void RequestDataSource(QString& Source);
    void RequestLocation(std::shared_ptr<osp::clsLocation> Location);
    void RequestListOfPeople(std::shared_ptr<osp::clsListOfPeople> ListOfPeople);
    // The host answers by setting AbsenceSummarySQL on CurrentModule.
    void RequestAbsenceSummarySQL(QString& sUnitIDs);
    void EditLookupValues(std::shared_ptr<osp::clsLookUpValues> LookUpData);
    void ShowChooseEmployee(qint32& lMasterId);
    void ShowChooseForm(qint32 lMasterId);
    void ShowGridView(osp::RecordsetPtr aReadOnlyRecordSet, QString GridCaption);
    void RequestEmpWorkingPattern(osp::OADate AtDate, qint32 MasterId, QString& EmpWorkingPattern);
    void IsWorkingPatternUsed(QString WorkingPattern, bool& IsWorkPatternUsed);
    void RequestJobDatesSQL(qint32 Master_Id, osp::OADate Start_Date, osp::OADate End_Date, QString& JobDatesSQL);
    // The host may fill the record set or replace it.
    void RequestPeopleRecordset(osp::RecordsetPtr& PeopleRecordset, QString QueryDate);
    void RequestPersonWorkDaysRecordset(osp::RecordsetPtr& PeopleRecordset, qint32 Master_Id, QString QueryDate);
    void RequestPersonPubHolRecordset(osp::RecordsetPtr& PeopleRecordset, qint32 Master_Id, QString QueryDate);
    void Progress(qint32 FloodPercent, QString strCaption);

private:
    // The session an operation works in: the module's own, or, for a module
    // that has not logged on, the active one (as ActiveSessionScope leaves it).
    Session* workingSession() const;


    // Runs a host handler; a handler that throws counts as not having answered.
    template <typename Raise>
    bool raiseToHost(Raise&& raise) noexcept
    {
        try {
            raise();
            return true;
        } catch (...) {
            return false;
        }
    }

    osp::LinkType linkType_ = m_Personnel;
    QString userName_;
    QString absenceSummarySQL_;
    std::shared_ptr<clsOSPPermissions> permissions_;
    EmployeeDataPtr employeeCache_;
    std::shared_ptr<ScreenService> screens_;
    SessionPtr session_;
};

} // namespace osp
