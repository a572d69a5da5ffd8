// The editing half of the absence entry presenter: the page's column writes,
// new and copied pages, deleting and saving an absence.
#include "ui/absence_entry/absence_entry_presenter.h"

#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "engine/absence_alerts.h"
#include "engine/absence_processing.h"
#include "engine/absence_validation.h"
#include "facade/screen_calls.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "ui/absence_entry/absence_editing_rules.h"
#include "util/prompt_service.h"

namespace osp::ui {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// A zero date is written as Null; any other date is written without its time of day.
Value dateValue(OADate date) { return date.isZero() ? Value::null() : Value(date.dateOnly()); }

// Empty, Null and non-date values read as the zero date, and a date loses its time of day.
OADate dateIn(const Value& v) { return v.isEmptyOrNull() || !v.isDateLike() ? OADate() : v.toDate().dateOnly(); }

} // namespace

// Returns false when there is no current row or no such column; otherwise it returns whatever
// setValue reports.
bool AbsenceEntryPresenter::writeColumn(const QString& name, const Value& value)
{
    if (!onRow() || !absences_->hasField(name))
        return false;
    return absences_->setValue(name, value);
}

// With no current row the page comes back empty. Otherwise the reason and start are filled in here
// and fillRowCaptions adds the rest.
AbsencePage AbsenceEntryPresenter::planCaptions() const
{
    AbsencePage captions;
    if (!onRow())
        return captions;
    captions.reason = absences_->value(F("Reason")).stringOr(QString());
    captions.start = columnDate("Start_Date");
    fillRowCaptions(captions);
    return captions;
}

OADate AbsenceEntryPresenter::columnDate(const char* name) const
{
    return onRow() ? dateIn(absences_->value(F(name))) : OADate();
}

// The question is asked only for a saved row (Ndx above 0) whose date really changes. A No leaves
// the column as it was and returns false; new rows and unchanged dates are written without asking.
bool AbsenceEntryPresenter::writeAbsenceDate(bool startDate, OADate date)
{
    if (!onRow())
        return false;
    const char* column = startDate ? "Start_Date" : "End_Date";
    const bool existing = absences_->value(F("Ndx")).doubleOr(0) > 0;
    if (existing && date.dateOnly() != columnDate(column)
        && promptService().MsgBox(dateChangeQuestion(startDate), vbYesNo + vbQuestion, kDateChangeTitle) == vbNo)
        return false;
    return writeColumn(F(column), dateValue(date));
}

void AbsenceEntryPresenter::discardChanges()
{
    // rememberPage runs before load, while the current row still exists.
    rememberPage();
    load();
}

void AbsenceEntryPresenter::addPage()
{
    // Also runs when there is no set yet, so that load can create one. If none exists afterwards,
    // nothing is added.
    if (!absences_ || absences_->hasPendingChanges())
        discardChanges(); // one new page at a time: the save writes every pending row
    if (!absences_)
        return;
    if (onNewPage())
        return; // the set was empty: load gave the new page already
    addNewPage();
}

bool AbsenceEntryPresenter::copyPage()
{
    // Only a saved page (Ndx above 0) can be copied.
    if (!onRow() || absences_->value(F("Ndx")).doubleOr(0) <= 0)
        return false;
    if (absences_->hasPendingChanges()) {
        discardChanges();
        // Discarding reloads the set, which may leave no current row, so the row is checked again.
        if (!onRow())
            return false;
    }
    const OADate end = columnDate("End_Date");
    // The copy starts the day after the source's end; for example, an end of 31 March gives the
    // text for 1 April. An open end gives an empty text, and CopyAbsenceFields then leaves
    // Start_Date Null.
    const QString start = end.isZero() ? QString() : formatShortDate(end.addDays(1));
    CopyAbsenceFields(*absences_, start);
    absences_->setValue(F("Is_Long_Term_Sick"), Value(0));
    // A second Update commits the Is_Long_Term_Sick reset on top of the commit inside
    // CopyAbsenceFields.
    absences_->Update();
    return true;
}

