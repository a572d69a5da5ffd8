#include "ui/absence_entry/absence_entry_tabs.h"

#include "facade/module_state.h"

#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/day_override_flow.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "ui/absence_entry/plan_assignments_tab.h"
#include "ui/absence_entry/plan_page_actions.h"
#include "ui/kit/record_navigator.h"
#include "ui/kit/year_calendar.h"

#include <QCursor>
#include <QTreeWidget>

namespace osp::ui {
namespace {

// The plan tab's type list: "All", or the quoted types; a filter that lists
// nothing names no type a plan can have.
QString planTypesText(const TypeFilter& filter)
{
    const std::optional<QStringList> types = filteredTypes(filter);
    if (!types)
        return QStringLiteral("All");
    if (types->isEmpty())
        return QStringLiteral("''");
    return QLatin1Char('\'') + types->join(QStringLiteral("','")) + QLatin1Char('\'');
}

// The current absence's start and plan, for the calendar's months.
void setUpCalendarYear(AbsenceEntryWindow& window, AbsenceCalendarTab& calendar)
{
    const RecordsetPtr absences = window.presenter().absences();
    if (!absences || absences->BOF() || absences->EOF_())
        return;
    const Value start = absences->value(QStringLiteral("Start_Date"));
    calendar.setupCalendarYear(start.isEmptyOrNull() ? OADate() : start.toDate(),
                               absences->value(QStringLiteral("Plan_Name")).toString());
}

bool moveToAbsence(AbsenceEntryWindow& window, long absenceId)
{
    const RecordsetPtr absences = window.presenter().absences();
    if (!absences)
        return false;
    const Recordset::Bookmark row = absences->findKey(QStringLiteral("Ndx"), absenceId);
    if (row < 0 || !absences->setBookmark(row))
        return false;
    window.presenter().rememberPage();
    return true;
}

// The bar's page operations on the plan tab: (open, add, copy, close, delete).
// Re-opening is offered for a closed assignment when none of its type is open.
void offerPlanPageOperations(AbsenceEntryWindow& window, PlanAssignmentsTab& plans)
{
    const PlanPageView& page = plans.presenter().page();
    window.navigator()->setPageOperations(!page.endDateEmpty && page.onlyOpenPlanMissing, true, false,
                                          page.endDateEmpty && !page.isNew, true);
}

// A click on a dated row of the records tab's day list overrides that day of
// the current absence; the same row is selected again after the save.
void attachDayListEditing(AbsenceEntryWindow& window, DayOverrideFlow& flow)
{
    auto* days = window.findChild<QTreeWidget*>(QStringLiteral("lvBreakdown"));
    if (!days)
        return;
    QObject::connect(days, &QTreeWidget::itemClicked, &flow, [&window, &flow, days](QTreeWidgetItem* item, int) {
        const RecordsetPtr absences = window.presenter().absences();
        // Not while the absence itself is being edited: the reload would lose the edit.
        if (!item || !absences || absences->BOF() || absences->EOF_() || ProcessingInProgress()
            || !window.navigator()->switches().allowMoveOffPage)
            return;
        OADate day;
        if (!parseDateText(item->data(0, Qt::UserRole + 1).toString(), &day) || day.isZero())
            return;
        const int row = days->indexOfTopLevelItem(item);
        if (!flow.editDay(window.lMasterId(), absences->value(QStringLiteral("Ndx")).toLong(), day, QCursor::pos()))
            return;
        window.reloadCurrentTab();
        if (QTreeWidgetItem* again = days->topLevelItem(row)) {
            days->setCurrentItem(again);
            days->scrollToItem(again);
        }
    });
}

} // namespace

void attachAbsenceEntryTabs(AbsenceEntryWindow& window)
{
    auto* calendar = new AbsenceCalendarTab;
    auto* plans = new PlanAssignmentsTab(window.presenter().module());
    // The pages read and save in the window's own session, not the last one logged on.
    calendar->presenter().setModule(&window.presenter().module());
    window.setCalendarTab(calendar);
    window.setPlanTab(plans);
    window.setCalendarYearSource([calendar] { return calendar->calendar()->year(); });
    calendar->setCostVisible(window.presenter().permissions().canViewCost);
    auto* actions = new PlanPageActions(window, *plans);
    window.setPlanPageActions(actions);
    auto* dayFlow = new DayOverrideFlow(&window, window.presenter().permissions().canViewCost,
                                       window.presenter().module().engineSession());
    attachDayListEditing(window, *dayFlow);

    QObject::connect(&window, &AbsenceEntryWindow::tabShown, calendar, [&window, calendar, plans](int tab) {
        if (tab == AbsenceEntryWindow::AbsenceCalendarTab) {
            calendar->setMasterId(window.lMasterId());
            calendar->setAbsenceIds(listedAbsenceIds(window.presenter().absences()));
            setUpCalendarYear(window, *calendar);
            calendar->reload();
        } else if (tab == AbsenceEntryWindow::PlanAssignmentsTab) {
            plans->setMasterId(window.lMasterId());
            plans->setTypeFilter(planTypesText(window.presenter().typeFilter()));
            plans->reload();
            window.setTabRecordset(AbsenceEntryWindow::PlanAssignmentsTab, plans->plans(), QStringLiteral("Plan_Type"));
            offerPlanPageOperations(window, *plans);
        }
    });
    QObject::connect(&window, &AbsenceEntryWindow::tabRecordMoved, calendar, [&window, calendar, plans](int tab) {
        if (tab == AbsenceEntryWindow::AbsenceCalendarTab)
            setUpCalendarYear(window, *calendar);
        else if (tab == AbsenceEntryWindow::PlanAssignmentsTab) {
            plans->showCurrentPlan();
            offerPlanPageOperations(window, *plans);
        }
    });
    // A double-click opens the absence on the records tab.
    QObject::connect(calendar, &AbsenceCalendarTab::absenceActivated, &window, [&window](long absenceId) {
        if (moveToAbsence(window, absenceId))
            window.showTab(AbsenceEntryWindow::AbsenceRecordsTab);
    });
    // A click on a day of one absence makes it the current page, without reloading the calendar.
    QObject::connect(calendar, &AbsenceCalendarTab::absenceSelected, &window, [&window](long absenceId) {
        window.setDaySelectionInProgress(true);
        if (moveToAbsence(window, absenceId))
            window.navigator()->showPosition();
        window.setDaySelectionInProgress(false);
    });
    QObject::connect(calendar, &AbsenceCalendarTab::legendChanged, &window,
                     [&window](CalendarLegend) { window.presenter().forgetPage(); });
    QObject::connect(plans, &PlanAssignmentsTab::yearGridRequested, &window, [&window] { window.GridView(); });
    QObject::connect(plans, &PlanAssignmentsTab::recalculateRequested, actions, &PlanPageActions::recalculate);
    QObject::connect(plans, &PlanAssignmentsTab::editingStarted, &window, [&window] { window.DisableNavigation(); });
    // "Edit Day Settings": the details panel's day; the calendar is coloured anew
    // and the day shown again after the save.
    QObject::connect(calendar, &AbsenceCalendarTab::editDayRequested, dayFlow, [&window, calendar, dayFlow](const QDate& date) {
        const CalendarDayDetails details = calendar->presenter().dayDetails(date);
        if (!details.visible || details.multipleRecords || ProcessingInProgress())
            return;
        if (!dayFlow->editDay(window.lMasterId(), details.absenceId, OADate::fromQDate(date)))
            return;
        window.reloadCurrentTab();
        calendar->calendar()->setSelectedDate(date);
        calendar->showDayDetails(date);
    });
}

} // namespace osp::ui
