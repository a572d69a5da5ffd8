/*
 * Writes the screen's held changes for one employee inside a single transaction. It first reads
 * the sessions to be copied, then applies the override day differences, then deletes the sessions
 * of cleared dates, and then saves the copies through the session classes. Each step runs only
 * while every earlier statement has succeeded, and commit comes last. On failure the held changes
 * stay in place for another attempt. The working calendar is invalidated in both outcomes, and a
 * successful save reloads the employee.
 */
#include "ui/person_working_pattern/person_work_days_presenter.h"
#include "facade/module_state.h"

#include "calendar/shift_sessions.h"
#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "ui/person_working_pattern/override_sessions.h"
#include "util/prompt_service.h"

#include <algorithm>

namespace osp::ui {
namespace {

// The server reports success as the text "Success"; any other text counts as a failure.
bool ok(const QString& result) { return result == QLatin1String("Success"); }

} // namespace

// Save: override days, session deletions and session copies in one transaction.
bool PersonWorkDaysPresenter::save()
{
    // With no employee loaded, Save returns false without a message and without touching the
    // calendar or info text.
    ClsServerExe* server = &SessionOf(&module_).server();
    if (!server || masterId_ <= 0)
        return false;
    // The calendar is hidden and the saving text shown while the work runs. The failure branch
    // restores both, and a success reloads them.
    info_ = kSaving;
    calendarVisible_ = false;
    bool written = false;
    {
        // If the transaction cannot be opened, written starts false and every step below is
        // skipped.
        TransactionGuard transaction(*server);
        written = transaction.isOpen();

        // The sessions to copy are read before anything is written.
        std::vector<std::pair<long, ShiftSessionsPtr>> copies;
        // A copy's source can itself be a copy target or a date whose sessions are deleted further
        // down in this same transaction. Reading the source after those deletions would find
        // nothing to copy.
        for (auto it = sessionCopies_.cbegin(); written && it != sessionCopies_.cend(); ++it) {
            // A source of -1 had no sessions. That target only loses its own sessions, which the
            // cleared set below handles.
            if (it.value() < 0)
                continue;
            const QDate source = OADate(double(it.value())).toQDate();
            // The sessions are read under the source date's pattern id. The copy takes the target
            // date's pattern id further down.
            ShiftSessionsPtr from = override_sessions::load(*server, masterId_, patternIdOf(source), OADate::fromQDate(source));
            // After a failed read the null pointer is still queued, but written is false, so the
            // copy loop stops before it uses that pointer.
            written = from != nullptr;
            copies.emplace_back(it.key(), from);
        }

        // Override days: only what differs from what was loaded.
        QSet<QDate> dates;
        // The union of loaded and held dates, sorted, so the statements run in date order.
        for (auto it = loaded_.cbegin(); it != loaded_.cend(); ++it)
            dates.insert(it.key());
        for (auto it = current_.cbegin(); it != current_.cend(); ++it)
            dates.insert(it.key());
        QList<QDate> ordered(dates.begin(), dates.end());
        std::sort(ordered.begin(), ordered.end());
        for (const QDate& date : ordered) {
            if (!written)
                break;
            const auto was = loaded_.constFind(date);
            const auto now = current_.constFind(date);
            const bool hadRow = was != loaded_.cend();
            const bool hasRow = now != current_.cend();
            // An unchanged day issues no statement. The comparison uses Type and split only, not
            // Ndx.
            if (hadRow && hasRow && *was == *now)
                continue;
            // When a date changes, the extra rows loaded for it in loadedDuplicates_ are deleted,
            // which leaves at most one row for that date.
            QList<qint32> gone = loadedDuplicates_.values(date);
            // A day removed from the screen also deletes the row it was loaded with.
            if (hadRow && !hasRow)
                gone << was->ndx;
            for (qint32 ndx : gone)
                written = written
                    && ok(server->ExecuteSQL(QStringLiteral("DELETE FROM REF_SHIFT_PERSON_DAYS WHERE Ndx = ?"),
                                             {Value(int(ndx))}));
            if (!written || !hasRow)
                continue;
            // A date that had a row keeps its Ndx and is updated in place. A new date is inserted
            // under this employee.
            if (hadRow)
                written = ok(server->ExecuteSQL(
                    QStringLiteral("UPDATE REF_SHIFT_PERSON_DAYS SET Type = ?, AM_PM_Split = ? WHERE Ndx = ?"),
                    {Value::integer(now->type), now->split, Value(int(was->ndx))}));
            else
                written = ok(server->ExecuteSQL(
                    QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type, AM_PM_Split) "
                                   "VALUES (?, ?, ?, ?)"),
                    {Value(int(masterId_)), Value(OADate::fromQDate(date)), Value::integer(now->type), now->split}));
        }
        // Sessions that go: those of the dates set to no work, and the targets' own.
        QSet<long> cleared = sessionDeletes_;
        // Each copy target loses its own sessions first, so a copy replaces what was there rather
        // than adding to it.
        for (auto it = sessionCopies_.cbegin(); it != sessionCopies_.cend(); ++it)
            cleared.insert(it.key());
        for (long day : cleared) {
            // Only dates loaded with stored sessions are read; other dates have nothing to delete.
            if (!written || !storedSessionDates_.contains(day))
                continue;
            // The sessions are deleted one at a time, and any refusal fails the whole save.
            ShiftSessionsPtr held = override_sessions::load(*server, masterId_, 0, OADate(double(day)));
            written = held != nullptr;
            if (held)
                for (const ShiftSessionPtr& session : *held)
                    written = written && session->DeleteSession();
        }

