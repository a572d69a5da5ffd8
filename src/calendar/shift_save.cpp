/*
 * Saves a session or day-default row together with its breaks, and deletes such a row with its
 * breaks. saveShiftRowWithBreaks opens a transaction, lets writeShiftRowWithBreaks run every
 * statement, then reads the new break keys back through the bookmarks it recorded. It commits, and
 * only then hands the keys to the break objects, so a rollback leaves those objects untouched.
 * Both the save and the delete roll back on any failed step, including a failed commit. They
 * invalidate the working calendar only after a successful commit.
 */
#include "calendar/shift_save.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"

#include <QStringList>
#include <vector>

namespace osp {
// The two checked flags are stored as 1 or 0, not as booleans, matching how Reduce_Hours is
// written for breaks.
void writeOverrideColumns(Recordset& rs, double overrideHours, bool overrideHoursChecked, double amBreakHours,
                          double pmBreakHours, bool overrideBreakHoursChecked)
{
    rs.setValue(QStringLiteral("Override_Hours"), Value(overrideHours));
    rs.setValue(QStringLiteral("Override_Hours_Checked"), Value(overrideHoursChecked ? 1 : 0));
    rs.setValue(QStringLiteral("Override_AM_BreakHours"), Value(amBreakHours));
    rs.setValue(QStringLiteral("Override_PM_BreakHours"), Value(pmBreakHours));
    rs.setValue(QStringLiteral("Override_BreakHours_Checked"), Value(overrideBreakHoursChecked ? 1 : 0));
}

namespace {

// Every statement of a save, inside the caller's transaction. The breaks written
// and their bookmarks in rows are handed back so that the ids are given out only
// once the transaction commits.
Result<qint32> writeShiftRowWithBreaks(ClsServerExe& server, const ShiftRowSave& save, RecordsetPtr& rows,
                                       std::vector<std::pair<SessionBreakPtr, Recordset::Bookmark>>& written)
{
    // The row itself.
    Result<RecordsetPtr> read =
        server.fetch(QStringLiteral("SELECT * FROM %1 WHERE Ndx = ?").arg(save.table), {Value(int(save.ndx))});
    // A failed read ends the save before anything is written; the caller rolls the transaction
    // back.
    if (!read)
        return read.error();
    const RecordsetPtr row = std::move(read).value();
    // No row with that Ndx (always the case for ndx 0) means a new row is added; otherwise the
    // existing row is overwritten in place.
    if (row->EOF_())
        row->AddNew();
    else
        row->MoveFirst();
    save.writeRow(*row);
    if (!row->Update())
        return Result<qint32>::failure(QStringLiteral("the %1 row could not take its values").arg(save.table));
    if (Result<RecordsetPtr> stored = server.batchUpdate(row); !stored)
        return stored.error();
    // The key is read after batchUpdate, so a new row's generated Ndx is available here. It
    // becomes the owner id written into every break.
    const qint32 ndx = row->value(QStringLiteral("Ndx")).toLong();
    if (ndx <= 0)
        return Result<qint32>::failure(QStringLiteral("the %1 row was given no key").arg(save.table));

    // Breaks no longer held go.
    QList<Value> keep = {Value(int(ndx))};
    QStringList marks;
    // Only breaks that already have a key are kept; breaks with Ndx 0 are new and have no stored
    // row to protect.
    if (save.breaks) {
        for (const SessionBreakPtr& b : *save.breaks) {
            if (b->Ndx() != 0) {
                keep << Value(int(b->Ndx()));
                marks << QStringLiteral("?");
            }
        }
    }
    // With held breaks of Ndx 4 and 9 this becomes "... WHERE Session_Id = ? AND Ndx NOT IN (?,?)"
    // with values ndx, 4, 9. With no keyed breaks, the clause is dropped and every stored break of
    // the owner is deleted.
    QString deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(save.breakTable, save.breakOwnerColumn);
    if (!marks.isEmpty())
        deleteSql += QStringLiteral(" AND Ndx NOT IN (%1)").arg(marks.join(QLatin1Char(',')));
    if (Result<int> removed = server.execute(deleteSql, keep); !removed)
        return removed.error();

    // The held breaks: changed in place when their row is there, added otherwise.
    Result<RecordsetPtr> held = server.fetch(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(save.breakTable, save.breakOwnerColumn), {Value(int(ndx))});
    if (!held)
        return held.error();
    // The recordset goes back to the caller so the bookmarks recorded below still point into it
    // after the commit.
    rows = std::move(held).value();
    if (save.breaks) {
        for (const SessionBreakPtr& b : *save.breaks) {
            bool found = false;
            if (b->Ndx() != 0) {
                // A linear scan for the stored row with the same Ndx. A keyed break whose row is
                // no longer there falls through and is added as new.
                for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
                    if (rows->value(QStringLiteral("Ndx")).toLong() == b->Ndx()) {
                        found = true;
                        break;
                    }
                }
            }
            if (!found && !rows->AddNew())
                return Result<qint32>::failure(QStringLiteral("no break row could be added to %1").arg(save.breakTable));
            rows->setValue(QStringLiteral("Break_Start_Time"), Value(b->BreakStartTime()));
            rows->setValue(QStringLiteral("Break_End_Time"), Value(b->BreakEndTime()));
            rows->setValue(QStringLiteral("Break_Type_Id"), Value(int(b->BreakTypeId())));
            rows->setValue(QStringLiteral("Reduce_Hours"), Value(b->ReduceHours() ? 1 : 0));
            // The owner column is written on every row, updated ones included, so a break always
            // points at the row just saved.
            rows->setValue(save.breakOwnerColumn, Value(int(ndx)));
            if (!rows->Update())
                return Result<qint32>::failure(QStringLiteral("a %1 row could not take its values").arg(save.breakTable));
            // The bookmark lets the caller read this row's Ndx after the commit, when new rows
            // have their keys.
            written.emplace_back(b, rows->bookmark());
        }
    }
    // The second batch write happens only when a break was added or changed; a save with no breaks
    // skips it.
    if (rows->hasPendingChanges())
        if (Result<RecordsetPtr> stored = server.batchUpdate(rows); !stored)
            return stored.error();
    return ndx;
}

} // namespace