AbsenceEntryPresenter::Outcome AbsenceEntryPresenter::deletePage(QString* failure)
{
    PromptService& prompts = promptService();
    if (prompts.MsgBox(kDeleteQuestion, vbYesNo + vbExclamation, kDeleteTitle) != vbYes)
        return Outcome::Declined;
    // The question comes before the key check, so an unsaved page is refused only after the user
    // has said Yes.
    const qint32 ndx = onRow() ? absences_->value(F("Ndx")).toLong() : 0;
    if (ndx <= 0) {
        prompts.MsgBox(kLockedPageMessage, vbExclamation, kLockedPageTitle);
        return Outcome::Refused;
    }
    // The page shown next: the one after the deleted one, or the one before at the end.
    std::optional<qint32> next;
    // AbsolutePosition is taken as one-based here, and row is the zero-based index that valueAt
    // uses.
    const int row = int(absences_->AbsolutePosition()) - 1;
    const int ndxField = absences_->fieldIndex(F("Ndx"));
    // The following row is tried first, then the preceding one. Rows outside the visible rows, and
    // rows with no saved key, are skipped. If neither row qualifies, next stays empty.
    for (int r : {row + 1, row - 1}) {
        if (r < 0 || r >= absences_->visibleRowCount())
            continue;
        const qint32 other = absences_->valueAt(r, ndxField).toLong();
        if (other > 0) {
            next = other;
            break;
        }
    }
    // A non-empty text means the delete failed; the failure is raised on the module and also
    // passed back through failure when it is given.
    const QString failed = guarded::DeleteAbsenceRecord(module_.engineSession(), masterId_, ndx);
    if (!failed.isEmpty()) {
        module_.RaiseFailureText(QStringLiteral("Delete Absence: - ") + failed);
        if (failure)
            *failure = failed;
        return Outcome::Failed;
    }
    // The neighbour is remembered only after a successful delete; it is empty when there was no
    // saved neighbour.
    rememberedNdx_ = next;
    return Outcome::Done;
}

AbsenceEntryPresenter::Outcome AbsenceEntryPresenter::recalculate(const SaveInput& input, ProgressSink* progress)
{
    // Anything but Yes declines; a Yes runs the whole save, with every question and check.
    if (promptService().MsgBox(kRecalcQuestion, vbYesNo + vbQuestion, kRecalcTitle) != vbYes)
        return Outcome::Declined;
    return saveAbsence(input, progress);
}

