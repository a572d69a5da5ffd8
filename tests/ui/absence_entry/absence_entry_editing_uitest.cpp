/*
 * Parameterised GoogleTest cases drive the absence entry window the way a user would: they click
 * the navigator bar, type into date boxes, pick combo entries and answer scripted prompts, then
 * check the widgets, the presenter's current row and the stored absence records. The fixture adds
 * one employee in SetUp, and each case saves and assigns a sick plan through sickPlan before
 * calling open() and reaching widgets by object name. Answers are queued on a ScopedPromptScript
 * before the action that asks, and the shown prompts are read back afterwards for their text,
 * title and buttons. Warnings raised by saves are read from the host's error list.
 */
#include "ui/absence_entry/absence_entry_window.h"

#include "engine/engine_fixture.h"
#include "plans/plan_enums.h"
#include "ui/absence_entry/absence_editing_rules.h"
#include "ui/absence_entry/tab_page_actions.h"
#include "ui/kit/date_field.h"
#include "ui/kit/navigator_rules.h"
#include "ui/kit/record_navigator.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::D;

// The employee of the engine's small world (Monday-to-Friday pattern, 7.5 hours
// a day at 10 an hour) on the absence entry screen.
class AbsenceEntryEditingTest : public test::EngineTest {
public: // the cases' actions drive the screen through the fixture
    // Returns early when the base fixture skipped or failed, so no employee is added to a world
    // that was never built. The 4 Jan 2010 service and status dates are the date quoted by the
    // "before the employee started" refusal.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::EmployeeFacts facts;
        facts.Surname = QStringLiteral("O'Brien");
        facts.Forenames = QStringLiteral("Pat");
        facts.ServiceDate = D(2010, 1, 4);
        facts.StatusDate = D(2010, 1, 4);
        facts.WorkingPattern = QStringLiteral("Office");
        facts.PublicHolidayPlan = QStringLiteral("England");
        facts.CurrencySymbol = QStringLiteral("£");
        // The missing-pattern case calls addEmployee again under the same kEmployee with other
        // facts, then calls forgetCachedEmployee so that the module reads them.
        host_->addEmployee(kEmployee, OADate(), OADate(), facts);
    }
    void TearDown() override
    {
        // The window is built on *module_, so it is destroyed before the base fixture tears down.
        window.reset();
        EngineTest::TearDown();
    }

    // Saves a "Company Sick Pay" plan of type Sick with a single band row and assigns it from 1
    // Jan 2020, so every 2020 absence in these cases falls under it. configure adjusts the
    // template before it is saved. full is the full-pay figure: with the default of 20, the first
    // case reads txtFull_Pay_Entitlement back as "20".
    std::shared_ptr<clsPlanTemplate> sickPlan(const std::function<void(clsPlanTemplate&)>& configure = {},
                                              double full = 20)
    {
        auto plan = savePlan(QStringLiteral("Company Sick Pay"), QStringLiteral("Sick"), {{0, 0, full, 10, 0}}, configure);
        assign(plan, D(2020, 1, 1));
        return plan;
    }

    // Each call replaces the previous window, destroying it, so a case starts from a freshly shown
    // screen for kEmployee.
    AbsenceEntryWindow& open()
    {
        window = std::make_unique<AbsenceEntryWindow>(*module_);
        // Without this, Qt would delete the window on close while the unique_ptr still owns it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ShowMe(kEmployee);
        return *window;
    }
    // Uses EXPECT rather than ASSERT, so a widget that is not found is reported with its object
    // name and the helper returns null.
    template <class W>
    W* child(const QString& name) const
    {
        W* w = window->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QToolButton* bar(NavigatorButton which) const { return window->navigator()->button(which); }
    // Types into a date box as the user does, then leaves it.
    bool typeDate(const char* field, const QString& text)
    {
        // The box is cleared first so the typed keys replace the text rather than append to it.
        // The result of commitText is false when the box refuses the text, which the date-box case
        // checks.
        auto* box = child<DateField>(QString::fromLatin1(field));
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
        return box->commitText();
    }
    // The ASSERT_GE here ends only this helper, not the calling case.
    void chooseType(const QString& type)
    {
        auto* combo = child<QComboBox>(QStringLiteral("cboType"));
        const int index = combo->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is raised by hand.
        Q_EMIT combo->activated(index); // as the user's choice announces it
    }
    // A new sickness page with these dates, saved with the bar's save.
    void enterSickness(OADate start, OADate end)
    {
        // If a date is refused, the ASSERT returns from this helper before Save is clicked.
        bar(NavigatorButton::Add)->click();
        chooseType(QStringLiteral("Sick"));
        ASSERT_TRUE(typeDate("dtStartDate", formatShortDate(start)));
        ASSERT_TRUE(typeDate("dtEndDate", formatShortDate(end)));
        bar(NavigatorButton::Save)->click();
    }
    // Returns -1 when there is no record set, which keeps that apart from zero stored absences.
    long absenceCount()
    {
        RecordsetPtr rs = absences();
        return rs ? rs->RecordCount() : -1;
    }
    // The module keeps its last answer about an employee: asking about nobody
    // makes it read facts that a case changed.
    void forgetCachedEmployee() { module_->GetEmployeeData(D(1999, 1, 1), 0); }
    // Searches every prompt shown, not just the last, because other prompts can follow the one
    // that is looked for.
    bool asked(const test::ScriptedPromptService& prompts, const QString& text) const
    {
        for (const auto& shown : prompts.shown())
            if (shown.text == text)
                return true;
        return false;
    }
    // Reads the total boxes, such as txtFull_Pay_Days_In_Period, as the text the user sees.
    QString box(const char* name) const { return child<QLineEdit>(QString::fromLatin1(name))->text(); }

    // Owned here, replaced by each open() and reset in TearDown.
    std::unique_ptr<AbsenceEntryWindow> window;
};

