// Overriding one day of an absence from the entry screen: from the records
// tab's day list and from the calendar's day details, through the daily
// breakdown editor, answered here in place of a person.
#include "support/status_text.h"
#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/absence_entry_tabs.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/day_override_flow.h"
#include "ui/daily_breakdown_editor/daily_breakdown_editor.h"
#include "ui/kit/time_field.h"
#include "ui/kit/year_calendar.h"

#include "engine/absence_processing.h"
#include "engine/engine_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace osp::ui {
namespace {

using test::D;

// What the editor showed when it opened.
struct Opened {
    // Filled by the editor answer set in answerWith before `act` runs, so each field holds what
    // the editor showed on its latest opening only; a test that opens it several times must check
    // these after each click.
    QString title, caption, hours, cost;
    // The two Enabled flags tell whether the override checkboxes could be used at all;
    // hoursOverrideTicked is read before `act` presses anything, so it reflects the saved state of
    // the day.
    bool hoursOverrideEnabled = false, costOverrideEnabled = false, hoursOverrideTicked = false;
};

// A sickness from Thursday 5 to Monday 9 March 2020 (a weekend inside) under
// a sick pay plan at 100%, 7:30 a day at £10 an hour; today is 31 December 2020.
class DayOverrideFlowTest : public test::EngineTest {
protected:
    // Returns early when the base fixture skipped the test or failed fatally; gtest then does not
    // run the test body.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The plan is assigned from 1 January 2020, so the whole March sickness falls under it.
        assign(savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}}), D(2020, 1, 1));
        // The absence id kept here is what day() and the override count query filter on.
        sickness = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 9));
        window = std::make_unique<AbsenceEntryWindow>(*module_);
        // With delete-on-close off, closing the window does not delete it, so the unique_ptr stays
        // its only owner and TearDown's reset cannot delete it a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        attachAbsenceEntryTabs(*window);
        window->ShowMe(kEmployee);
    }
    void TearDown() override
    {
        // The editor answer is static and its lambda captures this fixture, so it is cleared
        // before the fixture goes away.
        DayOverrideFlow::setEditorAnswer(nullptr);
        // The window is built on *module_, so it is destroyed before the base fixture tears the
        // engine down.
        window.reset();
        EngineTest::TearDown();
    }

    // The editor is answered by `act` after what it showed is noted.
    void answerWith(const std::function<void(DailyBreakdownEditor&)>& act)
    {
        // Stands in for the person at the editor: counts openings and copies the title, caption,
        // hours, cost and override states before `act` clicks anything, so `shown` is what the
        // user first saw.
        DayOverrideFlow::setEditorAnswer([this, act](DailyBreakdownEditor& editor) {
            ++opened;
            shown.title = editor.windowTitle();
            shown.caption = editor.AbsenceTypeCaption();
            shown.hours = editor.OverrideHours();
            shown.cost = editor.OverrideCost();
            shown.hoursOverrideEnabled = editor.findChild<QCheckBox*>(QStringLiteral("chkOverrideHours"))->isEnabled();
            shown.costOverrideEnabled = editor.findChild<QCheckBox*>(QStringLiteral("chkOverrideCost"))->isEnabled();
            shown.hoursOverrideTicked = editor.OverrideHoursChecked();
            act(editor);
        });
    }
    // Works for checkboxes too, since QCheckBox is a QAbstractButton; clicking one toggles it and
    // emits its signals as a user click would.
    static void press(DailyBreakdownEditor& editor, const char* name)
    {
        editor.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }
    // Returns the breakdown row of the sickness for one date, or a recordset at EOF when there is
    // none.
    RecordsetPtr day(OADate date)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND Start_Date = ?"),
                                 {Value(int(sickness)), Value(date)});
    }
    QTreeWidget* dayList() { return window->findChild<QTreeWidget*>(QStringLiteral("lvBreakdown")); }
    // The row is made current before itemClicked is emitted, as a mouse click would do both; the
    // ASSERT_TRUE ends only this helper, not the test.
    void clickDay(int row)
    {
        QTreeWidgetItem* item = dayList()->topLevelItem(row);
        ASSERT_TRUE(item);
        dayList()->setCurrentItem(item);
        Q_EMIT dayList()->itemClicked(item, 0);
    }
    AbsenceCalendarTab& calendarTab() { return *window->findChild<AbsenceCalendarTab*>(); }

    test::ScopedPromptScript prompts;
    std::unique_ptr<AbsenceEntryWindow> window;
    qint32 sickness = 0;
    int opened = 0;
    Opened shown;
};