AbsenceEntryPresenter::Outcome AbsenceEntryPresenter::saveAbsence(const SaveInput& input, ProgressSink* progress,
                                                                  QString* failure)
{
    // The checks run in the numbered order, and each refusal or decline returns at once. Before
    // step 8 the only column a save can write is Full_Pay, set inside planRefusesOrQuestions.
    if (!onRow())
        return Outcome::Refused;
    PromptService& prompts = promptService();
    // 1. Without a pattern no day is a working day.
    const QString pattern = employee_ ? employee_->WorkingPattern().trimmed() : QString();
    // A missing employee counts as having no pattern. Any answer but No continues.
    if (pattern.isEmpty() && prompts.MsgBox(kNoPatternQuestion, vbYesNo + vbQuestion, kNoPatternTitle) == vbNo)
        return Outcome::Declined;
    // 2. Both dates.
    const OADate start = columnDate("Start_Date");
    const OADate end = columnDate("End_Date");
    if (start.isZero() || end.isZero()) {
        prompts.MsgBox(kNoDatesMessage, vbInformation, QString());
        return Outcome::Refused;
    }
    // 3. A long absence takes time; No is the safe answer.
    if (asksLongAbsenceQuestion(start, end)
        && prompts.MsgBox(longAbsenceQuestion(DateDiff(DateInterval::Day, start, end)),
                          vbYesNo + vbQuestion + vbDefaultButton2, kLongAbsenceTitle) != vbYes)
        return Outcome::Declined;
    // 4. Times.
    if (!timesInOrder(input.timesShown, input.startTime, input.endTime)) {
        prompts.MsgBox(kBadTimesMessage, vbInformation, QString());
        return Outcome::Refused;
    }
    // 5. The employee at the start date.
    const EmployeeDataPtr atStart = module_.GetEmployeeData(start, masterId_);
    if (!atStart) {
        // Whether the employee can be found at the module's point in time decides which message is
        // shown and supplies the name and status date for it.
        const EmployeeDataPtr today = module_.GetEmployeeData(module_.GetPointInTime(), masterId_);
        module_.RaiseOSPError(ClearWarnings, QString(), QString(), QString());
        const InvalidStartMessage message = invalidStartMessage(
            bool(today), today ? today->Forenames() : QString(), today ? today->Surname() : QString(),
            today ? today->StatusDate() : OADate());
        prompts.MsgBox(message.text, vbInformation, message.title);
        return Outcome::Refused;
    }
    // 6. Public holidays.
    if (atStart->PublicHolidayPlan().trimmed().isEmpty()
        && prompts.MsgBox(kNoHolidayPlanQuestion, vbYesNo + vbQuestion, kNoHolidayPlanTitle) == vbNo)
        return Outcome::Declined;
    // 7. The checks of the row itself.
    if (absences_->Status() != RowStatus::Deleted) {
        if (!guarded::ValidateAbsenceEntry(module_.engineSession(), absences_))
            return Outcome::Refused;
        if (bothHalvesOfOneDay(start, end, input.halfDayStart, input.halfDayEnd)) {
            prompts.MsgBox(kSingleDayBothHalvesMessage, vbOKOnly, kAbsenceRecordTitle);
            return Outcome::Refused;
        }
        // The no-plan message in planRefusesOrQuestions returns false, so an employee with no plan
        // is told but the save goes on.
        if (planRefusesOrQuestions(start, end, absences_->value(F("Reason")).stringOr(QString())))
            return Outcome::Refused;
    }
    // 8. The engine writes the absence, its audit row and days and works out what follows.
    writeColumn(F("Half_Day_Start"), Value(input.halfDayStart ? 1 : 0));
    writeColumn(F("Half_Day_End"), Value(input.halfDayEnd ? 1 : 0));
    ProcessAbsenceArgs args;
    args.ClearBreakdown = false;
    args.bSilent = false;
    args.SkipRecords = true;
    args.HalfDayStart = input.halfDayStart ? IsHalfDay : IsNotHalfDay;
    args.HalfDayEnd = input.halfDayEnd ? IsHalfDay : IsNotHalfDay;
    args.AbsenceStartDate = start;
    args.AbsenceEndDate = end;
    args.AbsenceType = input.type;
    args.RebuildHalfDays = false;
    args.Reserved1 = false;
    args.Reserved2 = true;
    args.ProgressBar = progress;
    const QString failed = guarded::ProcessAbsenceRecord(module_.engineSession(), absences_, args);
    if (!failed.isEmpty()) {
        module_.RaiseFailureText(QStringLiteral("Save Absence: - ") + failed);
        if (failure)
            *failure = failed;
        return Outcome::Failed;
    }
    // 9. The saved page is the one shown next.
    bool fullPayTicked = input.fullPayTicked;
    if (onRow()) {
        rememberedNdx_ = absences_->value(F("Ndx")).toLong();
        fullPayTicked = fullPayTicked || absences_->value(F("Full_Pay")).flag();
        // Zero working days only brings up the message; the save still ends as Done.
        if (absences_->value(F("Working_Days_Lost")).doubleOr(0) == 0)
            prompts.MsgBox(kZeroDaysMessage, vbInformation, kZeroDaysTitle);
    }
    // 10, 11. Read again, then the warnings as the saved absence now stands.
    load();
    if (onRow()) {
        guarded::CheckOccurrenceAlert(module_.engineSession(), absences_);
        if (!fullPayTicked)
            guarded::CheckRemainingFullPayAlert(module_.engineSession(), absences_);
    }
    return Outcome::Done;
}