// Worked example: Monday 2 to Friday 6 Mar 2020 is five pattern days of 7.5 hours at 10 an hour,
// so each day costs £75.00 and the period costs 375.00. All five days are at full pay, out of an
// entitlement of 20.
TEST_P(AbsenceEntryEditingTest, AFiveDaySicknessShowsTheEnginesBandsAndCosts)
{
    sickPlan();
    test::ScopedPromptScript prompts;
    open();
    bar(NavigatorButton::Add)->click();
    // A new page starts editing with the type option disabled, Next disabled and the plan
    // assignments tab closed.
    EXPECT_TRUE(window->isEditing());
    EXPECT_EQ(window->navigator()->caption(), QStringLiteral("New Page"));
    EXPECT_FALSE(child<QAbstractButton>(QStringLiteral("optAbsenceType(1)"))->isEnabled());
    EXPECT_FALSE(bar(NavigatorButton::Next)->isEnabled());
    auto* details = child<QTabWidget>(QStringLiteral("tabAbsenceRecordDetails"));
    // Only the details tab that is current may be enabled while the new page is unsaved.
    for (int i = 0; i < details->count(); ++i)
        EXPECT_EQ(details->isTabEnabled(i), i == details->currentIndex()) << i;
    EXPECT_FALSE(child<QTabWidget>(QStringLiteral("tabForm"))->isTabEnabled(AbsenceEntryWindow::PlanAssignmentsTab));

    chooseType(QStringLiteral("Sick"));
    ASSERT_TRUE(typeDate("dtStartDate", QStringLiteral("02/03/2020")));
    // The end date uses dots where the start date used slashes. Both separators are taken.
    ASSERT_TRUE(typeDate("dtEndDate", QStringLiteral("06.03.2020")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblAbsenceStartDay"))->text(), QStringLiteral("Monday"));
    // The plan in force follows what is typed.
    EXPECT_EQ(box("txtScheme"), QStringLiteral("Company Sick Pay"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("elaReducedPay1"))->text(), QStringLiteral("Reduced Pay 0%"));
    bar(NavigatorButton::Save)->click();

    EXPECT_FALSE(window->isEditing());
    // After the save the page leaves editing and exactly one record is stored.
    ASSERT_EQ(absenceCount(), 1);
    auto* days = child<QTreeWidget>(QStringLiteral("lvBreakdown"));
    ASSERT_EQ(days->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(days->topLevelItem(i)->text(DayPayRate), payRateText(0)) << i;
        EXPECT_EQ(days->topLevelItem(i)->text(DayCost), QStringLiteral("£75.00")) << i;
    }
    EXPECT_EQ(box("txtFull_Pay_Entitlement"), QStringLiteral("20"));
    EXPECT_EQ(box("txtFull_Pay_Days_In_Period"), QStringLiteral("5"));
    EXPECT_EQ(box("txtAbsence_Cost_In_Period"), QStringLiteral("375.00"));
    // The presenter's row is the record that was just stored.
    EXPECT_EQ(window->presenter().absences()->value(QStringLiteral("Ndx")).toLong(),
              absences()->value(QStringLiteral("Ndx")).toLong());
    // Recalculate is enabled only once the page is saved, as the recalculation case also checks.
    EXPECT_TRUE(child<QToolButton>(QStringLiteral("cmdRecalc(1)"))->isEnabled());
}

// The first absence runs from Monday 2 to Friday 6 Mar 2020. The second starts on the next Monday,
// 9 Mar, and its continuation label names the first absence's start date, 02 Mar 2020.
TEST_P(AbsenceEntryEditingTest, ASecondLinkedSicknessShowsWhereItContinuesFrom)
{
    sickPlan();
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 6));
    test::ScopedPromptScript prompts;
    open();
    enterSickness(D(2020, 3, 9), D(2020, 3, 10));
    ASSERT_EQ(absenceCount(), 2);
    auto* continuing = child<QLabel>(QStringLiteral("elaContLabel"));
    EXPECT_FALSE(continuing->isHidden());
    EXPECT_EQ(continuing->text(), QStringLiteral("Continuing from: 02 Mar 2020"));
    EXPECT_EQ(child<DateField>(QStringLiteral("dtStartDate"))->date(), D(2020, 3, 9));
}

