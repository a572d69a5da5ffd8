#pragma once

#include "engine/bulk_run.h"
#include "util/oadate.h"

#include <QString>
#include <memory>
#include <vector>

namespace osp {
class OSPModule;
class Session;
}

namespace osp {
class clsPlanTemplate;
class ProgressSink;
} // namespace osp

namespace osp::ui {

// One entry of the plan list: "Plan_Name (Plan_Type)" with the plan's key.
struct YearEndPlanItem {
    qint32 planId = 0;
    QString text;
};

// The rules of the year-end window without widgets: the list of plans whose
// year can be moved on, the chosen plan's current year, the two runs with
// their questions (through the prompt service) and what the user is told after.
class YearEndPresenter {
public:
    // The module whose session the screen reads and runs in (none: the last
    // logged on, as a screen opened without one).
    void setModule(OSPModule* module) { module_ = module; }
    OSPModule* module() const { return module_; }
    Session& session() const;
    static const QString kCaption;
    static const QString kNoPlanChosen;
    static const QString kNotAssigned;
    static const QString kCommitQuestion;
    static const QString kCommitDone;
    static const QString kCommitFailures;
    static const QString kNotRun;
    static const QString kEndFailures;

    YearEndPresenter() = default;

    // Reads the fixed-year plans whose year does not follow the service date,
    // sorted by name; nothing is chosen. False when they could not be read.
    bool load();
    const std::vector<YearEndPlanItem>& plans() const { return plans_; }

    // Chooses a plan by its position in the list (-1: none) and reads it.
    void choosePlan(int index);
    int chosenIndex() const { return chosen_; }
    const std::shared_ptr<clsPlanTemplate>& plan() const { return plan_; }

    // Whether the cover hides the details, and what it says.
    bool coverShown() const { return !coverText_.isEmpty(); }
    QString coverText() const { return coverText_; }
    // The chosen plan's current year as "DD MMM YYYY" ("" for none).
    QString currentStartText() const;
    QString currentEndText() const;

    // "&Commit Year End" in two steps, so that the window shows the hourglass
    // only while the work runs: the question (true on Yes, false too when there
    // is nothing to run on), then the run, which tells the user how it went.
    // runCommit is false when nothing could run. The last result stays readable.
    bool askCommit() const;
    bool runCommit(ProgressSink* progress);
    bool commitYearEnd(ProgressSink* progress) { return askCommit() && runCommit(progress); }
    // "&End Brought Forward" with the cut-off date, likewise (a date of 0 does
    // nothing); silent unless employees could not be changed.
    bool askEndBroughtForward(OADate cutOff) const;
    bool runEndBroughtForward(OADate cutOff, ProgressSink* progress);
    bool endBroughtForward(OADate cutOff, ProgressSink* progress)
    {
        return askEndBroughtForward(cutOff) && runEndBroughtForward(cutOff, progress);
    }
    const BulkRunResult& lastResult() const { return lastResult_; }

    // The question End Brought Forward asks for a date.
    static QString endQuestion(OADate cutOff);
    // What the user is told after a year end with that result.
    static QString commitReport(const BulkRunResult& result);

private:
    OSPModule* module_ = nullptr;
    void showPlan();

    std::vector<YearEndPlanItem> plans_;
    int chosen_ = -1;
    std::shared_ptr<clsPlanTemplate> plan_;
    QString coverText_ = kNoPlanChosen;
    BulkRunResult lastResult_;
};

} // namespace osp::ui
