/*
 * Tests for YearEndWindow on the engine fixture. Plans are saved and assigned, and absences are
 * booked through the engine. The window's named widgets are then driven, and the outcome is read
 * back from DB_OSP_YEARLY_BREAKDOWN. choose() selects a plan as a user would. Before a plan is
 * chosen, or when the plan has no employees, a cover label hides the details. Committing a year
 * end and ending the brought-forward period each ask for confirmation through the prompt script,
 * then report failures or completion. ProgressPanel shows progress while a commit runs.
 */
#include "ui/year_end/year_end_window.h"

#include "engine/engine_fixture.h"
#include "plans/plan_db_helpers.h"
#include "ui/kit/date_field.h"
#include "ui/kit/progress_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::D;
using test::ScopedPromptScript;

class YearEndWindowTest : public test::EngineTest {
protected:
    // Looks a widget up by object name and records a failure naming it when none is found.
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Chooses the list entry with that text as a user would.
    static void choose(YearEndWindow& window, const QString& text)
    {
        QComboBox* plans = child<QComboBox>(window, "cboPlanName");
        const int index = plans->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // In Qt, setCurrentIndex does not emit activated; only user interaction does. The signal
        // is therefore emitted by hand so that the window's handler runs.
        plans->setCurrentIndex(index);
        Q_EMIT plans->activated(index);
    }
    double broughtForward(qint32 masterId, OADate start)
    {
        // Returns -999 when the employee has no row for that start date. This tells a missing row
        // apart from a stored zero.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT Brought_Forward_Amount FROM DB_OSP_YEARLY_BREAKDOWN "
                                                           "WHERE Master_Id = ? AND Start_Date = ?"),
                                            {Value(int(masterId)), Value(start)});
        return rs && !rs->EOF_() ? rs->value(QStringLiteral("Brought_Forward_Amount")).toDouble() : -999;
    }
    // The holiday plan of the cases: 25 days, at most 5 brought forward, assigned from 2020.
    std::shared_ptr<clsPlanTemplate> leavePlan()
    {
        // Gives the plan a cap of 5 days brought forward, then assigns it to the fixture's
        // employee from 1 January 2020.
        auto plan = savePlan(QStringLiteral("Annual Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                             [](clsPlanTemplate& p) { p.setMax_Brought_Forward(5); });
        assign(plan, D(2020, 1, 1));
        return plan;
    }
};

TEST_P(YearEndWindowTest, ListsOnlyPlansWhoseYearIsTheSameForEveryoneWithTheNamedControls)
{
    leavePlan();
    savePlan(QStringLiteral("Unused"), QStringLiteral("Sick"), {{0, 0, 10, 5, 0}});
    // A rolling-year plan and a plan whose year follows each employee's service date are both left
    // out of the list. A fixed-year plan with no employees is still listed.
    savePlan(QStringLiteral("Rolling"), QStringLiteral("Sick"), {{0, 0, 10, 5, 0}},
             [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    savePlan(QStringLiteral("By service"), QStringLiteral("Holiday"), {{0, 0, 10, 0, 0}},
             [](clsPlanTemplate& p) { p.setFixed_Year_By_Service_Date(eYes); });

    YearEndWindow window(nullptr, module_.get());
    EXPECT_EQ(window.objectName(), QStringLiteral("frmYearEnd"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Absence Year End"));
    EXPECT_TRUE(window.isModal());
    QComboBox* plans = child<QComboBox>(window, "cboPlanName");
    ASSERT_TRUE(plans);
    QStringList texts;
    for (int i = 0; i < plans->count(); ++i)
        texts << plans->itemText(i);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Annual Leave (Holiday)"), QStringLiteral("Unused (Sick)")}));
    // The window opens with no plan chosen.
    EXPECT_EQ(plans->currentIndex(), -1);

    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"cmdBringForward", "&Commit Year End"},
                   {"cmdEndBroughtForwardPeriod", "&End Brought Forward"},
                   {"cmdCancel", "Close"}};
    for (const auto& b : buttons) {
        QPushButton* button = child<QPushButton>(window, b.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text)) << b.name;
    }
    EXPECT_EQ(child<QLabel>(window, "lblBringForward")->text(),
              QStringLiteral("Calculate and commit brought forward amounts for employees on this plan and increment "
                             "the current year."));
    EXPECT_EQ(child<QLabel>(window, "lblEndBroughtForward")->text(),
              QStringLiteral("Remove any unused brought forward values at the date specified below."));
    // Only the day of the month, 31, is compared with the host's today.
    EXPECT_EQ(child<DateField>(window, "dtUnusedStartDate")->date().day(), D(2020, 12, 31).day()) << "today, the host's";
    EXPECT_TRUE(child<ProgressPanel>(window, "elaProgress")->isHidden());

    // Nothing chosen, then a plan nobody is on: the cover hides the details and says why.
    QLabel* cover = child<QLabel>(window, "elaDetails");
    QLineEdit* start = child<QLineEdit>(window, "txtCurrent_Valid_Start");
    QLineEdit* end = child<QLineEdit>(window, "txtCurrent_Valid_End");
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(cover->text(), YearEndPresenter::kNoPlanChosen);
    // A plan without employees keeps the cover showing, with its own message, and hides the commit
    // button or its container.
    choose(window, QStringLiteral("Unused (Sick)"));
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(cover->text(), QStringLiteral("This plan is not assigned to any employees."));
    EXPECT_TRUE(child<QPushButton>(window, "cmdBringForward")->isHidden() ||
                child<QPushButton>(window, "cmdBringForward")->parentWidget()->isHidden());

    choose(window, QStringLiteral("Annual Leave (Holiday)"));
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(start->isReadOnly());
    EXPECT_EQ(start->text(), QStringLiteral("01 Jan 2020"));
    EXPECT_EQ(end->text(), QStringLiteral("31 Dec 2020"));
}

TEST_P(YearEndWindowTest, CommittingCarriesTheRightAmountsAndNamesTheEmployeesItCouldNotCarry)
{
    addOfficeEmployee(102, D(2012, 5, 1), 12);
    auto plan = leavePlan();
    ASSERT_EQ(module_->AssignPlan(102, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
    // 2 to 25 March 2020 counts as 18 days taken, leaving 7 of the 25.
    create(QStringLiteral("Holiday"), D(2020, 3, 2), D(2020, 3, 25)); // 18 of 25 taken: 7 left
    // Makes inserts into the yearly breakdown fail for Master_Id 102 on the running backend. One
    // employee's commit fails while the run carries on for the others.
    ASSERT_TRUE(test::refuseInserts(isPostgres(), QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"), QStringLiteral("Master_Id"), 102));

    YearEndWindow window(nullptr, module_.get());
    choose(window, QStringLiteral("Annual Leave (Holiday)"));
    QPushButton* commit = child<QPushButton>(window, "cmdBringForward");

    {
        // No: nothing moves.
        ScopedPromptScript prompts;
        // With No, nothing is committed and the plan's year still starts on 1 January 2020.
        prompts->queueAnswer(vbNo);
        commit->click();
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown().at(0).text, QStringLiteral("Are you sure you want to increment the current year?"));
        EXPECT_EQ(prompts->shown().at(0).buttons, vbYesNo + vbExclamation);
        EXPECT_EQ(broughtForward(kEmployee, D(2021, 1, 1)), 0) << "nothing brought forward yet";
        EXPECT_EQ(child<QLineEdit>(window, "txtCurrent_Valid_Start")->text(), QStringLiteral("01 Jan 2020"));
    }

    // What the progress panel showed while the run went on.
    ProgressPanel* panel = child<ProgressPanel>(window, "elaProgress");
    QStringList shown;
    // The panel is passed as the context object, so the connection goes when the panel does.
    // Values are recorded only while the panel is visible.
    QObject::connect(panel->bar(), &QProgressBar::valueChanged, panel, [&] {
        if (!panel->isHidden())
            shown << QStringLiteral("%1 %2").arg(panel->percent()).arg(panel->caption());
    });
    ScopedPromptScript prompts;
    // Yes confirms the commit. OK dismisses the failure report shown at the end.
    prompts->queueAnswer(vbYes);
    prompts->queueAnswer(vbOK);
    commit->click();

    ASSERT_GE(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    // With two employees, the bar reads 50 after the first and 100 after the second. The caption
    // carries the master id being processed.
    EXPECT_EQ(shown.first(), QStringLiteral("50 Processing Year End...101"));
    EXPECT_TRUE(shown.contains(QStringLiteral("100 Processing Year End...102"))) << shown.join(QLatin1Char('\n')).toStdString();
    // 7 days are left, but the plan's cap of 5 limits what is brought forward.
    EXPECT_FLOAT_EQ(broughtForward(kEmployee, D(2021, 1, 1)), 5) << "7 left, at most 5";
    EXPECT_EQ(broughtForward(102, D(2021, 1, 1)), -999) << "the refused employee is as he was";
    ASSERT_EQ(prompts->shown().size(), 2);
    const QString report = prompts->shown().at(1).text;
    // The report opens with kCommitFailures and names each failed master id after two carriage
    // returns. The employee that succeeded is not named, and the completion text is not appended.
    EXPECT_TRUE(report.startsWith(YearEndPresenter::kCommitFailures)) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\r\rMaster ID 102: "))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Master ID 101"))) << report.toStdString();
    EXPECT_FALSE(report.contains(YearEndPresenter::kCommitDone + QStringLiteral("\r")));
    // Both employees count as processed, even though one of them failed.
    EXPECT_EQ(window.presenter().lastResult().employees, 2);
    // The window shows the plan's new year, and the panel is put away.
    EXPECT_EQ(child<QLineEdit>(window, "txtCurrent_Valid_Start")->text(), QStringLiteral("01 Jan 2021"));
    // The plan's year still moves on to 2021 despite the failure.
    EXPECT_EQ(child<QLineEdit>(window, "txtCurrent_Valid_End")->text(), QStringLiteral("31 Dec 2021"));
    EXPECT_TRUE(child<ProgressPanel>(window, "elaProgress")->isHidden());
}

TEST_P(YearEndWindowTest, ACleanRunSaysItCompleted)
{
    auto plan = leavePlan();
    // 2 to 31 March 2020 counts as 22 days taken, leaving 3. That is under the cap, so all 3 are
    // brought forward.
    create(QStringLiteral("Holiday"), D(2020, 3, 2), D(2020, 3, 31)); // 22 taken: 3 left

    YearEndWindow window(nullptr, module_.get());
    choose(window, QStringLiteral("Annual Leave (Holiday)"));
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes);
    child<QPushButton>(window, "cmdBringForward")->click();

    EXPECT_FLOAT_EQ(broughtForward(kEmployee, D(2021, 1, 1)), 3);
    ASSERT_EQ(prompts->shown().size(), 2);
    // A run without failures shows the completion message as the second prompt, after the
    // confirmation.
    EXPECT_EQ(prompts->shown().at(1).text, QStringLiteral("The Year End procedure has completed"));
}

TEST_P(YearEndWindowTest, EndingTheBroughtForwardPeriodAsksWithTheDateAndForfeitsTheUnused)
{
    host_->setToday(D(2021, 6, 30));
    auto plan = savePlan(QStringLiteral("Annual Leave"), QStringLiteral("Holiday"), {{0, 0, 3, 0, 0}},
                         [](clsPlanTemplate& p) { p.setMax_Brought_Forward(5); });
    assign(plan, D(2020, 1, 1));
    // Gives the employee 5 days brought forward in the 2021 year, as the check after the No answer
    // confirms.
    ASSERT_EQ(module_->AdjustYearlyBreakdown(kEmployee, Value(D(2021, 2, 1)), QStringLiteral("Holiday"), 0, 0, 5), QString());
    // Books 2 days in January 2021, before the cut-off. These days use up part of the
    // brought-forward amount.
    create(QStringLiteral("Holiday"), D(2021, 1, 11), D(2021, 1, 12));

    YearEndWindow window(nullptr, module_.get());
    choose(window, QStringLiteral("Annual Leave (Holiday)"));
    DateField* cutOff = child<DateField>(window, "dtUnusedStartDate");
    QPushButton* end = child<QPushButton>(window, "cmdEndBroughtForwardPeriod");

    ScopedPromptScript prompts;
    // A box without a date asks nothing.
    cutOff->clear();
    // With the date box empty, the click returns before any confirmation is asked.
    end->click();
    EXPECT_TRUE(prompts->shown().isEmpty());

    cutOff->setDate(D(2021, 3, 31));
    prompts->queueAnswer(vbNo);
    end->click();
    ASSERT_EQ(prompts->shown().size(), 1);
    // The confirmation gives the cut-off date with the month written out in full.
    EXPECT_EQ(prompts->shown().at(0).text,
              QStringLiteral("Are you sure you want to remove unused brought forward entitlement as of 31 March 2021 ?"));
    EXPECT_FLOAT_EQ(broughtForward(kEmployee, D(2021, 1, 1)), 5);

    prompts->queueAnswer(vbYes);
    end->click();
    // 2 of the 5 days were used before 31 March, so the 3 unused days are forfeited and 2 remain.
    EXPECT_FLOAT_EQ(broughtForward(kEmployee, D(2021, 1, 1)), 2) << "2 of the 5 were used by the cut-off";
    EXPECT_EQ(prompts->shown().size(), 2) << "no message after a clean run";
    EXPECT_TRUE(child<ProgressPanel>(window, "elaProgress")->isHidden());
}

// TEST_P cases run only once instantiated. The macro supplies the parameters for each run.
OSP_INSTANTIATE_DB_TESTS(YearEndWindowTest);

} // namespace
} // namespace osp::ui