// A refusal shows its text, writes nothing and leaves the page in editing with what was typed.
TEST_P(AbsenceEntryEditingTest, RefusedSavesWriteNothingAndKeepTheTypedPage)
{
    // With the plan year starting on 1 April and NewYear overlap behaviour, the absence from 30
    // Mar to 2 Apr crosses the year end and is refused.
    sickPlan([](clsPlanTemplate& p) {
        p.setFixed_Year_Overlap_Behaviour(NewYear);
        p.setFixed_Year_Start_Month(4);
        p.setFixed_Year_Start_Day(1);
    });
    // This stored absence from 1 to 3 Jun is what the overlap case runs into with its 3 Jun start.
    // It is also the one record that every refusal must leave alone.
    create(QStringLiteral("Sick"), D(2020, 6, 1), D(2020, 6, 3));
    struct Case {
        const char* what;
        OADate start, end;
        bool halfDays;
        QString text, title;
        // Set only for the case whose save is expected to leave host error number 1.
        bool raisesError1 = false;
    };
    const Case cases[] = {
        {"crossing the plan year end", D(2020, 3, 30), D(2020, 4, 2), false, kOverlapsYearEndMessage,
         kOverlapsYearEndTitle},
        {"overlapping another sickness", D(2020, 6, 3), D(2020, 6, 5), false,
         QStringLiteral("The absence dates entered overlap with an existing absence of the same type."),
         QStringLiteral("Validation Error")},
        {"one day with both half days", D(2020, 5, 5), D(2020, 5, 5), true, kSingleDayBothHalvesMessage,
         kAbsenceRecordTitle},
        {"before the employee started", D(2009, 5, 4), D(2009, 5, 5), false,
         QStringLiteral("Pat O'Brien was not an employee at the absence start date specified.\r\r"
                        "Please assign a date on or after 04 Jan 2010 for this employee."),
         QStringLiteral("Pat O'Brien - Invalid Start Date"), true},
    };
    // Only the 2009 case falls between these dates, and it is the only case that expects error
    // number 1.
    host_->failEmployee(kEmployee, D(1990, 1, 1), D(2010, 1, 3), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedPromptScript prompts;
        // Cleared for each case so the error scan at the end reads this case's save alone.
        host_->clearEvents();
        open();
        bar(NavigatorButton::Add)->click();
        chooseType(QStringLiteral("Sick"));
        ASSERT_TRUE(typeDate("dtStartDate", formatShortDate(c.start)));
        ASSERT_TRUE(typeDate("dtEndDate", formatShortDate(c.end)));
        if (c.halfDays) {
            // A one-day absence shows Worked AM/PM in their place; the boxes still hold both.
            child<QCheckBox>(QStringLiteral("chkAbsenceHalfDay(0)"))->setChecked(true);
            child<QCheckBox>(QStringLiteral("chkAbsenceHalfDay(1)"))->setChecked(true);
        }
        bar(NavigatorButton::Save)->click();

        // The refusal must be the last prompt shown. What the page keeps afterwards is checked
        // below: no new record, still editing, the typed dates, and Save still enabled.
        ASSERT_FALSE(prompts->shown().isEmpty());
        EXPECT_EQ(prompts->shown().last().text, c.text);
        EXPECT_EQ(prompts->shown().last().title, c.title);
        EXPECT_EQ(absenceCount(), 1);
        EXPECT_TRUE(window->isEditing());
        EXPECT_EQ(child<DateField>(QStringLiteral("dtStartDate"))->date(), c.start);
        EXPECT_EQ(child<DateField>(QStringLiteral("dtEndDate"))->date(), c.end);
        EXPECT_TRUE(bar(NavigatorButton::Save)->isEnabled());
        // Scans every host error, because number 1 need not be the last one raised.
        bool error1 = false;
        for (const auto& error : host_->errors())
            error1 = error1 || error->Number() == 1;
        EXPECT_EQ(error1, c.raisesError1);
    }
}

