/*
 * Builds the report grids of the employee work days screen and passes each one to the module's
 * read-only grid view. The override days report is built in memory from the days held on screen,
 * so it includes toggles and repeats not yet saved. The working days report reuses the loaded
 * work-day recordset under a temporary filter. The sessions report is a fresh query on the
 * employee's stored override sessions and their breaks. A report is raised only when it was asked
 * for and has rows.
 */
#include "ui/person_working_pattern/person_work_days_presenter.h"
#include "facade/module_state.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"

namespace osp::ui {

void PersonWorkDaysPresenter::runReports(bool overrideDays, bool workingDays, bool customSessions)
{
    // Without a loaded employee there is nothing to report. employeeIndex_ is also used to index
    // people_ below, so a negative index has to stop here.
    if (masterId_ <= 0 || employeeIndex_ < 0)
        return;
    const PersonEntry& person = people_[std::size_t(employeeIndex_)];
    // Reads current_ rather than loaded_, so the grid shows pending changes along with what is
    // stored.
    if (overrideDays && !current_.isEmpty()) {
        auto rows = std::make_shared<Recordset>();
        rows->appendField(QStringLiteral("Ndx"), ValueType::Long);
        rows->appendField(QStringLiteral("Master_Id"), ValueType::Long);
        rows->appendField(QStringLiteral("WhichDate"), ValueType::Date);
        rows->appendField(QStringLiteral("Type"), ValueType::Integer);
        rows->appendField(QStringLiteral("AM_PM_Split"), ValueType::String);
        rows->appendField(QStringLiteral("TypeText"), ValueType::String);
        rows->appendField(QStringLiteral("Name"), ValueType::String);
        rows->appendField(QStringLiteral("Location"), ValueType::String);
        for (auto it = current_.cbegin(); it != current_.cend(); ++it) {
            rows->AddNew();
            // An Ndx of 0 marks a day not stored yet, and it shows as Null rather than 0.
            rows->setValue(QStringLiteral("Ndx"), it.value().ndx > 0 ? Value(int(it.value().ndx)) : Value::null());
            rows->setValue(QStringLiteral("Master_Id"), Value(int(masterId_)));
            rows->setValue(QStringLiteral("WhichDate"), Value(OADate::fromQDate(it.key())));
            rows->setValue(QStringLiteral("Type"), Value::integer(it.value().type));
            rows->setValue(QStringLiteral("AM_PM_Split"), it.value().split);
            // Only Type 1 reads "Work Day"; Types 0 and 2 (sessions only) both read "Non Work
            // Day".
            rows->setValue(QStringLiteral("TypeText"),
                           Value(it.value().type == 1 ? QStringLiteral("Work Day") : QStringLiteral("Non Work Day")));
            rows->setValue(QStringLiteral("Name"), Value(person.name));
            rows->setValue(QStringLiteral("Location"), Value(person.location));
            rows->Update();
        }
        // The added rows are accepted before the set is made read-only, so the grid receives it
        // with no pending edits.
        rows->acceptChanges();
        rows->setReadOnly(true);
        // Sorts by Type ascending, so no-work days (0) come first, then work days (1), then
        // sessions-only days (2), each group newest date first.
        rows->setSort(QStringLiteral("Type,WhichDate DESC"));
        rows->MoveFirst();
        module_.ShowReadOnlyGrid(rows, QStringLiteral("Override days for ") + person.shown);
    }
    if (workingDays && workDays_ && workDays_->RecordCount() > 0) {
        // workDays_ belongs to the presenter, so the Type=1 filter is removed again once the grid
        // has been raised and later reads see every row.
        workDays_->setFilter(QStringLiteral("Type=1"));
        workDays_->setSort(QStringLiteral("Plan_Name,WhichDate DESC"));
        workDays_->MoveFirst();
        module_.ShowReadOnlyGrid(workDays_, QStringLiteral("Working days for ") + person.shown);
        workDays_->setFilter(QString());
    }
    if (customSessions) {
        ClsServerExe* server = &module_.engineSession().server();
        // Breaks are joined with LEFT JOIN. A session without breaks still gives one row with Null
        // break columns, and a session with three breaks gives three rows. The employee id is
        // passed as a bound value.
        RecordsetPtr rows = server ? server->FetchSQL(
            QStringLiteral("SELECT s.Session_Date, s.Session_Start_Time, s.Session_End_Time, t.Break_Type, "
                           "b.Break_Start_Time, b.Break_End_Time, b.Reduce_Hours, s.Override_Hours_Checked, "
                           "s.Override_Hours, s.Override_BreakHours_Checked, s.Override_AM_BreakHours, "
                           "s.Override_PM_BreakHours FROM REF_SHIFT_SESSIONS s "
                           "LEFT JOIN REF_SHIFT_SESSION_BREAKS b ON b.Session_Id = s.Ndx "
                           "LEFT JOIN REF_SHIFT_BREAK_TYPES t ON t.Ndx = b.Break_Type_Id "
                           "WHERE s.Master_Id = ? AND s.Session_Type = 'Override' "
                           "ORDER BY s.Session_Date DESC, s.Session_Start_Time, b.Break_Start_Time"),
            {Value(int(masterId_))})
                                      : nullptr;
        if (rows && rows->RecordCount() > 0)
            module_.ShowReadOnlyGrid(rows, QStringLiteral("Override Sessions for '") + person.shown
                                               + QStringLiteral("'"));
    }
}

} // namespace osp::ui
