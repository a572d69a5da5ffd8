/*
 * Counts an employee's absences of one reason that end within a date range and do not continue the
 * absence before them. The database overload selects the employee's absences of that single reason
 * through the server and turns the rows into views. It then hands them to the pure counter, and a
 * failed fetch returns its error instead of a count.
 */
#include "engine/count_occurrences.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "engine/absence_records_sql.h"

namespace osp {

qint32 countOccurrences(const std::vector<AbsenceRowView>& absences, OADate fromDate, OADate toDate,
                        const QString& absenceType)
{
    // The bounds drop their time of day, while End_Date is compared as stored.
    const OADate from = fromDate.dateOnly();
    const OADate to = toDate.dateOnly();
    qint32 count = 0;
    for (const AbsenceRowView& absence : absences) {
        if (absence.End_Date >= from && absence.End_Date <= to && absence.Reason == absenceType
            && !absence.Continuous_Period)
            ++count;
    }
    return count;
}

Result<qint32> CountOccurrences(ClsServerExe& server, qint32 MasterId, OADate fromDate, OADate toDate, const QString& absenceType)
{
    // One type, taken as it is even when it holds quotes or commas.
    const SqlSelection query = GetAbsenceRecordsSQL(MasterId, QLatin1Char('\'') + QString(absenceType).replace(
                                                              QLatin1Char('\''), QLatin1String("''"))
                                                              + QLatin1Char('\''));
    const Result<RecordsetPtr> absences = server.fetch(query.sql, query.params);
    if (!absences)
        return absences.error();
    return countOccurrences(absenceRowViews(*absences.value()), fromDate, toDate, absenceType);
}

} // namespace osp
