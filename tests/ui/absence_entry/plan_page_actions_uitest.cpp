// Editing plan assignments on the entry screen's plan tab: a new assignment
// after an existing one, refused saves that leave everything as it was, the
// plan year's amounts, closing, re-opening, deleting and recalculating.
#include "ui/absence_entry/absence_entry_tabs.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/plan_assignments_tab.h"
#include "ui/absence_entry/plan_page_actions.h"
#include "ui/kit/date_field.h"
#include "ui/kit/record_navigator.h"

#include "engine/engine_fixture.h"
#include "ui/plan_setup/refuse_updates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace osp::ui {
namespace {

using test::D;

// A holiday plan assigned from 1 January 2019 with its plan years, a holiday
// in May 2020 and a second holiday plan to move to; today is 31 December 2020.
class PlanPageActionsTest : public test::EngineTest {
protected:
    // The reason lookup is set before the window is built so the reason combo can offer "New
    // starter", which fillNewPage picks.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host_->setLookupList(QStringLiteral("LKP_SICK_REASON"),
                             {{QStringLiteral("NS"), QStringLiteral("New starter")},
                              {QStringLiteral("CC"), QStringLiteral("Changed contract")}});
        // Two holiday plans: the employee starts on "Annual leave", and fillNewPage moves them to
        // "New leave".
        leave = savePlan(QStringLiteral("Annual leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
        newLeave = savePlan(QStringLiteral("New leave"), QStringLiteral("Holiday"), {{0, 0, 30, 0, 0}});
        assign(leave, D(2019, 1, 1));
        // The May 2020 holiday's Full_Pay_Entitlement is what later tests read to see each plan
        // change worked through.
        holiday = create(QStringLiteral("Holiday"), D(2020, 5, 11), D(2020, 5, 12));
        // After assign the employee has a single assignment, so the first row's Ndx is that
        // assignment.
        RecordsetPtr first = server().FetchSQL(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Master_Id = ?"),
                                               {Value(int(kEmployee))});
        ASSERT_TRUE(first && !first->EOF_());
        existing = first->value(0).toLong();
        window = std::make_unique<AbsenceEntryWindow>(*module_);
        // With delete-on-close off, the unique_ptr stays the only owner and TearDown's reset is
        // the only delete.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        attachAbsenceEntryTabs(*window);
        window->ShowMe(kEmployee);
        // Every test starts on the plan tab, showing the existing assignment.
        window->showTab(AbsenceEntryWindow::PlanAssignmentsTab);
    }
    void TearDown() override
    {
        window.reset();
        EngineTest::TearDown();
    }

    PlanAssignmentsTab& tab() { return *window->findChild<PlanAssignmentsTab*>(); }
    // The actions object is found by its object name among the window's children.
    PlanPageActions& actions() { return *window->findChild<PlanPageActions*>(QStringLiteral("planPageActions")); }
    template <class W>
    W* child(const char* name)
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // activated is emitted by hand because Qt emits it only on a user's choice, never on
    // setCurrentIndex. The ASSERT_GE ends this helper only when the text is missing.
    void choose(const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(combo);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << combo << " has no " << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Clears the field, types the digits key by key as a user would, then commits the text, so
    // "01072020" becomes 1 July 2020 and shows as "01 Jul 2020".
    void typeStart(const QString& text)
    {
        auto* field = child<DateField>("dtPlanStartDate");
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
        field->commitText();
    }
    // A new holiday assignment of "New leave" from the date typed.
    void fillNewPage(const QString& start)
    {
        // The steps run in a fixed order: add a page, then choose the type, start date, reason and
        // finally the plan name.
        actions().addPage();
        choose("cboPlanType", QStringLiteral("Holiday"));
        typeStart(start);
        choose("dcboPlanReason", QStringLiteral("New starter"));
        choose("cboPlanName", QStringLiteral("New leave"));
    }

    // Every plan and plan-year row of the employee as text, to compare.
    QStringList snapshot()
    {
        // Each row's columns are joined with '|', plans first and then plan years, both ordered by
        // Ndx. Two snapshots are equal only if no row was added, removed or changed in these
        // columns.
        QStringList rows;
        for (const char* sql : {"SELECT Ndx, Plan_Id, Start_Date, End_Date, End_Reason FROM DB_OSP_PLANS WHERE Master_Id = ? "
                                "ORDER BY Ndx",
                                "SELECT Ndx, Parent_Id, Start_Date, End_Date, Full_Entitlement, Brought_Forward_Amount, "
                                "Full_Adjusted, Full_Taken FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Ndx"}) {
            RecordsetPtr rs = server().FetchSQL(QString::fromLatin1(sql), {Value(int(kEmployee))});
            for (; rs && !rs->EOF_(); rs->MoveNext()) {
                QStringList cells;
                for (int c = 0; c < rs->FieldCount(); ++c)
                    cells << rs->value(c).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    RecordsetPtr plan(qint32 ndx)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = ?"), {Value(int(ndx))});
    }
    // Counts the plan years of one assignment starting after `after`; the default date serves as
    // the bound when all years are counted. Returns -1 when the fetch fails.
    int yearCount(qint32 parent, OADate after = OADate())
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) FROM DB_OSP_YEARLY_BREAKDOWN WHERE Parent_Id = ? "
                                                           "AND Start_Date > ?"),
                                            {Value(int(parent)), Value(after)});
        return rs ? int(rs->value(0).toLong()) : -1;
    }
    // Editing means the navigator forbids moving off the page, as it does while a page is being
    // added or changed.
    bool editing() { return !window->navigator()->switches().allowMoveOffPage; }