// Counted from 1 Jan 2020, an end of 19 Feb is 49 days after the start and an end of 20 Feb is 50.
// Only the second end raises the long-absence question.
TEST_P(AbsenceEntryEditingTest, FiftyDaysAskWithNoAsTheDefaultAnswerFortyNineDoNot)
{
    sickPlan({}, 200);
    struct Case {
        OADate end;
        bool asks;
        long savedAfter;
    };
    // Answered No: the 50-day absence is not saved.
    const Case cases[] = {{D(2020, 2, 19), false, 1}, {D(2020, 2, 20), true, 1}};
    for (const Case& c : cases) {
        test::ScopedPromptScript prompts;
        open();
        if (c.asks)
            prompts->queueAnswer(vbNo);
        enterSickness(D(2020, 1, 1), c.end);
        // The 49-day text is built as well, so the first case proves that this question was never
        // shown.
        const QString question = longAbsenceQuestion(c.asks ? 50 : 49);
        EXPECT_EQ(asked(*prompts, question), c.asks);
        if (c.asks) {
            // Unlike the other yes/no questions checked here, this one adds vbDefaultButton2,
            // which makes No the default.
            EXPECT_EQ(prompts->shown().last().buttons, vbYesNo + vbQuestion + vbDefaultButton2);
            EXPECT_EQ(prompts->shown().last().title, kLongAbsenceTitle);
            EXPECT_TRUE(window->isEditing());
        }
        // The cases share one store. The 49-day absence is saved, giving 1, and the 50-day one is
        // refused by the No answer, so the count stays at 1.
        EXPECT_EQ(absenceCount(), c.savedAfter);
    }
}

TEST_P(AbsenceEntryEditingTest, DeletingAnAbsenceReworksTheLaterOneAndANewPageIsLocked)
{
    // With two waiting days, the later absence loses its link once the earlier one is deleted. Its
    // own two days, 9 and 10 Mar, then count as no-pay days.
    sickPlan([](clsPlanTemplate& p) { p.setWaiting_Days(2); });
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 10));
    test::ScopedPromptScript prompts;
    open();
    bar(NavigatorButton::First)->click();
    ASSERT_EQ(window->presenter().absences()->value(QStringLiteral("Ndx")).toLong(), first);

    // A No answer to the delete question keeps both records.
    prompts->queueAnswer(vbNo);
    bar(NavigatorButton::Delete)->click();
    EXPECT_EQ(prompts->shown().last().text, kDeleteQuestion);
    EXPECT_EQ(prompts->shown().last().title, kDeleteTitle);
    EXPECT_EQ(absenceCount(), 2);

    prompts->queueAnswer(vbYes);
    bar(NavigatorButton::Delete)->click();
    EXPECT_EQ(absence(first)->RecordCount(), 0);
    EXPECT_EQ(absence(second)->value(QStringLiteral("Continuous_Period")).toLong(), 0);
    EXPECT_DOUBLE_EQ(absence(second)->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 2);
    // After the delete the navigator lands on the remaining absence, and its box shows the
    // reworked total of 2.
    EXPECT_EQ(window->presenter().absences()->value(QStringLiteral("Ndx")).toLong(), second);
    EXPECT_EQ(box("txtNo_Pay_Days_In_Period"), QStringLiteral("2"));

    // A page added and never saved cannot be deleted. Even with Yes queued, the locked-page
    // message is shown and the stored count stays at 1.
    window->AddPage();
    prompts->queueAnswer(vbYes);
    window->DeletePage();
    EXPECT_EQ(prompts->shown().last().text, kLockedPageMessage);
    EXPECT_EQ(prompts->shown().last().title, kLockedPageTitle);
    EXPECT_EQ(absenceCount(), 1);
}

TEST_P(AbsenceEntryEditingTest, TheAlertsFollowASaveThatCrossesTheirThresholds)
{
    // Five full-pay days, with alerts set at two occurrences and at two remaining full days.
    sickPlan(
        [](clsPlanTemplate& p) {
            p.setAlert_Occurrences(2);
            p.setAlert_Remaining_Full_Days(2);
        },
        5);
    test::ScopedPromptScript prompts;
    open();
    // Monday and Tuesday use 2 of the 5 days, leaving 3, which is above the threshold of 2. It is
    // also only the first occurrence, so neither warning may appear yet.
    enterSickness(D(2020, 3, 2), D(2020, 3, 3)); // 3 full days left, one absence
    for (const auto& error : host_->errors())
        EXPECT_TRUE(error->Number() != WarningFullPayDays && error->Number() != WarningOccurances) << error->Number();

    // A second Monday-to-Tuesday absence leaves 1 full day and makes 2 occurrences, so both
    // thresholds are reached by this save.
    enterSickness(D(2020, 6, 1), D(2020, 6, 2)); // 1 left, the second absence
    QList<qint32> raised;
    for (const auto& error : host_->errors())
        raised << error->Number();
    EXPECT_TRUE(raised.contains(WarningFullPayDays)) << raised.size();
    EXPECT_TRUE(raised.contains(WarningOccurances)) << raised.size();
    EXPECT_EQ(absenceCount(), 2);
}

