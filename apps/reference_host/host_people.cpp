/*
 * Answers the host's questions about units, people, lookup lists and calendars from its tables.
 * Membership of a unit and its sub-units is expanded in memory by unitsUnder and then used to
 * filter the people rows that a date range selects. Most functions run one query with values bound
 * as parameters. The exception is absenceSummarySql, which returns SQL text holding unit ids
 * rebuilt from parsed numbers. The recordset functions return null, without querying, when their
 * date text does not read as a non-zero date.
 */
#include "reference_host/host_people.h"

#include "data/cls_server_exe.h"
#include "util/oadate.h"

#include <QMultiHash>
#include <QSet>

namespace osp::refhost {
namespace {

// A date far enough ahead to stand for "open".
OADate openEnd() { return DateSerial(9999, 12, 31); }

// The root is always in the result. Without sub-units, or when the unit table cannot be read, it
// is the only member. Otherwise the tree is walked breadth-first from the root.
QSet<qint32> unitsUnder(ClsServerExe& server, qint32 root, bool includeSubUnits)
{
    QSet<qint32> units{root};
    if (!includeSubUnits)
        return units;
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT Location_Id, Parent_Location_Id FROM HOST_UNIT"));
    if (!rs)
        return units;
    // Each parent maps to its children. Rows with a null parent are top units and add no link.
    QMultiHash<qint32, qint32> children;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const Value parent = rs->value(QStringLiteral("Parent_Location_Id"));
        if (!parent.isEmptyOrNull())
            children.insert(parent.toLong(), rs->value(QStringLiteral("Location_Id")).toLong());
    }
    QList<qint32> pending{root};
    while (!pending.isEmpty()) {
        const qint32 unit = pending.takeFirst();
        // The result set also serves as the visited set, so parent links that form a loop end the
        // walk. For example, links 1→2, 2→3 and 3→1 from root 1 give {1,2,3} and stop.
        for (const qint32 child : children.values(unit))
            if (!units.contains(child)) {
                units.insert(child);
                pending.append(child);
            }
    }
    return units;
}

bool readDate(const QString& text, OADate* date)
{
    // Text that does not parse and a date that parses to zero are both rejected.
    return parseDateText(text.trimmed(), date) && !date->isZero();
}

} // namespace

// False when the query fails or no unit has that id. The location is left untouched in that case.
bool fillLocation(ClsServerExe& server, qint32 locationId, clsLocation& location)
{
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT Location_Name FROM HOST_UNIT WHERE Location_Id = ?"),
                                      {Value(int(locationId))});
    if (!rs || rs->EOF_())
        return false;
    location.setLocationID(locationId);
    location.setLocationName(rs->value(QStringLiteral("Location_Name")).toString());
    return true;
}

qint32 topLocationId(ClsServerExe& server)
{
    // When several units have no parent, the lowest id is taken. The result is 0 when the query
    // fails or returns no row.
    RecordsetPtr rs = server.FetchSQL(QStringLiteral(
        "SELECT MIN(Location_Id) AS Location_Id FROM HOST_UNIT WHERE Parent_Location_Id IS NULL"));
    return rs && !rs->EOF_() ? rs->value(QStringLiteral("Location_Id")).toLong() : 0;
}

