/*
 * Drives PlanSetupPresenter through its plan-setup workflows against a live database fixture,
 * checking both what the user is told and what ends up in the tables. Each test builds a
 * presenter, calls ShowMe, then starts a new plan or chooses a saved one. ScopedPromptScript
 * records every message shown and hands back queued answers, so texts and titles can be compared
 * with the plan_text constants. Triggers set by refuseUpdates and refuseInserts make chosen writes
 * fail, exposing the failure paths, and isPostgres() selects the SQL where the two dialects
 * differ.
 */
#include "ui/plan_setup/plan_setup_presenter.h"

#include "engine/engine_fixture.h"
#include "engine/progress_sink.h"
#include "plans/plan_db_helpers.h"
#include "ui/plan_setup/refuse_updates.h"
#include "ui/plan_setup/plan_setup_texts.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using namespace osp::test;
namespace T = plan_text;

// Remembers every progress report of a run.
class RecordingProgress : public ProgressSink {
public:
    // Appends in call order, so tests can read the first caption and the final percent of a run.
    void ShowProgress(int percent, const QString& caption) override { reports << qMakePair(percent, caption); }
    QList<QPair<int, QString>> reports;
};

// One employee (and a second one where asked) on a sick plan of one day's full pay, each with a two-day absence.
class PlanSetupPresenterTest : public EngineTest {
protected:
    // Master id of the second employee; a recalculation failure for it is expected to be listed as
    // "102: ...".
    static constexpr qint32 kOther = 102;

    // Saves "Sick Pay" with one band whose full pay entitlement is 1, assigns it to the fixture
    // employee from 2020-01-01 and records a 2-3 March 2020 sick absence in mine_. With
    // secondEmployee it also adds kOther, assigns the same plan and writes the same absence
    // through a recordset, letting the module build the rest of the record; theirs_ gets that
    // row's Ndx.
    void saveSickPlanWithAbsences(bool secondEmployee)
    {
        plan_ = savePlan(QStringLiteral("Sick Pay"), QStringLiteral("Sick"), {{0, 0, 1, 0, 0}});
        assign(plan_, D(2020, 1, 1));
        mine_ = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
        if (!secondEmployee)
            return;
        addOfficeEmployee(kOther, D(2012, 5, 1), 12);
        ASSERT_EQ(module_->AssignPlan(kOther, plan_, D(2020, 1, 1)), CreateAbsencePlanSuccess);
        // The query serves only as a recordset to AddNew into; the row must be written by Update
        // before CreateNewAbsenceRecord works on it.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kOther)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
        rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 3)));
        rs->Update();
        // An empty string back from CreateNewAbsenceRecord counts as success.
        ASSERT_EQ(module_->CreateNewAbsenceRecord(rs), QString());
        theirs_ = rs->value(QStringLiteral("Ndx")).toLong();
    }
    // Full pay days of one absence show whether a recalculation reached it: 1 from the seeded
    // band, 2 once the bands allow 5, because the absence covers only two days.
    double fullPayDays(qint32 absenceId)
    {
        return absence(absenceId)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble();
    }
    // Keeps just the text of each shown prompt, in order, for list comparisons and for ASSERT
    // messages.
    QStringList texts(const ScriptedPromptService& prompts) const
    {
        QStringList out;
        for (const auto& shown : prompts.shown())
            out << shown.text;
        return out;
    }

    // The saved template and the two absence ids stay empty or zero until saveSickPlanWithAbsences
    // runs.
    std::shared_ptr<clsPlanTemplate> plan_;
    qint32 mine_ = 0;
    qint32 theirs_ = 0;
};