        // The copies, through the session class, each with its breaks.
        for (const auto& [target, from] : copies) {
            if (!written)
                break;
            const QDate targetDate = OADate(double(target)).toQDate();
            auto copy = std::make_shared<clsShiftSessions>(server);
            copy->setMasterId(masterId_);
            copy->setShiftSessionType(SessionType::OverrideSession);
            copy->setShiftPlanId(patternIdOf(targetDate));
            copy->setDayDate(OADate(double(target)));
            // The source's sessions were accepted there; the target's window does not refuse them.
            copy->setDayStartTime(QStringLiteral("00:00"));
            copy->setDayEndTime(QStringLiteral("24:00"));
            for (const ShiftSessionPtr& s : *from) {
                auto n = std::make_shared<clsShiftSession>();
                n->setShiftSessionType(SessionType::OverrideSession);
                n->setSessionDate(OADate(double(target)));
                n->setSessionStartTime(s->SessionStartTime());
                n->setSessionEndTime(s->SessionEndTime());
                n->setOverrideHoursChecked(s->OverrideHoursChecked());
                n->setOverrideHours(s->OverrideHours());
                n->setOverrideBreakHoursChecked(s->OverrideBreakHoursChecked());
                n->setOverrideAMBreakHours(s->OverrideAMBreakHours());
                n->setOverridePMBreakHours(s->OverridePMBreakHours());
                // The breaks are rebuilt from the source by break type id, start and end time, and
                // Reduce_Hours.
                n->ClearBreaks();
                for (const SessionBreakPtr& b : *s->SessionBreaks())
                    n->AddBreakByID(Value(int(b->BreakTypeId())), b->BreakStartTime(), b->BreakEndTime(), 0,
                                    b->ReduceHours());
                copy->Add(n);
            }
            // Only the sessions added from the source are saved, so a source with no sessions
            // saves nothing for that target.
            for (const ShiftSessionPtr& n : *copy)
                written = written && n->SaveSession();
        }

        // A refused commit also counts as a failed save.
        written = written && transaction.commit();
    }
    // Whatever happened, the engine reads the days afresh.
    invalidateWorkingCalendar();
    // On failure nothing held has been cleared, so the screen comes back with the same pending
    // changes and Save can be pressed again.
    if (!written) {
        calendarVisible_ = true;
        info_.clear();
        promptService().MsgBox(kSaveFailed, vbOKOnly + vbExclamation, kCaption);
        return false;
    }
    // Reloading the same employee reads back what was just written.
    loadEmployee(employeeIndex_);
    return true;
}

} // namespace osp::ui
