#include "engine/absence_processing.h"

#include "engine/audit_trail.h"

#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "data/transaction_guard.h"
#include "engine/bulk_run.h"
#include "engine/employee_calculation.h"
#include "engine/employee_workspace.h"
#include "engine/host_answers.h"
#include "engine/plan_cache.h"
#include "engine/progress_sink.h"
#include "host/session.h"
#include "host/cls_osp_error.h"
#include "plans/cls_osp_plan.h"

#include <QHash>
#include <cmath>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

bool isUnsaved(const Value& ndx) { return ndx.isEmptyOrNull() || ndx.toLong() == 0; }

OADate dayOf(const Value& v) { return v.toDate().dateOnly(); }

// How far before the earliest date a save changes its calculation usually looks
// (a rolling year, the longest absences, a fixed year begun before): daily rows of
// absences starting earlier are read only if the calculation asks for them.
constexpr long kUsualLookBackDays = 2 * 366;

// The first date whose daily rows a save reads at once: the usual look-back
// before the earliest start or sickness start among the caller's changes, as
// stored and as changed. None (read them all) when a change has no such date.
std::optional<OADate> dailyRowsFrom(const Recordset& caller)
{
    const std::vector<Recordset::PendingRow> pending = caller.pendingRows();
    if (pending.empty())
        return std::nullopt;
    const int fields[] = {caller.fieldIndex(F("Start_Date")), caller.fieldIndex(F("OSP_Sick_Start_Date"))};
    if (fields[0] < 0)
        return std::nullopt;
    long earliest = 0;
    auto consider = [&](const std::vector<Value>& values, int field, bool required) {
        if (field < 0 || std::size_t(field) >= values.size())
            return !required;
        const Value& v = values[std::size_t(field)];
        if (v.isEmptyOrNull())
            return !required;
        const long day = dayOf(v).day();
        if (day <= 0)
            return !required;
        if (earliest == 0 || day < earliest)
            earliest = day;
        return true;
    };
    for (const Recordset::PendingRow& row : pending) {
        const bool stored = row.status != RowStatus::New;
        if (!consider(row.values, fields[0], true) || (stored && !consider(row.original, fields[0], true)))
            return std::nullopt;
        consider(row.values, fields[1], false);
        if (stored)
            consider(row.original, fields[1], false);
    }
    return OADate(double(earliest - kUsualLookBackDays));
}

// The year-end check: an absence may not reach the next plan year of a plan
// whose entitlement changes in the new year.
bool overlapsYearEnd(PlanCache& templates, const Recordset& rs, bool creating)
{
    const qint32 masterId = rs.value(F("Master_Id")).toLong();
    const Value startValue = rs.value(F("Start_Date"));
    const Value endValue = rs.value(F("End_Date"));
    if (startValue.isEmptyOrNull() || endValue.isEmptyOrNull())
        return false;
    const OADate start = dayOf(startValue);
    const OADate end = dayOf(endValue);
    const SqlSelection selection = BuildPersonPlansSQL(masterId, rs.value(F("Reason")).toString());
    // The employee's templates come with the assignments: those the check needs,
    // and those the calculation after it will ask the same cache for.
    // A failed read is seen by the caller's watch on the server's reads.
    const Result<std::vector<RecordsetPtr>> read = templates.fetchWithEmployeeTemplates(masterId, {{selection.sql, selection.params}});
    if (!read)
        return false;
    const RecordsetPtr& plans = read.value().front();
    for (plans->MoveFirst(); !plans->EOF_(); plans->MoveNext()) {
        const OADate rowStart = dayOf(plans->value(F("Start_Date")));
        const Value rowEndValue = plans->value(F("End_Date"));
        const OADate rowEnd = rowEndValue.isEmptyOrNull() ? OADate() : dayOf(rowEndValue);
        const bool open = rowEnd.day() == 0;
        const bool applies = creating
            ? start.day() >= rowStart.day() && (open || start.day() <= rowEnd.day())
            : start.day() >= rowStart.day() && (open || end.day() <= rowEnd.day());
        if (!applies)
            continue;
        const PlanTemplatePtr plan = templates.byId(plans->value(F("Plan_Id")).toLong());
        if (!plan || plan->Fixed_Year_Overlap_Behaviour() != NewYear)
            continue;
        const OADate y = DateSerial(start.year(), plan->Fixed_Year_Start_Month(), plan->Fixed_Year_Start_Day());
        const OADate next = start.day() < y.day()
            ? y
            : DateSerial(start.year() + 1, plan->Fixed_Year_Start_Month(), plan->Fixed_Year_Start_Day());
        if (end.day() >= next.day())
            return true;
    }
    return false;
}