    // Records every prompt shown and answers them from the queue filled by queueAnswer.
    test::ScopedPromptScript prompts;
    std::unique_ptr<AbsenceEntryWindow> window;
    std::shared_ptr<clsPlanTemplate> leave, newLeave;
    qint32 holiday = 0;
    qint32 existing = 0;
};

TEST_P(PlanPageActionsTest, ANewPlanClosesTheOneInForceTheDayBeforeAndRebuildsTheYears)
{
    // Only proves the count query runs before the save.
    ASSERT_GT(yearCount(existing, D(2020, 6, 30)), -1);
    fillNewPage(QStringLiteral("01072020"));
    EXPECT_EQ(window->navigator()->caption(), QStringLiteral("New Page"));
    EXPECT_TRUE(editing());
    EXPECT_EQ(child<QLineEdit>("txtPlanStartDate")->text(), QStringLiteral("01 Jul 2020"));
    // Close is not offered on a page that has not been written yet.
    EXPECT_FALSE(window->navigator()->pageOperations().close) << "a page not yet written cannot be closed";

    actions().savePage();
    // The streamed text names the first prompt, if any, so an unexpected refusal explains itself.
    EXPECT_TRUE(prompts->shown().isEmpty()) << prompts->shown().value(0).text.toStdString();

    RecordsetPtr previous = plan(existing);
    ASSERT_TRUE(previous && !previous->EOF_());
    // The plan in force is closed the day before the new one starts: 1 July 2020 − 1 day = 30 June
    // 2020.
    EXPECT_EQ(previous->value(QStringLiteral("End_Date")).toDate().dateOnly(), D(2020, 6, 30));
    EXPECT_EQ(yearCount(existing, D(2020, 6, 30)), 0) << "no year of the closed plan after its end";
    RecordsetPtr added = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ? AND Plan_Id = ?"),
                                           {Value(int(kEmployee)), Value(int(newLeave->Plan_Id()))});
    ASSERT_TRUE(added && !added->EOF_());
    EXPECT_EQ(added->value(QStringLiteral("Start_Date")).toDate().dateOnly(), D(2020, 7, 1));
    EXPECT_TRUE(added->value(QStringLiteral("End_Date")).isEmptyOrNull());
    EXPECT_EQ(added->value(QStringLiteral("Reason")).toString(), QStringLiteral("New starter"));
    EXPECT_GT(yearCount(added->value(QStringLiteral("Ndx")).toLong()), 0) << "the new plan has its years";

    // Browsing again, on the saved assignment.
    EXPECT_FALSE(editing());
    EXPECT_EQ(tab().presenter().currentNdx(), added->value(QStringLiteral("Ndx")).toLong());
    EXPECT_EQ(child<QLineEdit>("txtPlanStartDate")->text(), QStringLiteral("01 Jul 2020"));
    // Once saved, an assignment's plan name combo is locked.
    EXPECT_FALSE(child<QComboBox>("cboPlanName")->isEnabled()) << "a saved assignment keeps its plan";
}

