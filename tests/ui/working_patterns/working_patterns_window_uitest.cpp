/*
 * Tests for WorkingPatternsWindow that drive it the way a user would. The tests click named child
 * widgets and emit the year calendar's dayClicked signal. The hooks askName, runRepeatWizard and
 * runSessionSettings are replaced with lambdas, which fill in or record the dialogs instead of
 * showing them. SetUp pins the host's today to 3 January 2024 and seeds Office as working from 1
 * to 5 January. Office also gets day defaults of 09:00 to 17:30 with a lunch break, and one
 * session on 4 January with its own break. Each test then checks widget state and, after Save or
 * Cancel, the stored rows.
 */
#include "ui/working_patterns/working_patterns_window.h"

#include "facade/module_state.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/kit/date_field.h"
#include "ui/kit/day_view.h"
#include "ui/kit/year_calendar.h"
#include "ui/session_settings/session_settings_window.h"
#include "ui/working_patterns/pattern_day_styles.h"
#include "ui/working_patterns/pattern_rows.h"
#include "ui/working_patterns/repeat_pattern_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::date;
using test::day;
using test::ScopedPromptScript;

class WorkingPatternsWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module_);
        ::osp::test::attachTestSession(module_);
        // Pins the host's today to 3 January 2024.
        host_.setToday(date(2024, 1, 3));
        lunch_ = test::addBreakType(QStringLiteral("Lunch"));
        id_ = test::addPattern(QStringLiteral("Office"), 0, 0, -1);
        for (int d = 1; d <= 5; ++d)
            test::addPatternDay(QStringLiteral("Office"), day(2024, 1, d));
        const qint32 defaults = test::addDayDefaults(id_, QStringLiteral("09:00"), QStringLiteral("17:30"));
        test::addDefaultBreak(defaults, lunch_, QStringLiteral("12:30"), QStringLiteral("13:00"));
        // The session makes 4 January the one date styled DrkYellow. It is also the one date whose
        // day view shows its own session instead of the defaults.
        const qint32 session = test::addSession(id_, day(2024, 1, 4), QStringLiteral("08:00"), QStringLiteral("12:00"));
        test::addSessionBreak(session, lunch_, QStringLiteral("10:00"), QStringLiteral("10:15"));
    }
    void TearDown() override
    {
        setCurrentModule(nullptr);
        test::DbTest::TearDown();
    }
    // Looks a widget up by object name and records a failure naming it when none is found.
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Emits the calendar's dayClicked signal as a mouse click would, so the window's handler runs
    // without any input events.
    static void click(WorkingPatternsWindow& w, const QDate& d) { Q_EMIT w.calendar()->dayClicked(d); }

    OSPModule module_;
    test::TestHost host_{module_};
    qint32 lunch_ = 0;
    qint32 id_ = 0;
};

TEST_P(WorkingPatternsWindowTest, OptionsPaneTogglesDaysAndTheButtonsFollowPendingChanges)
{
    WorkingPatternsWindow w(nullptr, &module_);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Working Pattern Definition"));
    EXPECT_EQ(child<QComboBox>(w, "cboPlanName")->currentText(), QStringLiteral("Office"));
    // Office has day defaults, so the window opens on tab 0, the day view.
    EXPECT_EQ(w.tabs()->currentIndex(), 0) << "a pattern with day defaults opens on the day view";
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 4)), PatternStyle::DrkYellow);
    EXPECT_FALSE(child<QPushButton>(w, "cmdSave")->isEnabled());

    // Tab 1 is the options pane. A click there toggles the date, which is how 6 January becomes a
    // working day.
    w.tabs()->setCurrentIndex(1);
    click(w, QDate(2024, 1, 6));
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 6)), PatternStyle::Yellow);
    EXPECT_TRUE(child<QPushButton>(w, "cmdSave")->isEnabled());
    // While a change is pending, the pattern list and the day view tab are disabled and Save is
    // enabled.
    EXPECT_FALSE(child<QComboBox>(w, "cboPlanName")->isEnabled());
    EXPECT_FALSE(w.tabs()->isTabEnabled(0)) << "the day view waits for the save";
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 6)), QString());
    // Cancel removed the pending Saturday, so only the five seeded days are stored.
    EXPECT_TRUE(test::storedDays(QStringLiteral("Office")).size() == 5);

    click(w, QDate(2024, 1, 6));
    child<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")).size(), 6);
    EXPECT_FALSE(child<QPushButton>(w, "cmdSave")->isEnabled());
}

TEST_P(WorkingPatternsWindowTest, CopyThroughTheNameBoxAndCancelLeavesNothing)
{
    const QStringList before = test::patternTableCounts();
    WorkingPatternsWindow w(nullptr, &module_);
    QStringList asked;
    QStringList answers{QStringLiteral("office"), QStringLiteral("Office 2")};
    // Each call records the title and prompt it was shown and answers with the next queued name.
    // The refused "office" therefore leads to a second call with the duplicate-name prompt.
    w.askName = [&](const QString& title, const QString& prompt) -> std::optional<QString> {
        asked << title + QLatin1Char('|') + prompt;
        return answers.takeFirst();
    };
    child<QToolButton>(w, "cmdCopyPlan")->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringLiteral("New Working Pattern|Please enter a name for the new Working Pattern."));
    EXPECT_EQ(asked[1], QStringLiteral("New Plan|'office' is already in the list of plans. Please enter another name."));
    EXPECT_EQ(child<QComboBox>(w, "cboPlanName")->currentText(), QStringLiteral("Office 2"));
    // The unsaved copy already shows the copied session on 4 January.
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 4)), PatternStyle::DrkYellow);
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_EQ(test::patternTableCounts(), before);
    EXPECT_EQ(child<QComboBox>(w, "cboPlanName")->currentText(), QStringLiteral("Office"));
}