// Copies a caller's row into the workspace's absences (the current row there).
void copyRow(const Recordset& from, Recordset& to)
{
    for (int f = 0; f < from.FieldCount(); ++f) {
        const FieldInfo& field = from.field(f);
        if (field.readOnly || !to.hasField(field.name))
            continue;
        to.setValue(field.name, from.value(f));
    }
}

// For each of the caller's fields, where the workspace's absences hold it (-1: they do not).
std::vector<int> sourceFieldsOf(const Recordset& caller, const Recordset& source)
{
    std::vector<int> positions;
    positions.reserve(std::size_t(caller.FieldCount()));
    for (int f = 0; f < caller.FieldCount(); ++f)
        positions.push_back(source.fieldIndex(caller.field(f).name));
    return positions;
}

std::vector<Value> rowValuesFor(const Recordset& caller, const Recordset& source, const std::vector<int>& sourceFields)
{
    std::vector<Value> values;
    values.reserve(sourceFields.size());
    for (int f = 0; f < int(sourceFields.size()); ++f)
        values.push_back(sourceFields[std::size_t(f)] >= 0 ? source.value(sourceFields[std::size_t(f)]) : caller.value(f));
    return values;
}

class Processing {
public:
    Processing(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args)
        : session_(session), rst_(rst), args_(args)
    {
    }