// True when a plan of the absence's type refuses it (the year end of a
// NewYear plan). On the way, a rolling-year plan that asks for it offers full pay.
bool AbsenceEntryPresenter::planRefusesOrQuestions(OADate start, OADate end, const QString& reason)
{
    PromptService& prompts = promptService();
    RecordsetPtr plans;
    const SqlSelection query = BuildPersonPlansSQL(masterId_, reason);
    // A failed fetch, a missing set or a set with no rows gives the no-plan message and returns
    // false.
    if (!FetchRecordset(module_.engineSession().server(), plans, query.sql, query.params) || !plans || plans->RecordCount() == 0) {
        prompts.MsgBox(kNoPlanMessage, vbInformation, kNoPlanTitle);
        return false;
    }
    for (plans->MoveFirst(); !plans->EOF_(); plans->MoveNext()) {
        const OADate planStart = dateIn(plans->value(F("Start_Date")));
        const OADate planEnd = dateIn(plans->value(F("End_Date")));
        // A plan row counts only if it covers the absence start; a zero end date counts as open.
        // For example, a plan from 1 January with no end covers a start of 10 March, and one
        // ending 28 February does not.
        if (planStart.day() > start.day() || (!planEnd.isZero() && planEnd.day() < start.day()))
            continue;
        auto plan = std::make_shared<clsPlanTemplate>();
        plan->setServer(&module_.engineSession().server());
        // A plan that does not load from the database is skipped.
        if (!plan->LoadPlanFromDB(plans->value(F("Plan_Id")).toLong()))
            continue;
        // The first NewYear plan the absence crosses refuses the save; any later plan rows are not
        // looked at.
        if (plan->Fixed_Year_Overlap_Behaviour() == NewYear
            && crossesPlanYearEnd(start, end, plan->Fixed_Year_Start_Month(), plan->Fixed_Year_Start_Day())) {
            prompts.MsgBox(kOverlapsYearEndMessage, vbOKOnly, kOverlapsYearEndTitle);
            return true;
        }
        // Only rolling-year plans can go on to the full-pay question.
        if (plan->Year_Type_Flag() != RollingYear)
            continue;
        // The plan's notes must contain "{NOTIFY}" in any case, and no absence of this reason may
        // have started in the six months before.
        if (!plan->Notes().contains(QStringLiteral("{NOTIFY}"), Qt::CaseInsensitive) || !noAbsenceInLookBack(reason, start))
            continue;
        AccrualAssignment assignment;
        assignment.Ndx = plans->value(F("Ndx")).toLong();
        assignment.Master_Id = masterId_;
        assignment.Plan_Type = reason;
        assignment.Start_Date = planStart;
        assignment.End_Date = planEnd;
        const auto panel = guarded::ShowRollingYearAccrual(module_.engineSession(), masterId_, plan, assignment, planEnd, employee_);
        bool read = false;
        // There is no question when the panel is missing or its full-pay difference cannot be read
        // as a number. The loop goes on afterwards, so several plans can each ask in turn.
        const double left = panel ? panel->fullDifference.toDouble(&read) : 0;
        if (read && left <= 0 && prompts.MsgBox(kFullPayQuestion, vbYesNo + vbQuestion, kFullPayTitle) == vbYes)
            writeColumn(F("Full_Pay"), Value(1));
    }
    return false;
}

// No absence of the type started in the six months before this one.
bool AbsenceEntryPresenter::noAbsenceInLookBack(const QString& type, OADate start) const
{
    // The window runs from six months before the start up to the day before it, with both ends
    // included; for example, a start of 15 July looks from 15 January to 14 July. When the fetch
    // leaves no set, the result is false.
    RecordsetPtr earlier;
    FetchRecordset(module_.engineSession().server(), earlier,
                   QStringLiteral("SELECT Ndx FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Reason = ? "
                                  "AND Start_Date BETWEEN ? AND ?"),
                   {Value(int(masterId_)), Value(type), Value(DateAdd(DateInterval::Month, -6, start)),
                    Value(start.addDays(-1))});
    return earlier && earlier->RecordCount() == 0;
}

} // namespace osp::ui