// A missing writeRow is refused before a transaction is opened.
Result<qint32> saveShiftRowWithBreaks(ClsServerExe& server, const ShiftRowSave& save)
{
    if (!save.writeRow)
        return Result<qint32>::failure(QStringLiteral("nothing to write"));
    if (Status begun = server.BeginTrans(); !begun)
        return begun.error();
    RecordsetPtr rows;
    std::vector<std::pair<SessionBreakPtr, Recordset::Bookmark>> written;
    Result<qint32> saved = writeShiftRowWithBreaks(server, save, rows, written);
    std::vector<qint32> breakIds;
    if (saved) {
        for (const auto& [b, mark] : written) {
            // A bookmark that no longer resolves turns the whole save into a failure, which is
            // then rolled back.
            if (!rows->setBookmark(mark)) {
                saved = Result<qint32>::failure(QStringLiteral("a saved break row was lost"));
                break;
            }
            // breakIds lines up index by index with written, which the id assignment below relies
            // on.
            breakIds.push_back(rows->value(QStringLiteral("Ndx")).toLong());
        }
    }
    if (saved)
        if (Status committed = server.CommitTrans(); !committed)
            saved = committed.error();
    if (!saved) {
        server.RollbackTrans();
        return saved;
    }

    // Only now that the rows exist do the objects take their ids.
    const qint32 ndx = saved.value();
    // The owner column decides which id a break takes, compared without case. "Session_Id" sets
    // SessionID; any other column sets DefaultID.
    const bool sessionBreaks = save.breakOwnerColumn.compare(QLatin1String("Session_Id"), Qt::CaseInsensitive) == 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const SessionBreakPtr& b = written[i].first;
        b->setNdx(breakIds[i]);
        if (sessionBreaks)
            b->setSessionID(ndx);
        else
            b->setDefaultID(ndx);
    }
    invalidateWorkingCalendar();
    return ndx;
}

Status deleteShiftRowWithBreaks(ClsServerExe& server, const QString& table, const QString& breakTable,
                                const QString& breakOwnerColumn, qint32 ndx)
{
    if (Status begun = server.BeginTrans(); !begun)
        return begun;
    Status deleted;
    // Breaks are deleted before their owner row. The first failing statement skips the rest, and
    // the commit runs only when both deletes succeeded.
    if (Result<int> breaks = server.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(breakTable, breakOwnerColumn),
                                            {Value(int(ndx))});
        !breaks)
        deleted = breaks.error();
    else if (Result<int> row = server.execute(QStringLiteral("DELETE FROM %1 WHERE Ndx = ?").arg(table), {Value(int(ndx))}); !row)
        deleted = row.error();
    else
        deleted = server.CommitTrans();
    if (!deleted) {
        server.RollbackTrans();
        return deleted;
    }
    invalidateWorkingCalendar();
    return {};
}

} // namespace osp