    QString run()
    {
        Recordset& caller = *rst_;
        if (caller.EOF_() && caller.BOF())
            return QString();
        if (caller.EOF_())
            caller.MoveLast();
        if (caller.Status() == RowStatus::Deleted)
            return QString();
        caller.Update();
        const Recordset::Bookmark callerSaved = caller.bookmark();
        const qint32 masterId = caller.value(F("Master_Id")).toLong();
        const bool isNew = isUnsaved(caller.value(F("Ndx")));
        // The employee is read, worked out and written while no other program can save him.
        EmployeeTransaction transaction(&session_.server(), masterId);
        if (!transaction.isOpen())
            return transaction.error();
        const ReadFailureWatch reads(&session_.server());

        AuditTrail audit(session_, masterId);
        if (!audit.open()) {
            session_.host().RaiseOSPError(CouldNotOpenOSPAuditLog, QString(), QString(), QString());
            return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
        }

        QString error;
        EmployeeWorkspace ws(session_.server());
        const std::optional<OADate> daysFrom =
            args_.everyAbsence || args_.dropBreakdown ? std::nullopt : dailyRowsFrom(caller);
        if (!ws.load(masterId, &error, daysFrom))
            return error;
        if (args_.dropBreakdown)
            ws.dropAllDays();
        Recordset& absences = ws.absences();

        // What was stored before, for the audit.
        audit.remember(absences);
        QHash<qint32, Recordset::Bookmark> byKey;
        {
            const int ndxField = absences.fieldIndex(F("Ndx"));
            for (int r = 0; r < absences.visibleRowCount(); ++r)
                byKey.insert(absences.valueAt(r, ndxField).toLong(), absences.bookmarkAt(r));
        }
        auto keyed = [&](qint32 ndx) { return byKey.value(ndx, Recordset::Bookmark(-1)); };

        // The caller's pending changes go into the employee's absences.
        HostAnswers host(session_.host(), masterId);
        PlanCache ownPlans(session_.server());
        PlanCache& plans = args_.sharedPlans ? *args_.sharedPlans : ownPlans;
        EmployeeCalculation calc(session_, ws, host, plans);
        OADate fromDate;
        auto reach = [&fromDate](OADate d) {
            if (d.day() > 0 && (fromDate.day() == 0 || d.day() < fromDate.day()))
                fromDate = d;
        };
        Recordset::Bookmark saved = -1;
        std::vector<std::pair<Recordset::Bookmark, Recordset::Bookmark>> addedRows; // caller, workspace
        for (const Recordset::PendingRow& pending : caller.pendingRows()) {
            caller.setBookmark(pending.bookmark);
            Recordset::Bookmark target = -1;
            if (pending.status == RowStatus::New) {
                absences.AddNew();
                copyRow(caller, absences);
                absences.setValue(F("Master_Id"), Value(int(masterId)));
                absences.Update();
                target = absences.bookmark();
                addedRows.emplace_back(pending.bookmark, target);
                reach(dayOf(caller.value(F("Start_Date"))));
            } else {
                const qint32 ndx = pending.original[std::size_t(caller.fieldIndex(F("Ndx")))].toLong();
                target = keyed(ndx);
                if (target < 0)
                    continue; // removed meanwhile: the batch check would refuse it
                absences.setBookmark(target);
                reach(dayOf(absences.value(F("Start_Date"))));
                if (!absences.value(F("OSP_Sick_Start_Date")).isEmptyOrNull())
                    calc.touchYear(absences.value(F("Reason")).toString(), dayOf(absences.value(F("OSP_Sick_Start_Date"))));
                if (pending.status == RowStatus::Deleted) {
                    ws.dropDaysOf(target);
                    absences.Delete();
                    continue;
                }
                copyRow(caller, absences);
                absences.Update();
                reach(dayOf(absences.value(F("Start_Date"))));
            }
            if (pending.bookmark == callerSaved)
                saved = target;
        }
        caller.setBookmark(callerSaved);
        // Refused before any work: a date years away would mean unbounded rows.
        if (const QString outside = ws.datesOutsideWorkingYears(); !outside.isEmpty())
            return outside;
        if (saved < 0 && !isNew)
            saved = keyed(caller.value(F("Ndx")).toLong());
        if (args_.everyAbsence)
            fromDate = OADate();

        HalfDaySettings settings;
        if (!args_.AbsenceType.isEmpty()) {
            settings.HalfDayStart = args_.HalfDayStart;
            settings.HalfDayEnd = args_.HalfDayEnd;
            settings.AbsenceStartDate = args_.AbsenceStartDate;
            settings.AbsenceEndDate = args_.AbsenceEndDate;
            settings.AbsenceType = args_.AbsenceType;
        }
        calc.setSavedAbsence(saved, settings);
        calc.setRebuildHalfDays(args_.RebuildHalfDays);
        if (args_.everyAbsence || fromDate.day() > 0 || saved >= 0) {
            calc.recalculateFrom(fromDate, [this](int done, int total) {
                const int percent = total > 0 ? int(std::nearbyint(100.0 * done / total)) : 0;
                reportProgress(session_.host(), args_.ProgressBar, percent, QStringLiteral("Processing affected records..."));
            });
        }
        if (args_.rebuildEveryAssignment)
            calc.rebuildEveryAssignmentsYears();
        else if (args_.rebuildAssignment > 0)
            calc.rebuildAssignmentYears(args_.rebuildAssignment);
        calc.rebuildTouchedYears();
        args_.bSilent = true;

        // Audit rows: the saved absence against what the caller read (always when
        // new), then every other absence worked out whose audited values changed.
        std::vector<Recordset::Bookmark> worked;
        if (saved >= 0) {
            if (!isNew) {
                caller.setBookmark(callerSaved);
                audit.rememberAs(saved, AuditTrail::originalValuesOf(caller));
            }
            worked.push_back(saved);
        }
        worked.insert(worked.end(), calc.recalculated().begin(), calc.recalculated().end());
        audit.addChanged(absences, worked);

        // Whatever could not be read was calculated as if it were not there: nothing
        // of that is written.
        if (reads.failed()) {
            reportProgress(session_.host(), args_.ProgressBar, -1, QString());
            return reads.reason();
        }
        // Audit rows take the key a new absence has only once it is written.
        const bool ok = calc.save(audit.rows(), [&]() { audit.takeKeys(absences); }, &error);
        reportProgress(session_.host(), args_.ProgressBar, -1, QString());
        if (!ok)
            return error.isEmpty() ? QStringLiteral("the changes could not be saved") : error;
        if (!transaction.commit())
            return transaction.error();

        // The caller's record set now shows what was saved and calculated.
        const std::vector<int> sourceFields = sourceFieldsOf(caller, absences);
        for (const auto& [callerRow, wsRow] : addedRows) {
            absences.setBookmark(wsRow);
            for (int f = 0; f < caller.FieldCount(); ++f)
                if (sourceFields[std::size_t(f)] >= 0)
                    caller.setValueByBookmark(callerRow, f, absences.value(sourceFields[std::size_t(f)]));
        }
        caller.acceptChanges();
        byKey.clear();
        {
            const int ndxField = absences.fieldIndex(F("Ndx"));
            for (int r = 0; r < absences.visibleRowCount(); ++r)
                byKey.insert(absences.valueAt(r, ndxField).toLong(), absences.bookmarkAt(r));
        }
        const int callerNdx = caller.fieldIndex(F("Ndx"));
        for (int r = 0; r < caller.visibleRowCount(); ++r) {
            const Recordset::Bookmark row = caller.bookmarkAt(r);
            const Recordset::Bookmark source = keyed(caller.valueAt(r, callerNdx).toLong());
            if (source < 0)
                continue;
            absences.setBookmark(source);
            caller.refreshRow(row, rowValuesFor(caller, absences, sourceFields));
        }
        caller.setSort(QStringLiteral("Start_Date ASC"));
        caller.setBookmark(callerSaved);
        return QString();
    }

private:
    Session& session_;
    RecordsetPtr rst_;
    ProcessAbsenceArgs& args_;
};

