// The calendar and plan tabs inside the entry window: they load under the
// window's employee and filter, the calendar leads back to an absence, and the
// window's bar pages through the plans.
#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/absence_entry_tabs.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/plan_assignments_tab.h"
#include "ui/kit/record_navigator.h"
#include "ui/kit/year_calendar.h"

#include "engine/engine_fixture.h"

#include <QAbstractButton>

namespace osp::ui {
namespace {

using test::D;

// A sickness in March 2020 and a holiday in May 2020, each under its own plan;
// today is 31 December 2020.
class AbsenceEntryTabsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        assign(savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}}), D(2020, 1, 1));
        assign(savePlan(QStringLiteral("Annual leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}}), D(2020, 1, 1));
        sickness = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
        holiday = create(QStringLiteral("Holiday"), D(2020, 5, 11), D(2020, 5, 12));
        window = std::make_unique<AbsenceEntryWindow>(*module_);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        attachAbsenceEntryTabs(*window);
        window->ShowMe(kEmployee);
    }
    void TearDown() override
    {
        window.reset();
        EngineTest::TearDown();
    }

    AbsenceCalendarTab& calendarTab() { return *window->findChild<AbsenceCalendarTab*>(); }
    PlanAssignmentsTab& planTab() { return *window->findChild<PlanAssignmentsTab*>(); }
    QString style(const QDate& day) { return calendarTab().calendar()->dayStyle(day); }
    qint32 currentAbsence() { return window->presenter().absences()->value(QStringLiteral("Ndx")).toLong(); }
    void clickFilter(int index)
    {
        window->findChild<QAbstractButton*>(QStringLiteral("optAbsenceType(%1)").arg(index))->click();
    }

    std::unique_ptr<AbsenceEntryWindow> window;
    qint32 sickness = 0;
    qint32 holiday = 0;
};

TEST_P(AbsenceEntryTabsTest, TheCalendarShowsTheListedAbsencesAndLeadsBackToOne)
{
    window->showTab(AbsenceEntryWindow::AbsenceCalendarTab);
    EXPECT_FALSE(style(QDate(2020, 3, 3)).isEmpty()) << "a day of the sickness";
    EXPECT_FALSE(style(QDate(2020, 5, 11)).isEmpty()) << "a day of the holiday";
    EXPECT_TRUE(style(QDate(2020, 3, 10)).isEmpty()) << "a working day without absence";

    // A double-click on the sickness opens it on the records tab.
    Q_EMIT calendarTab().calendar()->dayDoubleClicked(QDate(2020, 3, 3));
    EXPECT_EQ(window->currentTab(), int(AbsenceEntryWindow::AbsenceRecordsTab));
    EXPECT_EQ(currentAbsence(), sickness);

    // Under the holiday filter the calendar shows the holiday only.
    clickFilter(2);
    window->showTab(AbsenceEntryWindow::AbsenceCalendarTab);
    EXPECT_TRUE(style(QDate(2020, 3, 3)).isEmpty());
    EXPECT_FALSE(style(QDate(2020, 5, 11)).isEmpty());
}

TEST_P(AbsenceEntryTabsTest, TheBarPagesThroughThePlansOfTheFilter)
{
    window->showTab(AbsenceEntryWindow::PlanAssignmentsTab);
    ASSERT_TRUE(planTab().plans());
    EXPECT_EQ(window->navigator()->recordset(), planTab().plans()) << "the bar moves the plans on this tab";
    EXPECT_EQ(planTab().plans()->RecordCount(), 2);

    // Back on the records tab the bar moves the absences again.
    window->showTab(AbsenceEntryWindow::AbsenceRecordsTab);
    EXPECT_EQ(window->navigator()->recordset(), window->presenter().absences());

    clickFilter(1);
    window->showTab(AbsenceEntryWindow::PlanAssignmentsTab);
    ASSERT_TRUE(planTab().plans());
    ASSERT_EQ(planTab().plans()->RecordCount(), 1);
    EXPECT_EQ(planTab().plans()->value(QStringLiteral("Plan_Type")).toString(), QStringLiteral("Sick"));
}

OSP_INSTANTIATE_DB_TESTS(AbsenceEntryTabsTest);

} // namespace
} // namespace osp::ui