TEST_P(PlanSetupPresenterTest, ADuplicateBandIsRefusedAndNothingIsSaved)
{
    PlanSetupPresenter p;
    p.ShowMe();
    p.newPlan();
    p.typeName(QStringLiteral("annual leave"));
    ASSERT_TRUE(p.leaveNameBox());
    p.setPlanType(QStringLiteral("Holiday"));
    // Row 0 gets 20 in column 2, then rows 1 and 2 both get 2 in column 0, which makes the
    // duplicate band.
    p.editBandCell(0, 2, QStringLiteral("20"), 2);
    p.addBandRow();
    p.editBandCell(1, 0, QStringLiteral("2"), 1);
    p.addBandRow();
    p.editBandCell(2, 0, QStringLiteral("2"), 1);
    ScopedPromptScript prompts;
    // The save is refused with exactly one prompt and writes no template row, not even a partial
    // one.
    EXPECT_FALSE(p.save());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().first().text, T::kDuplicateBand);
    EXPECT_EQ(prompts->shown().first().title, T::kDuplicateBandTitle);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);

    // Months above 11 empty the cell; with the duplicate gone the plan saves under its formatted name.
    EXPECT_EQ(p.editBandCell(2, 1, QStringLiteral("12"), 2).text, QString());
    EXPECT_EQ(prompts->shown().last().text, T::kMonthsRange);
    // After the range prompt cleared it, the cell is given 6 so row 2 no longer matches row 1.
    p.editBandCell(2, 1, QStringLiteral("6"), 1);
    EXPECT_TRUE(p.save());
    // The name typed as "annual leave" is stored as "Annual Leave", and all three band rows are
    // saved with it.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES"), QStringLiteral("Plan_Name = ?"),
                        {Value(QStringLiteral("Annual Leave"))}),
              1);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS")), 3);
}

TEST_P(PlanSetupPresenterTest, DecimalsAreStoredAsTypedAndTextThatIsNoNumberIsRefused)
{
    struct Case {
        DecimalField field;
        const char* typed;
        double stored;
    };
    const Case cases[] = {
        {DecimalField::ReducedPay1_Percentage, "12.5", 12.5},
        {DecimalField::ReducedPay2_Percentage, "7.25", 7.25},
        {DecimalField::Max_Brought_Forward, "12.5", 12.5},
    };
    PlanSetupPresenter p;
    p.ShowMe();
    p.newPlan();
    p.typeName(QStringLiteral("Carer's Leave"));
    // typeName drops the apostrophe as it is typed, so the template is later loaded as "Carers
    // Leave".
    EXPECT_EQ(p.nameText(), QStringLiteral("Carers Leave")) << "the name box takes no apostrophe";
    ASSERT_TRUE(p.leaveNameBox());
    // A type of the user's own is stored exactly as typed, quote and all.
    p.setPlanType(QStringLiteral("Carer's 'Leave'"));
    // This 50 is overwritten by the first case, and that value in turn by "12,5" below, so only
    // the comma form reaches the save.
    p.editDecimal(DecimalField::ReducedPay1_Percentage, QStringLiteral("50"));
    for (const Case& c : cases)
        p.editDecimal(c.field, QString::fromLatin1(c.typed));
    // A comma decimal is not reported here; the save rejects it with a message that names the
    // field.
    p.editDecimal(DecimalField::ReducedPay1_Percentage, QStringLiteral("12,5"));

    ScopedPromptScript prompts;
    EXPECT_FALSE(p.save());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().first().text, T::kNotANumber.arg(QStringLiteral("The reduced pay 1 percentage")));
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);

    // Putting back the text the loop typed is enough for the save to pass.
    p.editDecimal(DecimalField::ReducedPay1_Percentage, QStringLiteral("12.5"));
    // On failure, every prompt shown is printed joined by '|', which shows which check stopped the
    // save.
    ASSERT_TRUE(p.save()) << texts(*prompts).join(QLatin1Char('|')).toStdString();
    clsPlanTemplate stored;
    stored.setServer(&server());
    ASSERT_TRUE(stored.LoadPlanFromDBName(QStringLiteral("Carers Leave")));
    EXPECT_EQ(stored.Plan_Type(), QStringLiteral("Carer's 'Leave'"));
    EXPECT_DOUBLE_EQ(stored.ReducedPay1_Percentage(), 12.5);
    EXPECT_DOUBLE_EQ(stored.ReducedPay2_Percentage(), 7.25);
    // Max_Brought_Forward is compared at float precision, unlike the two percentages.
    EXPECT_FLOAT_EQ(stored.Max_Brought_Forward(), 12.5f);
    // The reopened plan shows the same texts.
    for (const Case& c : cases)
        EXPECT_EQ(p.decimalText(c.field), QString::fromLatin1(c.typed));
    // A type the user typed also joins the list offered for choosing.
    EXPECT_TRUE(p.typeList().contains(QStringLiteral("Carer's 'Leave'")));
}