TEST_P(WorkingPatternsWindowTest, TheWizardRepeatsTheFirstWeekThreeTimes)
{
    WorkingPatternsWindow w(nullptr, &module_);
    // Fills the wizard as a user would. Step one takes the source range 1 to 7 January. Step two
    // proposes 8 January, the day after the source ends, and ends after 3 occurrences.
    w.runRepeatWizard = [](FrmRepeatPattern& wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Date Range"));
        wizard.findChild<DateField*>(QStringLiteral("dtFrom"))->setDate(date(2024, 1, 1));
        wizard.findChild<DateField*>(QStringLiteral("dtTo"))->setDate(date(2024, 1, 7));
        wizard.findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
        EXPECT_EQ(wizard.step(), 2);
        EXPECT_EQ(wizard.findChild<DateField*>(QStringLiteral("dtStart"))->date().toQDate(), QDate(2024, 1, 8));
        EXPECT_EQ(wizard.findChild<QPushButton*>(QStringLiteral("cmdBack"))->text(), QStringLiteral("< Back"));
        wizard.findChild<QRadioButton*>(QStringLiteral("optEndAfter"))->setChecked(true);
        wizard.findChild<QLineEdit*>(QStringLiteral("txtOccurrences"))->setText(QStringLiteral("3"));
        wizard.findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
    };
    child<QPushButton>(w, "cmdDuplicate")->click();
    // 25 January is the third copy of Thursday 4 January with its session. 26 January is the copy
    // of a plain Friday.
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 25)), PatternStyle::DrkYellow);
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 26)), PatternStyle::Yellow);
    EXPECT_EQ(w.calendar()->dayStyle(QDate(2024, 1, 29)), QString()) << "the repetition ends on 28 January";
    child<QPushButton>(w, "cmdSave")->click();
    // Five weekdays a week over four weeks (the source plus three copies) give 20 days. The
    // sessions are on 4, 11, 18 and 25 January.
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")).size(), 20);
    EXPECT_EQ(test::storedSessions(id_).size(), 4);
}

TEST_P(WorkingPatternsWindowTest, TheDayViewShowsTheDateAndOpensTheClickedSession)
{
    WorkingPatternsWindow w(nullptr, &module_);
    std::vector<SessionSettingsRequest> opened;
    // Records the request each session settings dialog was opened with, instead of running the
    // dialog.
    w.runSessionSettings = [&](SessionSettingsWindow& dialog) { opened.push_back(dialog.presenter().request()); };
    w.tabs()->setCurrentIndex(0);
    click(w, QDate(2024, 1, 4));
    DayView* view = w.dayView();
    ASSERT_TRUE(view->isEnabled());
    ASSERT_EQ(view->dayTasks()->Count(), 2);
    EXPECT_EQ(view->dayTasks()->Item(1)->Caption(), QStringLiteral("Work Session 1: 08:00 - 12:00"));
    EXPECT_EQ(view->totalWorkHours(), QStringLiteral("03:45"));
    // Finds the index of 480 minutes (08:00) in the view's row list. The cell clicked is one grid
    // row past that index, in column 1.
    const int row = int(std::find(view->rows().begin(), view->rows().end(), 8 * 60) - view->rows().begin());
    Q_EMIT view->grid()->cellClicked(row + 1, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].sessionTime, QStringLiteral("08:00"));
    // Clicking an existing session opens it with mode 1, its start time and the plan id.
    EXPECT_EQ(opened[0].mode, 1);
    EXPECT_EQ(opened[0].planId, id_);

    // 6 January is not a working day, so the day view is disabled and shows the caption explaining
    // why.
    click(w, QDate(2024, 1, 6));
    EXPECT_FALSE(view->isEnabled());
    EXPECT_EQ(view->disabledCaption(), QStringLiteral("A non-working day is selected."));

    click(w, QDate(2024, 1, 3));
    EXPECT_EQ(view->dayTasks()->Item(1)->Caption(), QStringLiteral("Default Session: 09:00 - 17:30"));
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbNo);
    // On a date that only has defaults, Add first asks whether to override the defaults. No opens
    // nothing. Yes opens a session settings dialog with mode 0.
    view->addButton()->click();
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Override Day Default?"));
    EXPECT_EQ(opened.size(), 1u) << "No opens nothing";
    prompts->queueAnswer(vbYes);
    view->addButton()->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, 0);
}

// TEST_P cases run only once instantiated. The macro supplies the parameters for each run.
OSP_INSTANTIATE_DB_TESTS(WorkingPatternsWindowTest);

} // namespace
} // namespace osp::ui