// Five rows: one per day from Thursday 5 to Monday 9 March, weekend days included.
TEST_P(DayOverrideFlowTest, HoursSetOnTheDayListSurviveARecalculationAndShowAsOverridden)
{
    ASSERT_EQ(dayList()->topLevelItemCount(), 5);
    // Ticks the hours override, types 3:30 and saves; the cost is typed with its override left
    // unticked.
    answerWith([](DailyBreakdownEditor& editor) {
        press(editor, "chkOverrideHours");
        editor.findChild<TimeField*>(QStringLiteral("txtHours"))->setText(QStringLiteral("03:30"));
        // A cost typed without its override ticked is not written.
        editor.findChild<QLineEdit*>(QStringLiteral("txtCost"))->setText(QStringLiteral("99.99"));
        press(editor, "cmdSave");
    });
    // Row 0 is Thursday 5 March, so row 1 is Friday 6.
    clickDay(1); // Friday 6 March
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shown.title, QStringLiteral("Details for 06 March 2020"));
    EXPECT_EQ(shown.caption, QStringLiteral("Sick at full pay"));
    // Before the change the day shows the plan's 7:30, and 7.5 hours at £10 gives the 75.00 cost.
    EXPECT_EQ(shown.hours, QStringLiteral("07:30"));
    EXPECT_EQ(shown.cost, QStringLiteral("75.00"));
    EXPECT_FALSE(shown.hoursOverrideTicked);

    // Run twice, after the save and after a full recalculation, so the override is shown to
    // outlast a rebuild of the days.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        RecordsetPtr friday = day(D(2020, 3, 6));
        ASSERT_TRUE(friday && !friday->EOF_());
        EXPECT_DOUBLE_EQ(friday->value(QStringLiteral("Hours")).toDouble(), 3.5);
        EXPECT_TRUE(friday->value(QStringLiteral("Hours_Overriden")).flag());
        EXPECT_FALSE(friday->value(QStringLiteral("Cost_Overriden")).flag());
        // The cost is worked from the overridden hours even though it has no override itself: 3.5
        // × £10 = 35.
        EXPECT_DOUBLE_EQ(friday->value(QStringLiteral("Cost")).toDouble(), 35.0) << "3:30 at £10";
        EXPECT_DOUBLE_EQ(day(D(2020, 3, 5))->value(QStringLiteral("Hours")).toDouble(), 7.5) << "the other days keep theirs";
        QTreeWidgetItem* row = dayList()->topLevelItem(1);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(DayHours), QStringLiteral("03:30"));
        // Overridden hours are marked in the day list by red text and an "Override set" tooltip.
        EXPECT_EQ(row->foreground(DayHours).color(), QColor(Qt::red));
        EXPECT_EQ(row->toolTip(DayHours), QStringLiteral("Override set"));
    };
    check("after the save");
    EXPECT_EQ(dayList()->indexOfTopLevelItem(dayList()->currentItem()), 1) << "the same row is selected again";

    // An empty status text means the recalculation reported nothing; Refresh reloads the window
    // from the database before the second check.
    ASSERT_EQ(test::statusText(RecalculateEmployee(session(), kEmployee)), QString());
    window->Refresh();
    check("after a recalculation");
}

TEST_P(DayOverrideFlowTest, TheCalendarOpensTheEditorOnTheDetailsDayAndCancelWritesNothing)
{
    // Monday 9 is a working day; Saturday 7 is not, so the editor opens there with 00:00 and both
    // overrides disabled.
    window->showTab(AbsenceEntryWindow::AbsenceCalendarTab);
    struct Case {
        QDate date;
        const char* caption;
        const char* hours;
        bool overridesEnabled;
    } cases[] = {
        {QDate(2020, 3, 9), "Sick at full pay", "07:30", true},
        {QDate(2020, 3, 7), "Sick (non-working)", "00:00", false},
    };
    // Every case cancels; `before` lets each case prove its own click opened the editor exactly
    // once.
    answerWith([](DailyBreakdownEditor& editor) { press(editor, "cmdCancel"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The day shown in the details is the one cmdEditDailyBrk hands to the editor.
        calendarTab().showDayDetails(c.date);
        const int before = opened;
        window->findChild<QPushButton*>(QStringLiteral("cmdEditDailyBrk"))->click();
        ASSERT_EQ(opened, before + 1);
        EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(shown.hours, QString::fromLatin1(c.hours));
        EXPECT_EQ(shown.hoursOverrideEnabled, c.overridesEnabled);
        EXPECT_EQ(shown.costOverrideEnabled, c.overridesEnabled);
    }
    // After both cancels, no override flag of any kind may be set on any day of the sickness.
    RecordsetPtr overridden = server().FetchSQL(
        QStringLiteral("SELECT COUNT(*) FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND (Hours_Overriden <> 0 OR "
                       "Cost_Overriden <> 0 OR WorkingDay_Overriden <> 0 OR WaitingDay_Overriden <> 0 OR "
                       "ExcludedDay_Overriden <> 0)"),
        {Value(int(sickness))});
    EXPECT_EQ(overridden->value(0).toLong(), 0);
}

TEST_P(DayOverrideFlowTest, AWorkingDaySetOnTheCalendarIsSavedAndTheDayShownAgain)
{
    window->showTab(AbsenceEntryWindow::AbsenceCalendarTab);
    const QDate saturday(2020, 3, 7);
    calendarTab().showDayDetails(saturday);
    answerWith([](DailyBreakdownEditor& editor) {
        // Ticks the working-day override, then the working-day box, then saves, so the Saturday
        // row should carry both the flag and the value.
        press(editor, "chkOverrideWorkingDay");
        press(editor, "chkWorkingDay");
        press(editor, "cmdSave");
    });
    window->findChild<QPushButton*>(QStringLiteral("cmdEditDailyBrk"))->click();
    ASSERT_EQ(opened, 1);
    RecordsetPtr row = day(D(2020, 3, 7));
    EXPECT_EQ(row->value(QStringLiteral("Working_Day")).toLong(), 1);
    EXPECT_TRUE(row->value(QStringLiteral("WorkingDay_Overriden")).flag());
    EXPECT_EQ(row->value(QStringLiteral("OSP_Pay_Type")).toLong(), 0) << "now a working day at full pay";
    // After the save the calendar keeps Saturday selected and its details group stays shown for
    // that day.
    EXPECT_EQ(calendarTab().calendar()->selectedDate(), saturday);
    auto* details = window->findChild<QGroupBox*>(QStringLiteral("elaDetails"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), QStringLiteral("Details for 07 March 2020"));
    EXPECT_FALSE(details->isHidden());
}

} // namespace

// Instantiates this fixture's parameterised tests; without it no TEST_P case here would run.
OSP_INSTANTIATE_DB_TESTS(DayOverrideFlowTest);

} // namespace osp::ui