TEST_P(PlanSetupPresenterTest, ValidationStopsTheSaveWithTheFirstFailingCheck)
{
    struct Case {
        const char* name;
        std::function<void(PlanSetupPresenter&)> change;
        QString message;
    };
    // Each case changes one thing on an otherwise valid plan, so its message is the one that stops
    // the save.
    const Case cases[] = {
        {"reduced pay 2 without 1",
         [](PlanSetupPresenter& p) { p.editDecimal(DecimalField::ReducedPay2_Percentage, QStringLiteral("50")); },
         T::kReduced2WithoutReduced1},
        {"negative percentage",
         [](PlanSetupPresenter& p) { p.editDecimal(DecimalField::ReducedPay1_Percentage, QStringLiteral("-5")); },
         T::kReduced1Negative},
        {"working days",
         [](PlanSetupPresenter& p) { p.editWhole(WholeField::Working_Days, QStringLiteral("8"), 1); },
         T::kWorkingDaysRange},
        {"weeks of service with a starter cut-off",
         [](PlanSetupPresenter& p) {
             // A starter cut-off together with weeks-of-service pro rata is refused with
             // kStarterNoCutOff.
             p.setStarterCutOff(4);
             p.setFlag(FlagField::Pro_Rata_Weeks_Of_Service, true);
         },
         T::kStarterNoCutOff},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case name.
        SCOPED_TRACE(c.name);
        PlanSetupPresenter p;
        p.ShowMe();
        p.newPlan();
        p.typeName(QStringLiteral("Sick Scheme"));
        ASSERT_TRUE(p.leaveNameBox());
        p.setPlanType(QStringLiteral("Sick"));
        ScopedPromptScript prompts;
        c.change(p);
        EXPECT_FALSE(p.save());
        EXPECT_EQ(prompts->shown().last().text, c.message);
        EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);
    }
}

TEST_P(PlanSetupPresenterTest, RenameChangesTheTemplateAndTheAbsencesTogether)
{
    saveSickPlanWithAbsences(false);
    ASSERT_EQ(absence(mine_)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Sick Pay"));
    // The second template exists only so that a rename can clash with its name.
    auto other = savePlan(QStringLiteral("Other Plan"), QStringLiteral("Sick"), {{0, 0, 1, 0, 0}});
    PlanSetupPresenter p;
    p.ShowMe();
    ASSERT_TRUE(p.choosePlan(QStringLiteral("Sick Pay")));
    QString answer;
    // Replaces the rename dialog: checks its title, prompt and preset (the current name) and
    // returns whatever answer holds when RenamePlan runs.
    p.setNameAsker([&answer](const QString& title, const QString& prompt, const QString& preset) {
        EXPECT_EQ(title, T::kRenameTitle);
        EXPECT_EQ(prompt, T::kRenamePrompt);
        EXPECT_EQ(preset, QStringLiteral("Sick Pay"));
        return std::optional<QString>(answer);
    });

    // A name in use is refused, whatever its case.
    ScopedPromptScript prompts;
    // Differs from "Other Plan" only in case, and is still refused.
    answer = QStringLiteral("OTHER PLAN");
    EXPECT_FALSE(p.RenamePlan());
    EXPECT_EQ(texts(*prompts), QStringList{T::kRenameExists});

    // When the absences cannot be renamed, the template keeps its name and no success is told.
    ASSERT_TRUE(refuseUpdates(isPostgres(), QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("Master_Id"), kEmployee));
    answer = QStringLiteral("o'brien's sick pay");
    EXPECT_FALSE(p.RenamePlan());
    EXPECT_EQ(prompts->shown().last().text, T::kRenameFailed);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES"), QStringLiteral("Plan_Name = ?"),
                        {Value(QStringLiteral("Sick Pay"))}),
              1);
    // PostgreSQL needs the table named in DROP TRIGGER; the other dialect takes the trigger name
    // alone.
    const QString drop = isPostgres() ? QStringLiteral("DROP TRIGGER refuse_update_db_osp_absence ON DB_OSP_ABSENCE")
                                      : QStringLiteral("DROP TRIGGER refuse_update_db_osp_absence");
    ASSERT_EQ(server().ExecuteSQL(drop), QStringLiteral("Success"));

    // A name with apostrophes renames both in one go.
    const int before = int(prompts->shown().size());
    EXPECT_TRUE(p.RenamePlan());
    // The typed "o'brien's sick pay" is expected back as "o'Brien's Sick Pay".
    const QString renamed = QStringLiteral("o'Brien's Sick Pay");
    EXPECT_EQ(prompts->shown().size(), before + 1);
    EXPECT_EQ(prompts->shown().last().text, T::kRenameDone);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES"), QStringLiteral("Plan_Name = ?"), {Value(renamed)}), 1);
    EXPECT_EQ(absence(mine_)->value(QStringLiteral("Plan_Name")).toString(), renamed);
    EXPECT_EQ(p.nameText(), renamed);
    // The name list is refreshed: the new name is in it and the old one is gone.
    EXPECT_TRUE(p.planNames().contains(renamed));
    EXPECT_FALSE(p.planNames().contains(QStringLiteral("Sick Pay")));
}

