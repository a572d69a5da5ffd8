/*
 * Builds the statement that reads one employee's absences, optionally narrowed to named types and
 * a first start date. absenceTypesOf turns the types text into a list of names, and
 * GetAbsenceRecordsSQL binds each name as a parameter, so type text is never pasted into the SQL.
 */
#include "engine/absence_records_sql.h"

namespace osp {

QStringList absenceTypesOf(const QString& types)
{
    const QString trimmed = types.trimmed();
    // The check is made after trimming and ignores case, so " all " also means every type; the
    // empty list tells GetAbsenceRecordsSQL to add no Reason filter.
    if (trimmed.isEmpty() || trimmed.toUpper() == QLatin1String("ALL"))
        return {};
    // A text that does not start with a quote is one type, returned exactly as given, untrimmed.
    if (!trimmed.startsWith(QLatin1Char('\'')))
        return {types};

    // A list of quoted texts; '' inside quotes is an apostrophe. Anything
    // between the quoted texts other than commas and blanks is dropped.
    QStringList out;
    qsizetype i = 0;
    // Example: "'Sick', 'Mum''s leave'" yields Sick and Mum's leave; an unclosed last quote still
    // adds the text read up to the end.
    while (i < trimmed.size()) {
        if (trimmed[i] != QLatin1Char('\'')) {
            ++i;
            continue;
        }
        QString type;
        ++i;
        while (i < trimmed.size()) {
            if (trimmed[i] == QLatin1Char('\'')) {
                if (i + 1 < trimmed.size() && trimmed[i + 1] == QLatin1Char('\'')) {
                    type += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            type += trimmed[i++];
        }
        out << type;
    }
    return out;
}

SqlSelection GetAbsenceRecordsSQL(qint32 MasterId, const QString& types, OADate fromDate)
{
    SqlSelection out;
    out.sql = QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?");
    out.params << Value(int(MasterId));
    const QStringList named = absenceTypesOf(types);
    // One placeholder per type, e.g. two types give "Reason IN (?, ?)", with their values bound
    // after Master_Id in the same order.
    if (!named.isEmpty()) {
        QStringList marks;
        for (const QString& type : named) {
            marks << QStringLiteral("?");
            out.params << Value(type);
        }
        out.sql += QStringLiteral(" AND Reason IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // A default OADate (serial 0) adds no date filter.
    if (fromDate.serial() > 0) {
        out.sql += QStringLiteral(" AND Start_Date >= ?");
        out.params << Value(fromDate.dateOnly());
    }
    out.sql += QStringLiteral(" ORDER BY Start_Date ASC, Ndx DESC");
    return out;
}

} // namespace osp