TEST_P(AbsenceEntryEditingTest, CopyingStartsTheDayAfterTheEndWithNoEnd)
{
    sickPlan();
    // The stored absence from 25 to 31 Mar ends on a half day, so the copy can show that
    // Half_Day_End is not carried over.
    create(QStringLiteral("Sick"), D(2020, 3, 25), D(2020, 3, 31), [](Recordset& rs) {
        rs.setValue(QStringLiteral("Half_Day_End"), Value(1));
    });
    test::ScopedPromptScript prompts;
    open();
    bar(NavigatorButton::Copy)->click();

    EXPECT_TRUE(window->isEditing());
    EXPECT_EQ(window->navigator()->caption(), QStringLiteral("New Page"));
    // The copy begins the day after the source's 31 Mar end. It has no end date, no Ndx and an
    // insert state of "I", and it keeps the Sick reason.
    EXPECT_EQ(child<DateField>(QStringLiteral("dtStartDate"))->date(), D(2020, 4, 1));
    EXPECT_FALSE(child<DateField>(QStringLiteral("dtEndDate"))->hasDate());
    const RecordsetPtr rs = window->presenter().absences();
    EXPECT_TRUE(rs->value(QStringLiteral("Ndx")).isEmptyOrNull());
    EXPECT_EQ(rs->value(QStringLiteral("UpdState")).toString(), QStringLiteral("I"));
    EXPECT_EQ(rs->value(QStringLiteral("Half_Day_End")).toLong(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("Reason")).toString(), QStringLiteral("Sick"));

    ASSERT_TRUE(typeDate("dtEndDate", QStringLiteral("02/04/2020")));
    bar(NavigatorButton::Save)->click();
    EXPECT_EQ(absenceCount(), 2);
    EXPECT_FALSE(window->isEditing());

    // Cancel drops an unsaved copy.
    bar(NavigatorButton::Copy)->click();
    bar(NavigatorButton::Cancel)->click();
    EXPECT_FALSE(window->isEditing());
    EXPECT_FALSE(window->presenter().absences()->value(QStringLiteral("Ndx")).isEmptyOrNull());
    EXPECT_EQ(absenceCount(), 2);
}

TEST_P(AbsenceEntryEditingTest, DateBoxesNormaliseWhatIsTypedAndRefuseWhatIsNoDate)
{
    sickPlan();
    struct Case {
        const char* field;
        const char* typed;
        bool taken;
        const char* shown;   // the box afterwards
        const char* message; // "" none
    };
    // Taken entries are rewritten in the long display form. Refused ones stay in the box as typed,
    // and one information prompt names the field.
    const Case cases[] = {
        {"dtStartDate", "010320", true, "01 Mar 2020", ""},
        {"dtStartDate", "01.03.2020", true, "01 Mar 2020", ""},
        {"dtEndDate", "05032020", true, "05 Mar 2020", ""},
        {"dtStartDate", "t", true, "31 Dec 2020", ""},
        {"dtStartDate", "31/02/2020", false, "31/02/2020", "Please enter a valid start date."},
        {"dtEndDate", "soon", false, "soon", "Please enter a valid end date."},
        {"dtCertificate_Expiry", "1.2", false, "1.2", "Please enter a valid expiry date."},
    };
    test::ScopedPromptScript prompts;
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The prompt count is taken before typing so each case can show whether exactly one prompt
        // followed or none.
        const int before = prompts->shown().size();
        EXPECT_EQ(typeDate(c.field, QString::fromLatin1(c.typed)), c.taken);
        auto* field = child<DateField>(QString::fromLatin1(c.field));
        if (c.taken) {
            EXPECT_EQ(field->lineEdit()->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(prompts->shown().size(), before);
        } else {
            ASSERT_EQ(prompts->shown().size(), before + 1);
            EXPECT_EQ(prompts->shown().last().text, QString::fromLatin1(c.message));
            EXPECT_EQ(prompts->shown().last().buttons, vbInformation);
        }
        // Every case, refused or taken, leaves the page editing.
        EXPECT_TRUE(window->isEditing());
    }
    // The dates taken were written to the page's row.
    EXPECT_EQ(window->presenter().columnDate("Start_Date"), D(2020, 12, 31));
    EXPECT_EQ(window->presenter().columnDate("End_Date"), D(2020, 3, 5));
}

TEST_P(AbsenceEntryEditingTest, ChangingADateOfASavedAbsenceIsConfirmedAndNoKeepsIt)
{
    sickPlan();
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 6));
    test::ScopedPromptScript prompts;
    open();
    // No is queued before the date is typed, because the question about changing a saved date is
    // asked as the box is committed.
    prompts->queueAnswer(vbNo);
    typeDate("dtStartDate", QStringLiteral("03/03/2020"));
    EXPECT_EQ(prompts->shown().last().text, dateChangeQuestion(true));
    EXPECT_EQ(prompts->shown().last().title, kDateChangeTitle);
    // After No, both the box and the row are back at the stored 2 Mar.
    EXPECT_EQ(child<DateField>(QStringLiteral("dtStartDate"))->date(), D(2020, 3, 2));
    EXPECT_EQ(window->presenter().columnDate("Start_Date"), D(2020, 3, 2));

    prompts->queueAnswer(vbYes);
    typeDate("dtEndDate", QStringLiteral("05/03/2020"));
    // dateChangeQuestion(false) is the end-date form of the question checked above with true.
    EXPECT_EQ(prompts->shown().last().text, dateChangeQuestion(false));
    EXPECT_TRUE(window->isEditing());
    bar(NavigatorButton::Save)->click();
    EXPECT_EQ(absences()->value(QStringLiteral("End_Date")).toDate(), D(2020, 3, 5));
    // After the save the absence runs from Monday 2 to Thursday 5 Mar, so the breakdown has four
    // day rows.
    EXPECT_EQ(child<QTreeWidget>(QStringLiteral("lvBreakdown"))->topLevelItemCount(), 4);
}