TEST_P(PlanPageActionsTest, ARefusedSaveLeavesTheAssignmentsAndTheirYearsAsTheyWere)
{
    struct Case {
        const char* name;
        const char* start;
        bool refuseClosing; // the database refuses to end the plan in force
        const char* message;
        const char* title;
    } cases[] = {
        {"starts before the existing plan", "01062018", false,
         "A plan of this type already exists with a start date on or after the one specified.", "Absence Plan"},
        {"before the employee started", "01062009", false, nullptr, "Invalid Plan Date"},
        {"the write fails", "01072020", true, nullptr, "Absence Plan"},
    };
    // Each case takes a snapshot, fills a new page and saves it, then expects one more prompt, an
    // unchanged snapshot and the page still open for editing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal stays in force for the rest of the test, so this case must come last.
        if (c.refuseClosing) {
            ASSERT_TRUE(test::refuseUpdates(isPostgres(), QStringLiteral("DB_OSP_PLANS"), QStringLiteral("Ndx"), existing));
        }
        const QStringList before = snapshot();
        const int shown = prompts->shown().size();
        fillNewPage(QString::fromLatin1(c.start));
        actions().savePage();
        ASSERT_EQ(prompts->shown().size(), shown + 1);
        // A null message means only the prompt's title is compared.
        if (c.message) {
            EXPECT_EQ(prompts->shown().last().text, QString::fromLatin1(c.message));
        }
        EXPECT_EQ(prompts->shown().last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(snapshot(), before);
        // Still editing the page as typed.
        EXPECT_TRUE(editing());
        EXPECT_EQ(tab().presenter().entry().Plan_Id, newLeave->Plan_Id());
        // Cancelling drops the unsaved page and returns to the existing assignment, so the next
        // case starts from the same state.
        actions().cancelPage();
        EXPECT_FALSE(editing());
        EXPECT_EQ(tab().presenter().currentNdx(), existing) << "the unsaved page is gone";
    }
}

TEST_P(PlanPageActionsTest, ThePlanYearAmountsAreSavedAndCountInTheEntitlement)
{
    auto* broughtForward = child<QLineEdit>("txtCurrent_Brought_Forward_Amount");
    auto* adjusted = child<QLineEdit>("txtManualyAdjusted");
    ASSERT_FALSE(broughtForward->isReadOnly());
    // The Ndx of the plan year the presenter has current is the row the save must change.
    const qint32 year = tab().presenter().years()->value(QStringLiteral("Ndx")).toLong();

    // Keys are typed here, not set with setText, because a key press is what starts editing.
    QTest::keyClicks(adjusted, QStringLiteral("2.5"));
    EXPECT_TRUE(editing()) << "a key in an amount box starts editing";
    // Clearing and setText emit neither textEdited nor editingFinished, so both are emitted by
    // hand. An empty brought forward is turned into 0 once editing finishes.
    broughtForward->clear();
    Q_EMIT broughtForward->textEdited(QString());
    Q_EMIT broughtForward->editingFinished();
    EXPECT_EQ(broughtForward->text(), QStringLiteral("0")) << "an empty brought forward is 0";
    broughtForward->setText(QStringLiteral("3"));
    Q_EMIT broughtForward->textEdited(QStringLiteral("3"));

    actions().savePage();
    EXPECT_TRUE(prompts->shown().isEmpty());
    RecordsetPtr row = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = ?"), {Value(int(year))});
    ASSERT_TRUE(row && !row->EOF_());
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Brought_Forward_Amount")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Adjusted")).toDouble(), 2.5);
    // The 2020 holiday was worked out again with them: 25 + 3 + 2.5.
    RecordsetPtr absence = this->absence(holiday);
    EXPECT_DOUBLE_EQ(absence->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 30.5);
    EXPECT_FALSE(editing());
    EXPECT_EQ(adjusted->text(), QStringLiteral("2.5"));
}

TEST_P(PlanPageActionsTest, CancellingTheCloseDateLeavesThePlanOpen)
{
    // A close-date asker that returns the default OADate counts as the user cancelling: a prompt
    // is shown and the end date stays null.
    actions().setCloseDateAsker([] { return OADate(); });
    actions().closePage();
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Close operation cancelled."));
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Close Cancelled"));
    EXPECT_TRUE(plan(existing)->value(QStringLiteral("End_Date")).isEmptyOrNull());
    EXPECT_FALSE(editing());
}