bool fillListOfPeople(ClsServerExe& server, clsListOfPeople& list)
{
    // Without a location there is nothing to expand, and the list is left unchanged.
    if (!list.Location())
        return false;
    const QSet<qint32> units = unitsUnder(server, list.Location()->LocationID(), list.IncludeSubUnits());
    const OADate from = list.StartDate().isZero() ? DateSerial(1900, 1, 1) : list.StartDate().dateOnly();
    const OADate to = list.EndDate().isZero() ? openEnd() : list.EndDate().dateOnly();
    // A membership is selected when it starts on or before the range's end and ends on or after
    // its start, with null ends open. For example, a membership ending day 10 overlaps a range of
    // days 5 to 20. The unit filter is applied in the loop below, so every overlapping membership
    // is read.
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT m.Master_Id, m.Location_Id, m.Start_Date, m.End_Date, e.Surname, e.Forenames, "
                       "u.Location_Name FROM HOST_UNIT_MEMBER m "
                       "JOIN HOST_EMPLOYEE e ON e.Master_Id = m.Master_Id "
                       "JOIN HOST_UNIT u ON u.Location_Id = m.Location_Id "
                       "WHERE (m.Start_Date IS NULL OR m.Start_Date <= ?) AND (m.End_Date IS NULL OR m.End_Date >= ?) "
                       "ORDER BY e.Surname, e.Forenames, m.Master_Id, m.Start_Date"),
        {Value(to), Value(from)});
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const qint32 unit = rs->value(QStringLiteral("Location_Id")).toLong();
        if (!units.contains(unit))
            continue;
        const QString surname = rs->value(QStringLiteral("Surname")).toString();
        const QString forenames = rs->value(QStringLiteral("Forenames")).toString();
        // One entry is added per qualifying membership row, so a person who moved between units in
        // the range appears once for each. The display name drops surrounding spaces when a
        // forename or surname is empty.
        list.Add(rs->value(QStringLiteral("Master_Id")).toLong(), surname, forenames,
                 (forenames + QLatin1Char(' ') + surname).trimmed(), rs->value(QStringLiteral("Location_Name")).toString(),
                 unit, rs->value(QStringLiteral("Start_Date")).dateOr(OADate()),
                 rs->value(QStringLiteral("End_Date")).dateOr(OADate()));
    }
    return true;
}

bool fillLookupValues(ClsServerExe& server, clsLookUpValues& values)
{
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT Code, Description FROM HOST_LOOKUP WHERE Lookup_Table = ? ORDER BY Ndx"),
        {Value(values.LookUpTable())});
    if (!rs)
        return false;
    // Rows come in Ndx order and are added description first, code second.
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        values.Add(rs->value(QStringLiteral("Description")).toString(), rs->value(QStringLiteral("Code")).toString());
    return true;
}

bool isWorkingPatternUsed(ClsServerExe& server, const QString& patternName)
{
    // A pattern counts as used when it appears on an employee record or anywhere in the career
    // history, current or past.
    RecordsetPtr rs = server.FetchSQL(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM HOST_EMPLOYEE WHERE WorkingPattern = ?) "
                       "+ (SELECT COUNT(*) FROM DB_CAREER WHERE Working_Pattern = ?) AS Uses"),
        {Value(patternName), Value(patternName)});
    // Unreadable tables count as "in use": a pattern is never deleted on a guess.
    return !rs || rs->EOF_() || rs->value(QStringLiteral("Uses")).toLong() > 0;
}