TEST_P(AbsenceEntryEditingTest, RecalculateAsksAndTimeFieldsMenuStoresTheChoice)
{
    sickPlan();
    test::ScopedPromptScript prompts;
    open();
    auto* recalc = child<QToolButton>(QStringLiteral("cmdRecalc(1)"));
    EXPECT_FALSE(recalc->isEnabled()) << "a new page has nothing to recalculate";
    enterSickness(D(2020, 3, 2), D(2020, 3, 3));
    ASSERT_TRUE(recalc->isEnabled());
    // A hand-made change in the stored totals is put right by the recalculation.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET Full_Pay_Days_In_Period = 9")),
              QStringLiteral("Success"));
    prompts->queueAnswer(vbNo);
    recalc->click();
    EXPECT_EQ(prompts->shown().last().text, kRecalcQuestion);
    EXPECT_EQ(prompts->shown().last().title, kRecalcTitle);
    // After No the stored 9 is untouched. After Yes the recalculation writes back the 2 full-pay
    // days of Monday and Tuesday.
    EXPECT_DOUBLE_EQ(absences()->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 9);
    prompts->queueAnswer(vbYes);
    recalc->click();
    EXPECT_DOUBLE_EQ(absences()->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 2);

    auto* menu = window->findChild<QAction*>(QStringLiteral("mnuShowTimeFields"));
    ASSERT_TRUE(menu);
    // The starting state comes from the stored setting, so each check is made relative to it
    // rather than to a fixed state.
    const bool shownBefore = !child<QLineEdit>(QStringLiteral("txtStartTime"))->isHidden();
    menu->trigger();
    EXPECT_EQ(!child<QLineEdit>(QStringLiteral("txtStartTime"))->isHidden(), !shownBefore);
    // Each trigger flips the time boxes, writes the new state as "TRUE" or "FALSE", and changes
    // the menu caption to offer the opposite action.
    EXPECT_EQ(GetOSPSetting(QStringLiteral("TimeFieldsVisible")), shownBefore ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    EXPECT_EQ(menu->text(), shownBefore ? kShowTimeFieldsCaption : kHideTimeFieldsCaption);
    menu->trigger();
    EXPECT_EQ(GetOSPSetting(QStringLiteral("TimeFieldsVisible")), shownBefore ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// Each user change writes its columns and starts editing.
TEST_P(AbsenceEntryEditingTest, EveryChangeWritesItsColumnsAndStartsEditing)
{
    sickPlan();
    // Each lookup has a single entry, so choosing index 0 picks it and the row must get both its
    // code and its text.
    host_->setLookupList(QStringLiteral("LKP_REASON_FOR_ABSENCE"), {{QStringLiteral("FLU"), QStringLiteral("Influenza")}});
    host_->setLookupList(QStringLiteral("LKP_CERTIFICATION"), {{QStringLiteral("GP"), QStringLiteral("Doctor's note")}});
    struct Case {
        const char* what;
        std::function<void(AbsenceEntryEditingTest&)> act;
        std::vector<std::pair<const char*, Value>> columns;
    };
    auto click = [](const char* name) {
        return [name](AbsenceEntryEditingTest& t) { t.child<QAbstractButton>(QString::fromLatin1(name))->click(); };
    };
    auto choose = [](const char* combo, int index) {
        return [combo, index](AbsenceEntryEditingTest& t) {
            auto* box = t.child<QComboBox>(QString::fromLatin1(combo));
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
        };
    };
    // Return commits the typed time the way the user would.
    auto time = [](const char* name, const char* typed) {
        return [name, typed](AbsenceEntryEditingTest& t) {
            auto* box = t.child<QLineEdit>(QString::fromLatin1(name));
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(typed));
            QTest::keyClick(box, Qt::Key_Return);
        };
    };
    // The expected Start_Time is built with the same conversion the time column uses, so the
    // values compare in one form.
    const Value nineThirty = timeColumnValue(QStringLiteral("09:30"));
    const Case cases[] = {
        {"reason", choose("dcboAbsenceReasonFor", 0),
         {{"Reason_For_Absence_Code", Value("FLU")}, {"Reason_For_Absence", Value("Influenza")}}},
        {"certification", choose("dcboAbsenceCertification", 0),
         {{"Certification_Code", Value("GP")}, {"Certification", Value("Doctor's note")}}},
        {"half day start", click("chkAbsenceHalfDay(0)"), {{"Half_Day_Start", Value(1)}, {"Half_Day_End", Value(0)}}},
        {"override to full pay", click("chkFull_Pay"), {{"Full_Pay", Value(1)}, {"Unpaid", Value(0)}}},
        {"exclude", click("chkExclude_From_Entitlement"), {{"Exclude_From_Entitlement", Value(1)}}},
        // No pay takes full pay and the exclusion away.
        {"override to no pay", click("chkUnpaid"),
         {{"Unpaid", Value(1)}, {"Full_Pay", Value(0)}, {"Exclude_From_Entitlement", Value(0)}}},
        {"completed", click("chkCompletedAbsence"), {{"Completed_Absence", Value(0)}}},
        // Letters are no time keys: "9a:30" is read as 09:30.
        {"start time", time("txtStartTime", "9a:30"), {{"Start_Time", nineThirty}}},
        {"notes", [](AbsenceEntryEditingTest& t) {
             QTest::keyClicks(t.child<QPlainTextEdit>(QStringLiteral("txtAbsenceNotes")), QStringLiteral("flu"));
         },
         {{"Notes", Value("flu")}}},
    };
    test::ScopedPromptScript prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case keeps one case's edits out of the next.
        open();
        // Shown by hand so the time box can be typed into whatever the stored TimeFieldsVisible
        // setting says.
        window->findChild<QWidget*>(QStringLiteral("txtStartTime"))->setVisible(true);
        ASSERT_FALSE(window->isEditing());
        c.act(*this);
        EXPECT_TRUE(window->isEditing());
        // Compared as strings, so the Value kinds do not have to match.
        for (const auto& [column, expected] : c.columns)
            EXPECT_EQ(window->presenter().absences()->value(QString::fromLatin1(column)).toString(), expected.toString())
                << column;
    }
    // No pay on a new page leaves no exclusion to choose.
    open();
    child<QCheckBox>(QStringLiteral("chkUnpaid"))->click();
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkExclude_From_Entitlement"))->isEnabled());
}

