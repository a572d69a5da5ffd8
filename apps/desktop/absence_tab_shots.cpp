/*
 * Builds two separate top-level windows, each holding one tab of the absence entry screen for a
 * given employee. Both use the frame helper for the title and size, then put the tab in a vertical
 * layout and set the employee and filters on it. reload is called last, so the tab loads with
 * those settings. The caller owns the returned window; the tab and the layout are its children and
 * go with it.
 */
#include "absence_tab_shots.h"

#include "data/cls_server_exe.h"
#include "engine/accrual_date.h"
#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/plan_assignments_tab.h"

#include <QVBoxLayout>
#include <QWidget>

namespace osp::desktop {
namespace {

// The Qt::Window flag makes this a separate top-level window even when a parent is given.
std::unique_ptr<QWidget> frame(const QString& title, QWidget* parent)
{
    auto window = std::make_unique<QWidget>(parent, Qt::Window);
    window->setWindowTitle(title);
    window->resize(1240, 730);
    return window;
}

} // namespace

std::unique_ptr<QWidget> absenceCalendarFrame(qint32 masterId, QWidget* parent)
{
    auto window = frame(QStringLiteral("Absence Entry - Absence calendar"), parent);
    auto* tab = new ui::AbsenceCalendarTab(window.get());
    (new QVBoxLayout(window.get()))->addWidget(tab);
    // The employee's absences in start-date order; the one shown is the last
    // that started by today, as the screen opens.
    std::vector<qint32> ids;
    OADate start;
    QString planName;
    if (ClsServerExe* server = DataServer()) {
        RecordsetPtr rows = server->FetchSQL(
            QStringLiteral("SELECT Ndx, Start_Date, Plan_Name FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
            {Value(int(masterId))});
        const OADate today = hostToday();
        // Without a recordset, the window comes back with the tab not set up.
        if (!rows)
            return window;
        // Every id is kept, but the date and plan name follow a rule. Rows come in ascending start
        // order, so each row on or before today overwrites the choice. A future row is taken only
        // while nothing has been chosen yet (start day still 0). With starts 2024-02-05 and
        // 2024-05-13 and today 2024-06-28, 2024-05-13 is shown; when all starts are in the future,
        // the earliest one is.
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
            ids.push_back(rows->value(0).toLong());
            const OADate d = rows->value(1).toDate().dateOnly();
            if (d <= today || start.day() == 0) {
                start = d;
                planName = rows->value(2).toString();
            }
        }
    }
    tab->setMasterId(masterId);
    tab->setLegend(ui::CalendarLegend::PayType); // the bands of a sickness show best
    tab->setAbsenceIds(ids);
    tab->setupCalendarYear(start, planName);
    tab->reload();
    tab->showDayDetails(start.toQDate());
    return window;
}

std::unique_ptr<QWidget> planAssignmentsFrame(qint32 masterId, QWidget* parent)
{
    auto window = frame(QStringLiteral("Absence Entry - Plan assignments"), parent);
    auto* tab = new ui::PlanAssignmentsTab(window.get());
    (new QVBoxLayout(window.get()))->addWidget(tab);
    tab->setMasterId(masterId);
    tab->setTypeFilter(QStringLiteral("'Sick'"));
    tab->reload();
    return window;
}

} // namespace osp::desktop