QString absenceSummarySql(const QString& unitIds)
{
    QStringList ids;
    // Parts that are not whole numbers are dropped, so "3, x,7" becomes "3,7".
    for (const QString& part : unitIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    // The IN list is never left empty, because an empty list would make the statement invalid.
    if (ids.isEmpty())
        ids << QStringLiteral("-1");
    // One row per absence day of the people who belonged to the units on that
    // day; every column the summary screen reads, in words both databases take.
    return QStringLiteral(
               "SELECT d.Start_Date AS \"Day_Date\", a.Reason, a.Start_Date, a.End_Date, a.Master_Id, d.Absence_Id, "
               "d.Working_Day, d.Half_Day, d.Waiting_Day, d.Excluded_Day, d.Hours, d.Cost, d.Full_Pay_Ratio, "
               "d.Reduced_Pay1_Ratio, d.Reduced_Pay2_Ratio, d.No_Pay_Ratio, u.Location_Name AS \"Location\", "
               "COALESCE(e.Reference, CAST(e.Master_Id AS TEXT)) AS \"Reference\", e.Forenames, e.Surname, e.Cost_Code1, "
               "a.Reason_For_Absence, a.Plan_Name, a.Certification, a.Certificate_Expiry, a.Unpaid, a.Full_Pay, "
               "a.Exclude_From_Entitlement, a.Continuous_Period, a.Is_Long_Term_Sick, a.Notes, e.DOB, e.Sex, "
               "e.Ethnic_Origin, e.ServiceDate AS \"Employment_Start_Date\" "
               // From the units' members to their days by the daily rows' employee-and-date index.
               "FROM HOST_UNIT_MEMBER m JOIN HOST_UNIT u ON u.Location_Id = m.Location_Id "
               "JOIN DB_OSP_DAILY_BREAKDOWN d ON d.Master_Id = m.Master_Id "
               "AND (m.Start_Date IS NULL OR d.Start_Date >= m.Start_Date) AND (m.End_Date IS NULL OR d.Start_Date <= m.End_Date) "
               "JOIN DB_OSP_ABSENCE a ON a.Ndx = d.Absence_Id "
               "JOIN HOST_EMPLOYEE e ON e.Master_Id = m.Master_Id "
               "WHERE m.Location_Id IN (%1) ORDER BY e.Surname, e.Forenames, a.Master_Id, d.Start_Date")
        .arg(ids.join(QLatin1Char(',')));
}

RecordsetPtr peopleRecordset(ClsServerExe& server, const QString& queryDate)
{
    OADate date;
    if (!readDate(queryDate, &date))
        return nullptr;
    return server.FetchSQL(
        QStringLiteral("SELECT e.Master_Id AS ID, e.Surname || ', ' || e.Forenames AS Name, "
                       "COALESCE(u.Location_Name, '') AS Location FROM HOST_EMPLOYEE e "
                       "LEFT JOIN HOST_UNIT u ON u.Location_Id = e.Location_Id "
                       "WHERE (e.ServiceDate IS NULL OR e.ServiceDate <= ?) AND (e.LeaveDate IS NULL OR e.LeaveDate >= ?) "
                       "ORDER BY e.Surname, e.Forenames, e.Master_Id"),
        {Value(date.dateOnly()), Value(date.dateOnly())});
}

RecordsetPtr personWorkDaysRecordset(ClsServerExe& server, qint32 masterId, const QString& queryDate)
{
    OADate date;
    if (!readDate(queryDate, &date))
        return nullptr;
    // Once the date reads, the rows are every type 1 day of each pattern named in the employee's
    // careers, limited to that career's dates and in date order. The date itself does not filter
    // the rows.
    return server.FetchSQL(
        QStringLiteral("SELECT d.Type, d.Plan_Name, d.WhichDate FROM REF_SHIFT_DAYS d "
                       "JOIN DB_CAREER c ON c.Working_Pattern = d.Plan_Name "
                       "WHERE c.Master_Id = ? AND d.Type = 1 AND (c.Start_Date IS NULL OR d.WhichDate >= c.Start_Date) "
                       "AND (c.End_Date IS NULL OR d.WhichDate <= c.End_Date) ORDER BY d.WhichDate"),
        {Value(int(masterId))});
}

RecordsetPtr personPubHolRecordset(ClsServerExe& server, qint32 masterId, const QString& queryDate)
{
    OADate date;
    if (!readDate(queryDate, &date))
        return nullptr;
    // The same career matching is applied to public holiday plans. TypeText is "Bank Holiday" for
    // type 'B' and "Company Holiday" for any other type.
    return server.FetchSQL(
        QStringLiteral("SELECT b.Type, CASE WHEN b.Type = 'B' THEN 'Bank Holiday' ELSE 'Company Holiday' END AS TypeText, "
                       "b.Plan_Name, b.WhichDate FROM SYS_BANK_HOLIDAYS b "
                       "JOIN DB_CAREER c ON c.Public_Plan = b.Plan_Name "
                       "WHERE c.Master_Id = ? AND (c.Start_Date IS NULL OR b.WhichDate >= c.Start_Date) "
                       "AND (c.End_Date IS NULL OR b.WhichDate <= c.End_Date) ORDER BY b.WhichDate"),
        {Value(int(masterId))});
}

} // namespace osp::refhost