TEST_P(AbsenceEntryEditingTest, WorkedAmAndPmStandInForTheHalfDaysOfOneDay)
{
    sickPlan();
    test::ScopedPromptScript prompts;
    open();
    // A one-day absence on Wednesday 4 Mar 2020 brings up the worked AM/PM options in place of the
    // half-day boxes.
    ASSERT_TRUE(typeDate("dtStartDate", QStringLiteral("04/03/2020")));
    ASSERT_TRUE(typeDate("dtEndDate", QStringLiteral("04/03/2020")));
    auto* workedPm = child<QRadioButton>(QStringLiteral("optAM"));
    auto* workedAm = child<QRadioButton>(QStringLiteral("optPM"));
    ASSERT_FALSE(workedPm->isHidden());
    auto halfDays = [this] {
        return std::pair{window->presenter().absences()->value(QStringLiteral("Half_Day_Start")).toLong(),
                         window->presenter().absences()->value(QStringLiteral("Half_Day_End")).toLong()};
    };
    // optAM, held in workedPm, sets Half_Day_Start to 1. optPM, held in workedAm, sets
    // Half_Day_End to 1 and clears the other, and the two are never checked together.
    workedPm->click();
    EXPECT_EQ(halfDays(), (std::pair<qint32, qint32>{1, 0}));
    workedAm->click();
    EXPECT_EQ(halfDays(), (std::pair<qint32, qint32>{0, 1}));
    EXPECT_FALSE(workedPm->isChecked() && workedAm->isChecked());
    // A second click on the checked option clears both half days and unchecks it, which a plain
    // radio group would not do.
    workedAm->click();
    EXPECT_EQ(halfDays(), (std::pair<qint32, qint32>{0, 0}));
    EXPECT_FALSE(workedPm->isChecked() || workedAm->isChecked());

    // Saved with the afternoon off: half a day at full pay.
    workedAm->click();
    chooseType(QStringLiteral("Sick"));
    bar(NavigatorButton::Save)->click();
    ASSERT_EQ(absenceCount(), 1);
    EXPECT_EQ(absences()->value(QStringLiteral("Half_Day_End")).toLong(), 1);
    // Half a day on a fully paid day gives 0.5 full-pay days.
    EXPECT_DOUBLE_EQ(absences()->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 0.5);
}

TEST_P(AbsenceEntryEditingTest, ALegacyRecordCanBeMadeNormalButNotBack)
{
    sickPlan();
    const qint32 ndx = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // The stored absence is marked as legacy directly in the table, so the window opens on a
    // legacy record.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET Legacy_Record = 1 WHERE Ndx = ?"), {Value(int(ndx))}),
              QStringLiteral("Success"));
    test::ScopedPromptScript prompts;
    open();
    auto* legacy = child<QCheckBox>(QStringLiteral("chkLegacyRecord"));
    ASSERT_FALSE(legacy->isHidden());
    ASSERT_TRUE(legacy->isChecked());
    legacy->click();
    EXPECT_TRUE(window->isEditing());
    EXPECT_EQ(window->presenter().absences()->value(QStringLiteral("Legacy_Record")).toLong(), 0);
    // Once cleared, the legacy box is disabled, so the record cannot be marked legacy again; the
    // save then stores 0.
    EXPECT_FALSE(legacy->isEnabled());
    bar(NavigatorButton::Save)->click();
    EXPECT_EQ(absence(ndx)->value(QStringLiteral("Legacy_Record")).toLong(), 0);
}