TEST_P(PlanSetupPresenterTest, DeleteIsRefusedWhileThePlanIsAssigned)
{
    saveSickPlanWithAbsences(false);
    PlanSetupPresenter p;
    p.ShowMe();
    ASSERT_TRUE(p.choosePlan(QStringLiteral("Sick Pay")));
    ScopedPromptScript prompts;
    EXPECT_FALSE(p.deletePlan());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().first().text, T::kDeleteInUse);
    // The refusal comes under the setup screen's title, not the delete title.
    EXPECT_EQ(prompts->shown().first().title, T::kSetupTitle);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 1);

    // Unassigned, it goes with its bands once the question is answered Yes (No keeps it).
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_PLANS")), QStringLiteral("Success"));
    prompts->queueAnswer(vbNo);
    EXPECT_FALSE(p.deletePlan());
    // The question puts the plan name between blank lines, with the warning after it.
    EXPECT_EQ(prompts->shown().last().text, T::kDeleteQuestion + QStringLiteral("\n\nSick Pay\n\n") + T::kDeleteWarning);
    EXPECT_EQ(prompts->shown().last().title, T::kDeleteTitle);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 1);
    // Only Yes deletes, and the bands go with the template.
    prompts->queueAnswer(vbYes);
    EXPECT_TRUE(p.deletePlan());
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS")), 0);
    EXPECT_TRUE(p.planNames().isEmpty());
    EXPECT_FALSE(p.isSaved()) << "with no plan left a new one is shown";
}

TEST_P(PlanSetupPresenterTest, AFailedSaveStartsNoRecalculation)
{
    saveSickPlanWithAbsences(false);
    ASSERT_DOUBLE_EQ(fullPayDays(mine_), 1);
    PlanSetupPresenter p;
    RecordingProgress progress;
    p.setProgressSink(&progress);
    p.ShowMe();
    ASSERT_TRUE(p.choosePlan(QStringLiteral("Sick Pay")));
    // Raises band 0's full pay to 5, so a save would change entitlements.
    p.editBandCell(0, 2, QStringLiteral("5"), 1);
    // The trigger refuses new band rows for this plan only, so the save fails while writing bands.
    ASSERT_TRUE(refuseInserts(isPostgres(), QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS"), QStringLiteral("Plan_Id"),
                              plan_->Plan_Id()));
    ScopedPromptScript prompts;
    EXPECT_FALSE(p.save());
    // The failure carries the database's reason (the trigger's "refused") after the screen's own words.
    ASSERT_EQ(texts(*prompts).size(), 1);
    const QString shown = texts(*prompts).first();
    // The screen's own message is followed by two carriage returns and then the database's text.
    EXPECT_TRUE(shown.startsWith(T::kSaveFailed + QStringLiteral("\r\r"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("refused"))) << shown.toStdString();
    EXPECT_TRUE(progress.reports.isEmpty()) << "no recalculation ran";
    // lastRun reports no employees, and the absence still holds 1 full pay day.
    EXPECT_EQ(p.lastRun().employees, 0);
    EXPECT_DOUBLE_EQ(fullPayDays(mine_), 1);
    EXPECT_TRUE(p.editing()) << "the edit is still there to save again";
}

TEST_P(PlanSetupPresenterTest, TheRecalculationPanelListsTheEmployeesItCouldNotRecalculate)
{
    saveSickPlanWithAbsences(true);
    // The plan was given more entitlement elsewhere; the panel brings its employees up to date.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_ENTITLEMENT_BANDS SET Full_Pay_Entitlement = 5")),
              QStringLiteral("Success"));
    // Updates to kOther's absences are refused, which makes one employee fail.
    ASSERT_TRUE(refuseUpdates(isPostgres(), QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("Master_Id"), kOther));
    PlanSetupPresenter p;
    RecordingProgress progress;
    p.setProgressSink(&progress);
    p.ShowMe();
    ASSERT_TRUE(p.choosePlan(QStringLiteral("Sick Pay")));
    ASSERT_TRUE(p.openRecalcPanel());

    ScopedPromptScript prompts;
    prompts->queueAnswer(vbNo);
    // With No, the call returns false and no absence changes.
    EXPECT_FALSE(p.runPlanRecalculation(true, false));
    // The question and the continue question are joined by two carriage returns.
    EXPECT_EQ(prompts->shown().first().text, T::kRecalcQuestion + QStringLiteral("\r\r") + T::kContinueQuestion);
    EXPECT_DOUBLE_EQ(fullPayDays(mine_), 1) << "No runs nothing";

    prompts->queueAnswer(vbYes);
    // Still false after Yes, because one employee failed; the other is recalculated to 2 days.
    EXPECT_FALSE(p.runPlanRecalculation(true, false));
    EXPECT_DOUBLE_EQ(fullPayDays(mine_), 2);
    EXPECT_DOUBLE_EQ(fullPayDays(theirs_), 1) << "the one that failed is left as it was";
    EXPECT_EQ(p.lastRun().employees, 2);
    ASSERT_EQ(p.lastRun().failures.size(), 1);
    // Each failure starts with the master id and a colon.
    EXPECT_TRUE(p.lastRun().failures.first().startsWith(QStringLiteral("102: ")));
    EXPECT_TRUE(p.recalcPanelOpen()) << "the panel stays open on the list";
    EXPECT_TRUE(prompts->shown().last().text.startsWith(T::kRecalcFailures.arg(1)));
    ASSERT_FALSE(progress.reports.isEmpty());
    // The first caption names master 101 as employee 1 of 2.
    EXPECT_EQ(progress.reports.first().second,
              QStringLiteral("Updating absence data for Master ID 101 - Employee 1 of 2."));
    // The run ends with a report of -1.
    EXPECT_EQ(progress.reports.last().first, -1);
}

