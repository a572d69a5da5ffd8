/*
 * Backs the year-end window: load reads the plan templates whose year is fixed and not tied to the
 * service date into a name-sorted list, choosePlan picks one by position, and showPlan loads it
 * from the database and sets the cover text, which is empty only when the loaded plan has both
 * current-year dates. Each run is split into an ask step and a run step, and both refuse while no
 * plan is loaded or the cover is shown, so load and choosePlan must come first. runCommit reports
 * through the prompt service and reloads the plan, runEndBroughtForward speaks only of failures,
 * and both keep their result in lastResult_.
 */
#include "ui/year_end/year_end_presenter.h"
#include "host/session.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "engine/year_end.h"
#include "plans/cls_plan_template.h"
#include "util/prompt_service.h"

#include <algorithm>

namespace osp::ui {

// Looked up from module_ on every call, so a later setModule changes the session used by the next
// load or run.
Session& YearEndPresenter::session() const { return SessionOf(module_); }

const QString YearEndPresenter::kCaption = QStringLiteral("Absence Year End");
// Not one of the window's fixed texts: the cover needs something to say before a plan is chosen.
const QString YearEndPresenter::kNoPlanChosen = QStringLiteral("Choose a plan from the list above.");
const QString YearEndPresenter::kNotAssigned = QStringLiteral("This plan is not assigned to any employees.");
const QString YearEndPresenter::kCommitQuestion = QStringLiteral("Are you sure you want to increment the current year?");
const QString YearEndPresenter::kCommitDone = QStringLiteral("The Year End procedure has completed");
// A run that could not carry everyone forward says whom, rather than that it completed.
const QString YearEndPresenter::kCommitFailures = QStringLiteral(
    "The Year End procedure has completed, but these employees could not be carried forward and are "
    "unchanged:");
const QString YearEndPresenter::kNotRun = QStringLiteral("The Year End procedure did not run: ");
const QString YearEndPresenter::kEndFailures =
    QStringLiteral("Unused brought forward entitlement could not be removed for these employees, who are unchanged:");

namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// A day of 0 is treated as no date and shows as an empty string instead of a formatted one.
QString dateText(OADate date) { return date.day() == 0 ? QString() : formatShortDate(date); }

// "Master ID 102: the reason" for every "102: the reason" of the run.
QString failureLines(const QStringList& failures)
{
    QStringList lines;
    for (const QString& failure : failures)
        lines << QStringLiteral("Master ID ") + failure;
    // Joined with carriage returns, e.g. {"102: locked", "7: no record"} gives "Master ID 102:
    // locked\rMaster ID 7: no record".
    return lines.join(QLatin1Char('\r'));
}

} // namespace

