#include "calendar/shift_save.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "data/transaction_guard.h"

#include <QStringList>
#include <vector>

namespace osp {
void writeOverrideColumns(Recordset& rs, double overrideHours, bool overrideHoursChecked, double amBreakHours,
                          double pmBreakHours, bool overrideBreakHoursChecked)
{
    rs.setValue(QStringLiteral("Override_Hours"), Value(overrideHours));
    rs.setValue(QStringLiteral("Override_Hours_Checked"), Value(overrideHoursChecked ? 1 : 0));
    rs.setValue(QStringLiteral("Override_AM_BreakHours"), Value(amBreakHours));
    rs.setValue(QStringLiteral("Override_PM_BreakHours"), Value(pmBreakHours));
    rs.setValue(QStringLiteral("Override_BreakHours_Checked"), Value(overrideBreakHoursChecked ? 1 : 0));
}

qint32 saveShiftRowWithBreaks(ClsServerExe& db, const ShiftRowSave& save)
{
    ClsServerExe* server = &db;
    if (!save.writeRow)
        return 0;
    TransactionGuard transaction(*server);
    if (!transaction.isOpen())
        return 0;

    // The row itself.
    RecordsetPtr row;
    if (!FetchRecordsetForAdd(*server, row, QStringLiteral("SELECT * FROM %1 WHERE Ndx = ?").arg(save.table),
                              {Value(int(save.ndx))}))
        return 0;
    if (row->EOF_())
        row->AddNew();
    save.writeRow(*row);
    if (!row->Update() || !server->BatchUpdate2(row))
        return 0;
    const qint32 ndx = row->value(QStringLiteral("Ndx")).toLong();
    if (ndx <= 0)
        return 0;

    // Breaks no longer held go.
    QList<Value> keep = {Value(int(ndx))};
    QStringList marks;
    if (save.breaks) {
        for (const SessionBreakPtr& b : *save.breaks) {
            if (b->Ndx() != 0) {
                keep << Value(int(b->Ndx()));
                marks << QStringLiteral("?");
            }
        }
    }
    QString deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(save.breakTable, save.breakOwnerColumn);
    if (!marks.isEmpty())
        deleteSql += QStringLiteral(" AND Ndx NOT IN (%1)").arg(marks.join(QLatin1Char(',')));
    if (!server->execute(deleteSql, keep))
        return 0;

    // The held breaks: changed in place when their row is there, added otherwise.
    RecordsetPtr rows;
    if (!FetchRecordsetForAdd(*server, rows, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(save.breakTable, save.breakOwnerColumn),
                              {Value(int(ndx))}))
        return 0;
    std::vector<std::pair<SessionBreakPtr, Recordset::Bookmark>> written;
    if (save.breaks) {
        for (const SessionBreakPtr& b : *save.breaks) {
            bool found = false;
            if (b->Ndx() != 0) {
                for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
                    if (rows->value(QStringLiteral("Ndx")).toLong() == b->Ndx()) {
                        found = true;
                        break;
                    }
                }
            }
            if (!found && !rows->AddNew())
                return 0;
            rows->setValue(QStringLiteral("Break_Start_Time"), Value(b->BreakStartTime()));
            rows->setValue(QStringLiteral("Break_End_Time"), Value(b->BreakEndTime()));
            rows->setValue(QStringLiteral("Break_Type_Id"), Value(int(b->BreakTypeId())));
            rows->setValue(QStringLiteral("Reduce_Hours"), Value(b->ReduceHours() ? 1 : 0));
            rows->setValue(save.breakOwnerColumn, Value(int(ndx)));
            if (!rows->Update())
                return 0;
            written.emplace_back(b, rows->bookmark());
        }
    }
    if (rows->hasPendingChanges() && !server->BatchUpdate2(rows))
        return 0;

    std::vector<qint32> breakIds;
    for (const auto& [b, mark] : written) {
        if (!rows->setBookmark(mark))
            return 0;
        breakIds.push_back(rows->value(QStringLiteral("Ndx")).toLong());
    }
    if (!transaction.commit())
        return 0;

    // Only now that the rows exist do the objects take their ids.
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

bool deleteShiftRowWithBreaks(ClsServerExe& db, const QString& table, const QString& breakTable,
                              const QString& breakOwnerColumn, qint32 ndx)
{
    ClsServerExe* server = &db;
    TransactionGuard transaction(*server);
    if (!transaction.isOpen())
        return false;
    if (!server->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(breakTable, breakOwnerColumn), {Value(int(ndx))}))
        return false;
    if (!server->execute(QStringLiteral("DELETE FROM %1 WHERE Ndx = ?").arg(table), {Value(int(ndx))}))
        return false;
    if (!transaction.commit())
        return false;
    invalidateWorkingCalendar();
    return true;
}

} // namespace osp
