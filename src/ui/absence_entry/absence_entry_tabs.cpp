#include "ui/absence_entry/absence_entry_tabs.h"

#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_entry/plan_assignments_tab.h"
#include "ui/kit/record_navigator.h"
#include "ui/kit/year_calendar.h"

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

// The keys of the listed absences, in their order; unsaved rows have none.
std::vector<qint32> listedAbsenceIds(const RecordsetPtr& absences)
{
    std::vector<qint32> ids;
    if (!absences)
        return ids;
    const int ndx = absences->fieldIndex(QStringLiteral("Ndx"));
    for (int row = 0; ndx >= 0 && row < absences->visibleRowCount(); ++row)
        ids.push_back(absences->valueAt(row, ndx).toLong());
    return ids;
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

} // namespace

void attachAbsenceEntryTabs(AbsenceEntryWindow& window)
{
    auto* calendar = new AbsenceCalendarTab;
    auto* plans = new PlanAssignmentsTab;
    window.setCalendarTab(calendar);
    window.setPlanTab(plans);
    window.setCalendarYearSource([calendar] { return calendar->calendar()->year(); });
    calendar->setCostVisible(window.presenter().permissions().canViewCost);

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
        }
    });
    QObject::connect(&window, &AbsenceEntryWindow::tabRecordMoved, calendar, [&window, calendar, plans](int tab) {
        if (tab == AbsenceEntryWindow::AbsenceCalendarTab)
            setUpCalendarYear(window, *calendar);
        else if (tab == AbsenceEntryWindow::PlanAssignmentsTab)
            plans->showCurrentPlan();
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
}

} // namespace osp::ui