Status saveStepFailure(const QString& why)
{
    return Status::failure(why, kAbsenceSaveStepFailed);
}

Status runPublic(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args, bool creating)
{
    if (!rst)
        return Status::failure(creating ? QStringLiteral("Recordset Error. - Unable to locate record for insert.")
                                        : QStringLiteral("Recordset Error - Unable to locate recordset for update."));
    Recordset& rs = *rst;
    if (rs.EOF_() && rs.BOF())
        return Status();
    session.host().GetEmployeeData(dayOf(rs.value(F("Start_Date"))), rs.value(F("Master_Id")).toLong());
    if (creating) {
        // The unsaved row, from the current one on.
        bool found = false;
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (isUnsaved(rs.value(F("Ndx")))) {
                found = true;
                break;
            }
        }
        if (!found)
            return Status();
    }
    for (const char* column : {"Start_Date", "End_Date"}) {
        const Value date = rs.value(F(column));
        if (!date.isEmptyOrNull() && !isWithinWorkingYears(date.toDate()))
            return saveStepFailure(outsideWorkingYearsMessage(QStringLiteral("The absence dates")));
    }
    const ReadFailureWatch reads(&session.server());
    // The templates read for the check serve the calculation too.
    PlanCache ownTemplates(session.server());
    if (!args.sharedPlans)
        args.sharedPlans = &ownTemplates;
    if (overlapsYearEnd(*args.sharedPlans, rs, creating))
        return Status::failure(QStringLiteral("The absence entered overlaps the year end."));
    if (reads.failed())
        return saveStepFailure(reads.reason());
    const ProcessingHold busy(session.processing());
    args.Reserved1 = false;
    args.Reserved2 = true;
    args.RebuildHalfDays = false;
    args.ProgressBar = nullptr;
    const Status processed = ProcessAbsenceRecord(session, rst, args);
    return processed ? Status() : saveStepFailure(processed.error().text);
}

} // namespace