// The questions about what the host does not know: No ends the save, Yes goes on.
TEST_P(AbsenceEntryEditingTest, MissingPatternOrHolidayPlanIsAskedAboutAndZeroDaysReported)
{
    sickPlan();
    struct Case {
        const char* what;
        QString pattern, holidayPlan;
        QString question, title;
    };
    // Each case blanks one of the two facts: the working pattern or the public holiday plan.
    const Case cases[] = {
        {"no working pattern", QString(), QStringLiteral("England"), kNoPatternQuestion, kNoPatternTitle},
        {"no public holiday plan", QStringLiteral("Office"), QString(), kNoHolidayPlanQuestion, kNoHolidayPlanTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EmployeeFacts facts;
        facts.Surname = QStringLiteral("O'Brien");
        facts.Forenames = QStringLiteral("Pat");
        facts.StatusDate = D(2010, 1, 4);
        facts.WorkingPattern = c.pattern;
        facts.PublicHolidayPlan = c.holidayPlan;
        // The cached answer is dropped after the facts are replaced, so open() reads the new ones.
        host_->addEmployee(kEmployee, OADate(), OADate(), facts);
        forgetCachedEmployee();
        test::ScopedPromptScript prompts;
        open();
        prompts->queueAnswer(vbNo);
        enterSickness(D(2020, 3, 2), D(2020, 3, 3));
        EXPECT_TRUE(asked(*prompts, c.question));
        EXPECT_EQ(prompts->shown().last().title, c.title);
        // These questions carry no default-button flag, unlike the long-absence question.
        EXPECT_EQ(prompts->shown().last().buttons, vbYesNo + vbQuestion);
        // The No answer ends the save, and the earlier case stored nothing either, so the count
        // stays at zero.
        EXPECT_EQ(absenceCount(), 0);
        EXPECT_TRUE(window->isEditing());
    }
    // A weekend is saved, with the notice that it covered no working day.
    test::EmployeeFacts facts;
    facts.StatusDate = D(2010, 1, 4);
    facts.WorkingPattern = QStringLiteral("Office");
    facts.PublicHolidayPlan = QStringLiteral("England");
    host_->addEmployee(kEmployee, OADate(), OADate(), facts);
    forgetCachedEmployee();
    test::ScopedPromptScript prompts;
    open();
    // Saturday 7 and Sunday 8 Mar are outside the Monday-to-Friday pattern, so the absence is
    // saved with zero working days and the zero-days notice.
    enterSickness(D(2020, 3, 7), D(2020, 3, 8));
    EXPECT_EQ(absenceCount(), 1);
    EXPECT_TRUE(asked(*prompts, kZeroDaysMessage));
}

// The plan tab edits its own record set: the bar's page operations go there.
TEST_P(AbsenceEntryEditingTest, PageOperationsGoToThePlanTabsActionsWhileItIsShown)
{
    // Records the name of each page operation forwarded to it, so the order of the calls can be
    // compared.
    struct Counting : TabPageActions {
        QStringList calls;
        void addPage() override { calls << QStringLiteral("add"); }
        void copyPage() override { calls << QStringLiteral("copy"); }
        void deletePage() override { calls << QStringLiteral("delete"); }
        void closePage() override { calls << QStringLiteral("close"); }
        void openPage() override { calls << QStringLiteral("open"); }
        void savePage() override { calls << QStringLiteral("save"); }
        void cancelPage() override { calls << QStringLiteral("cancel"); }
    } plan;
    test::ScopedPromptScript prompts;
    open();
    // The plan tab must be the one shown for the window to route the page operations to the plan
    // actions.
    window->showTab(AbsenceEntryWindow::PlanAssignmentsTab);
    window->AddPage();
    window->ClosePage(); // without actions first: nothing happens
    window->setPlanPageActions(&plan);
    window->AddPage();
    window->CopyPage();
    window->DeletePage();
    window->ClosePage();
    window->OpenPage();
    window->savePage();
    window->cancelPage();
    // Each of the seven operations reaches the plan actions once, in the order called. No prompt
    // appears and no absence is written.
    EXPECT_EQ(plan.calls, (QStringList{QStringLiteral("add"), QStringLiteral("copy"), QStringLiteral("delete"),
                                       QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("save"),
                                       QStringLiteral("cancel")}));
    EXPECT_TRUE(prompts->shown().isEmpty());
    EXPECT_EQ(absenceCount(), 0);
}

// Instantiates the parameterised cases above.
OSP_INSTANTIATE_DB_TESTS(AbsenceEntryEditingTest);

} // namespace
} // namespace osp::ui