TEST_P(PlanSetupPresenterTest, TheAdminRecalculationNamesHowManyItTouchesAndReadsWholeNumbers)
{
    saveSickPlanWithAbsences(true);
    // Marks every breakdown row as hand-set, so clearing can be measured by counting them.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Hours = 1, Hours_Overriden = 1")),
              QStringLiteral("Success"));
    auto handSet = [this] {
        return countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Hours_Overriden = 1"));
    };
    const long before = handSet();
    ASSERT_GT(before, 0);
    PlanSetupPresenter p;
    p.ShowMe();
    ScopedPromptScript prompts;

    AdminRecalcOptions o;
    o.clearBreakdown = true;
    prompts->queueAnswer(vbNo);
    // With No nothing is cleared; the question counts 2 employees because all are recalculated.
    EXPECT_FALSE(p.runAdminRecalculation(o));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_TRUE(prompts->shown().first().text.startsWith(T::kAdminConfirmClear.arg(2)));
    EXPECT_EQ(prompts->shown().first().title, T::kAdminTitle);
    EXPECT_EQ(handSet(), before);

    // A pasted list that is not whole numbers runs nothing.
    o.recalcAll = false;
    // Extra SQL after a semicolon, a decimal and an empty list are each refused with
    // kAdminBadIdList before anything is asked.
    for (const char* list : {"101;DELETE FROM DB_OSP_ABSENCE", "101.5", ""}) {
        o.idList = QString::fromLatin1(list);
        EXPECT_FALSE(p.runAdminRecalculation(o)) << list;
        EXPECT_EQ(prompts->shown().last().text, T::kAdminBadIdList) << list;
    }
    EXPECT_EQ(handSet(), before);

    // A pasted list of one id clears only his days, after naming one employee.
    o.idList = QStringLiteral(" 101\n");
    prompts->queueAnswer(vbYes);
    EXPECT_TRUE(p.runAdminRecalculation(o));
    EXPECT_TRUE(prompts->shown().last().text.startsWith(T::kAdminConfirmClear.arg(1)));
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Hours_Overriden = 1 AND Master_Id = ?"),
                        {Value(int(kEmployee))}),
              0);
    EXPECT_GT(countRows(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"), QStringLiteral("Hours_Overriden = 1 AND Master_Id = ?"),
                        {Value(int(kOther))}),
              0);
}