TEST_P(PlanPageActionsTest, ClosingAndReopeningAPlanWorksItsYearsOutAgain)
{
    const int openYears = yearCount(existing);
    ASSERT_GT(openYears, 1);
    // The close date falls before the May 2020 holiday, which therefore loses its plan and its
    // entitlement drops to 0.
    const OADate closeDate = D(2019, 9, 30);
    actions().setCloseDateAsker([closeDate] { return closeDate; });
    actions().closePage();
    EXPECT_TRUE(prompts->shown().isEmpty()) << prompts->shown().value(0).text.toStdString();
    RecordsetPtr closed = plan(existing);
    EXPECT_EQ(closed->value(QStringLiteral("End_Date")).toDate().dateOnly(), closeDate);
    // Closing writes the fixed end reason "Plan Closed".
    EXPECT_EQ(closed->value(QStringLiteral("End_Reason")).toString(), QStringLiteral("Plan Closed"));
    EXPECT_EQ(child<QLabel>("lblPlanEndDate")->text(), QStringLiteral("30 Sep 2019"));
    EXPECT_EQ(yearCount(existing, closeDate), 0) << "no plan year after the close";
    EXPECT_EQ(window->navigator()->pageOperations().open, true) << "a closed plan may be re-opened";
    // The May 2020 holiday has no plan now.
    EXPECT_DOUBLE_EQ(absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 0.0);

    // Re-opening clears the end date and reason, rebuilds as many years as before the close, and
    // gives the holiday back its 25.
    actions().openPage();
    RecordsetPtr reopened = plan(existing);
    EXPECT_TRUE(reopened->value(QStringLiteral("End_Date")).isEmptyOrNull());
    EXPECT_TRUE(reopened->value(QStringLiteral("End_Reason")).isEmptyOrNull());
    EXPECT_EQ(yearCount(existing), openYears);
    EXPECT_DOUBLE_EQ(absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 25.0)
        << "the holiday sees the plan open again";
    EXPECT_EQ(child<QLabel>("lblPlanEndDate")->text(), QString());
}

TEST_P(PlanPageActionsTest, DeletingAPlanRemovesItsYearsAndALockedPageIsRefused)
{
    // No keeps it; a new page cannot be deleted.
    prompts->queueAnswer(vbNo);
    actions().deletePage();
    EXPECT_FALSE(plan(existing)->EOF_());
    actions().addPage();
    prompts->queueAnswer(vbYes);
    actions().deletePage();
    EXPECT_EQ(prompts->shown().last().text, QStringLiteral("The current page is locked and cannot be deleted."));
    EXPECT_EQ(prompts->shown().last().title, QStringLiteral("Absence"));
    actions().cancelPage();

    ASSERT_GT(yearCount(existing), 0);
    prompts->queueAnswer(vbYes);
    // Yes deletes the assignment with all its years, and the holiday is left with no entitlement.
    actions().deletePage();
    EXPECT_EQ(prompts->shown().last().text,
              QStringLiteral("Delete plan Record.\r\n\r\nAre you sure you want to delete this plan record?"));
    EXPECT_EQ(prompts->shown().last().title, QStringLiteral("WARNING!"));
    EXPECT_TRUE(plan(existing)->EOF_());
    EXPECT_EQ(yearCount(existing), 0);
    EXPECT_DOUBLE_EQ(absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 0.0);
}

TEST_P(PlanPageActionsTest, RecalculateAsksFirstAndIsOfferedForASavedPlanOnly)
{
    auto* recalc = child<QPushButton>("cmdRecalc(0)");
    EXPECT_TRUE(recalc->isEnabled());
    // Entitlement changed behind the screen's back: a recalculation picks it up.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_ENTITLEMENT_BANDS SET Full_Pay_Entitlement = 27 WHERE Plan_Id = ?"),
                                  {Value(int(leave->Plan_Id()))}),
              QStringLiteral("Success"));
    // No at the confirmation leaves the 25; Yes recalculates. That makes two prompts in all, and
    // the second is checked.
    prompts->queueAnswer(vbNo);
    recalc->click();
    EXPECT_DOUBLE_EQ(absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 25.0);
    prompts->queueAnswer(vbYes);
    recalc->click();
    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[1].text, QStringLiteral("This operation may take some time if the selected plan affects a "
                                                       "large number of absences.\r\rDo you wish to continue?"));
    EXPECT_EQ(prompts->shown()[1].title, QStringLiteral("Recalculate Plan?"));
    EXPECT_DOUBLE_EQ(absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 27.0);

    // The recalculate button is disabled while a new, unsaved page is open.
    actions().addPage();
    EXPECT_FALSE(recalc->isEnabled()) << "a page not yet saved";
}

} // namespace

// Instantiates this fixture's parameterised tests; without it no TEST_P case here would run.
OSP_INSTANTIATE_DB_TESTS(PlanPageActionsTest);

} // namespace osp::ui