Status ProcessAbsenceRecord(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args)
{
    if (!rst)
        return Status();
    const ProcessingHold busy(session.processing());
    Processing processing(session, rst, args);
    const QString failure = processing.run();
    return failure.isEmpty() ? Status() : Status::failure(failure);
}

Status CreateNewAbsenceRecord(Session& session, const RecordsetPtr& rstFrmOSPAbsence, ProcessAbsenceArgs args)
{
    return runPublic(session, rstFrmOSPAbsence, args, true);
}

Status UpdateAbsenceRecord(Session& session, const RecordsetPtr& rstFrmOSPAbsence, ProcessAbsenceArgs args)
{
    return runPublic(session, rstFrmOSPAbsence, args, false);
}

namespace {
QString recalculateLocked(Session& session, qint32 masterId, PlanCache* sharedPlans, bool rebuildHalfDays,
                          qint32 rebuildAssignment, bool rebuildEveryAssignment, bool dropBreakdown);
} // namespace

Status RecalculateEmployee(Session& session, qint32 masterId, PlanCache* sharedPlans, bool rebuildHalfDays, qint32 rebuildAssignment,
                           bool rebuildEveryAssignment, bool dropBreakdown)
{
    EmployeeTransaction transaction(&session.server(), masterId);
    if (!transaction.isOpen())
        return Status::failure(transaction.error());
    // A failure, or a throw on its way up, leaves the transaction to roll back.
    if (const QString failure = recalculateLocked(session, masterId, sharedPlans, rebuildHalfDays, rebuildAssignment,
                                                  rebuildEveryAssignment, dropBreakdown);
        !failure.isEmpty())
        return Status::failure(failure);
    return transaction.commit() ? Status() : Status::failure(transaction.error());
}

namespace {

// Works every absence of the employee out again from what one load of the
// workspace holds: the absences are read once, and no caller's record set is
// kept up to date afterwards (there is none).
QString recalculateLocked(Session& session, qint32 masterId, PlanCache* sharedPlans, bool rebuildHalfDays,
                          qint32 rebuildAssignment, bool rebuildEveryAssignment, bool dropBreakdown)
{
    const ProcessingHold busy(session.processing());
    const ReadFailureWatch reads(&session.server());
    QString error;
    EmployeeWorkspace ws(session.server());
    if (!ws.load(masterId, &error))
        return error;
    const bool anyAbsence = ws.absences().RecordCount() > 0;
    const bool rebuildYears = rebuildAssignment > 0 || rebuildEveryAssignment;
    if (!anyAbsence && !dropBreakdown && !rebuildYears)
        return QString();
    AuditTrail audit(session, masterId);
    if (anyAbsence && !audit.open()) {
        session.host().RaiseOSPError(CouldNotOpenOSPAuditLog, QString(), QString(), QString());
        return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
    }
    if (dropBreakdown)
        ws.dropAllDays();
    // Refused before any work: a date years away would mean unbounded rows.
    if (const QString outside = ws.datesOutsideWorkingYears(); !outside.isEmpty())
        return outside;

    HostAnswers host(session.host(), masterId);
    PlanCache ownPlans(session.server());
    EmployeeCalculation calc(session, ws, host, sharedPlans ? *sharedPlans : ownPlans);
    if (anyAbsence) {
        audit.remember(ws.absences());
        calc.setRebuildHalfDays(rebuildHalfDays);
        calc.recalculateFrom(OADate(), {});
    }
    if (rebuildEveryAssignment)
        calc.rebuildEveryAssignmentsYears();
    else if (rebuildAssignment > 0)
        calc.rebuildAssignmentYears(rebuildAssignment);
    calc.rebuildTouchedYears();
    if (anyAbsence)
        audit.addChanged(ws.absences(), calc.recalculated());
    // Whatever could not be read was calculated as if it were not there: nothing of that is written.
    if (reads.failed())
        return reads.reason();
    if (!calc.save(anyAbsence ? audit.rows() : RecordsetPtr(), {}, &error))
        return error.isEmpty() ? QStringLiteral("the changes could not be saved") : error;
    return QString();
}

} // namespace

} // namespace osp