bool YearEndPresenter::load()
{
    // Everything is reset first, so a failed read leaves an empty list, nothing chosen and the
    // no-plan cover.
    plans_.clear();
    chosen_ = -1;
    plan_.reset();
    coverText_ = kNoPlanChosen;
    ClsServerExe* db = &session().server();
    if (!db)
        return false;
    // Only plans whose year is the same for everybody can move on as one.
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Plan_Id, Plan_Name, Plan_Type FROM REF_OSP_PLAN_TEMPLATES "
                                                  "WHERE Year_Type_Flag = 0 AND Fixed_Year_By_Service_Date = 0"));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        // Each entry shows "Plan_Name (Plan_Type)", e.g. name Annual and type Leave give "Annual
        // (Leave)", and keeps the id for loading.
        plans_.push_back({qint32(rs->value(F("Plan_Id")).toLong()),
                          rs->value(F("Plan_Name")).toString() + QStringLiteral(" (") +
                              rs->value(F("Plan_Type")).toString() + QStringLiteral(")")});
    }
    // By name, the same on every database whatever its collation.
    std::stable_sort(plans_.begin(), plans_.end(), [](const YearEndPlanItem& a, const YearEndPlanItem& b) {
        // Case-insensitive comparison; stable_sort keeps names that compare equal in the order the
        // recordset gave them.
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return true;
}

void YearEndPresenter::choosePlan(int index)
{
    // Any index outside the list, including the -1 of an empty selection, becomes -1 and so shows
    // the no-plan cover.
    chosen_ = index >= 0 && index < int(plans_.size()) ? index : -1;
    showPlan();
}

void YearEndPresenter::showPlan()
{
    // Dropped before anything else so that choosing no plan leaves no earlier plan behind for the
    // runs.
    plan_.reset();
    if (chosen_ < 0) {
        coverText_ = kNoPlanChosen;
        return;
    }
    auto loaded = std::make_shared<clsPlanTemplate>();
    // The server must be set before LoadPlanFromDB, which reads through it.
    loaded->setServer(&session().server());
    loaded->LoadPlanFromDB(plans_[size_t(chosen_)].planId);
    plan_ = loaded;
    // A plan nobody is on has no current year.
    if (plan_->Current_Valid_Start().day() == 0 || plan_->Current_Valid_End().day() == 0)
        coverText_ = kNotAssigned;
    else
        coverText_.clear();
}

QString YearEndPresenter::currentStartText() const
{
    return plan_ ? dateText(plan_->Current_Valid_Start()) : QString();
}

QString YearEndPresenter::currentEndText() const
{
    return plan_ ? dateText(plan_->Current_Valid_End()) : QString();
}

QString YearEndPresenter::commitReport(const BulkRunResult& result)
{
    // A message means the run did not happen, so it wins over any failures, e.g. "The Year End
    // procedure did not run: " followed by the message.
    if (!result.message.isEmpty())
        return kNotRun + result.message;
    // Failures follow a blank line, e.g. ["5: locked"] adds "\r\rMaster ID 5: locked" to
    // kCommitFailures.
    if (!result.failures.isEmpty())
        return kCommitFailures + QStringLiteral("\r\r") + failureLines(result.failures);
    return kCommitDone;
}

bool YearEndPresenter::askCommit() const
{
    // Without a usable plan nothing is asked and the answer is false.
    if (!plan_ || coverShown())
        return false;
    // Only a Yes answer lets runCommit go ahead; No or closing the box gives false.
    return promptService().MsgBox(kCommitQuestion, vbYesNo + vbExclamation, QString()) == vbYes;
}

bool YearEndPresenter::runCommit(ProgressSink* progress)
{
    if (!plan_ || coverShown())
        return false;
    lastResult_ = CommitYearEnd(session(), plan_, progress);
    const QString report = commitReport(lastResult_);
    // Information icon for a clean result, exclamation otherwise.
    promptService().MsgBox(report, vbOKOnly + (lastResult_.ok() ? vbInformation : vbExclamation), QString());
    // The plan's current year has moved on: the boxes show the new one.
    showPlan();
    // True even when some employees failed; false only when the run reported a message.
    return lastResult_.message.isEmpty();
}

QString YearEndPresenter::endQuestion(OADate cutOff)
{
    return QStringLiteral("Are you sure you want to remove unused brought forward entitlement as of ") +
           formatLongDate(cutOff) + QStringLiteral(" ?");
}

bool YearEndPresenter::askEndBroughtForward(OADate cutOff) const
{
    // A cut-off whose day is 0 counts as no date, so nothing is asked.
    if (!plan_ || coverShown() || cutOff.day() == 0)
        return false;
    return promptService().MsgBox(endQuestion(cutOff), vbYesNo + vbExclamation, QString()) == vbYes;
}

bool YearEndPresenter::runEndBroughtForward(OADate cutOff, ProgressSink* progress)
{
    if (!plan_ || coverShown() || cutOff.day() == 0)
        return false;
    // dateOnly drops any time part of the cut-off before the run.
    lastResult_ = EndBroughtForwardPeriod(session(), plan_, cutOff.dateOnly(), progress);
    // Silent when all went well; employees left as they were are named.
    if (!lastResult_.failures.isEmpty()) {
        promptService().MsgBox(kEndFailures + QStringLiteral("\r\r") + failureLines(lastResult_.failures),
                               vbOKOnly + vbExclamation, QString());
    }
    // As with runCommit, failures alone still give true.
    return lastResult_.message.isEmpty();
}

} // namespace osp::ui