TEST_P(PlanSetupPresenterTest, CopyNewAndTheSaveQuestion)
{
    saveSickPlanWithAbsences(false);
    PlanSetupPresenter p;
    p.ShowMe();
    ASSERT_TRUE(p.choosePlan(QStringLiteral("Sick Pay")));
    ScopedPromptScript prompts;

    // A copy is offered under "Copy of" and saved as a new template; the source stays as it was.
    ASSERT_TRUE(p.copyPlan());
    EXPECT_EQ(p.nameText(), QStringLiteral("Copy of Sick Pay"));
    EXPECT_FALSE(p.isSaved());
    p.editBandCell(0, 2, QStringLiteral("9"), 1);
    ASSERT_TRUE(p.save());
    clsPlanTemplate source;
    source.setServer(&server());
    ASSERT_TRUE(source.LoadPlanFromDBName(QStringLiteral("Sick Pay")));
    EXPECT_DOUBLE_EQ(source.Entitlement_Bands()->Item(1)->Full_Pay_Entitlement(), 1);
    clsPlanTemplate copy;
    copy.setServer(&server());
    ASSERT_TRUE(copy.LoadPlanFromDBName(QStringLiteral("Copy of Sick Pay")));
    EXPECT_NE(copy.Plan_Id(), source.Plan_Id());
    EXPECT_DOUBLE_EQ(copy.Entitlement_Bands()->Item(1)->Full_Pay_Entitlement(), 9);
    // Neither the copy nor its save shows any prompt.
    EXPECT_TRUE(prompts->shown().isEmpty());

    // New with unsaved edits asks first: Cancel stays, No drops the edits and goes on.
    p.editBandCell(0, 2, QStringLiteral("4"), 1);
    // Cancel stops newPlan, keeps the current plan and asks for focus on Save.
    prompts->queueAnswer(vbCancel);
    p.newPlan();
    EXPECT_EQ(prompts->shown().last().text, T::kAskSave);
    EXPECT_EQ(prompts->shown().last().buttons, vbYesNoCancel + vbQuestion);
    EXPECT_TRUE(p.isSaved());
    EXPECT_EQ(p.takeFocusRequest(), PlanFocus::Save);
    prompts->queueAnswer(vbNo);
    // No discards the edits: the name is empty, the tabs are hidden and the overlap setting is
    // OldYear.
    p.newPlan();
    EXPECT_FALSE(p.isSaved());
    EXPECT_EQ(p.nameText(), QString());
    EXPECT_FALSE(p.tabsVisible());
    EXPECT_EQ(p.plan().Fixed_Year_Overlap_Behaviour(), OldYear);
    // Reloading the copy confirms that the unsaved 4 never reached the table.
    ASSERT_TRUE(copy.LoadPlanFromDBName(QStringLiteral("Copy of Sick Pay")));
    EXPECT_DOUBLE_EQ(copy.Entitlement_Bands()->Item(1)->Full_Pay_Entitlement(), 9) << "No saved nothing";

    // A name in use is refused on leaving the box, whatever its case.
    p.typeName(QStringLiteral("copy of sick pay"));
    EXPECT_FALSE(p.leaveNameBox());
    EXPECT_EQ(prompts->shown().last().text, T::kUniqueName);
    EXPECT_EQ(prompts->shown().last().title, T::kDuplicateNameTitle);
}

TEST_P(PlanSetupPresenterTest, TheStartDayMustExistInTheChosenMonth)
{
    struct Case {
        int monthIndex;
        const char* day;
        QString message; // empty: accepted
    };
    // Month indexes count from 0: index 1 refuses 30 but takes 28, index 10 refuses 31, index 11
    // takes 31, day 0 gets the month message and an empty day gets kValidDay.
    const Case cases[] = {
        {1, "30", T::kValidDayForMonth}, {1, "28", QString()}, {10, "31", T::kValidDayForMonth},
        {11, "31", QString()},            {0, "0", T::kValidDayForMonth}, {0, "", T::kValidDay},
    };
    PlanSetupPresenter p;
    p.ShowMe();
    p.newPlan();
    ScopedPromptScript prompts;
    for (const Case& c : cases) {
        p.setStartMonthIndex(c.monthIndex);
        const int before = int(prompts->shown().size());
        // leaveStartDay returns true exactly when no message is expected, and an accepted day
        // shows no prompt.
        EXPECT_EQ(p.leaveStartDay(QString::fromLatin1(c.day)), c.message.isEmpty()) << c.day;
        if (c.message.isEmpty()) {
            EXPECT_EQ(prompts->shown().size(), before) << c.day;
        } else {
            EXPECT_EQ(prompts->shown().last().text, c.message) << c.day;
            EXPECT_EQ(prompts->shown().last().title, T::kStartDayTitle);
        }
    }
}

// Runs every test of the fixture through the database instantiation macro.
OSP_INSTANTIATE_DB_TESTS(PlanSetupPresenterTest);

} // namespace
} // namespace osp::ui
