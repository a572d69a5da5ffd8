/*
 * Test helpers that write rows straight into the shift tables with bound parameters and return
 * each new row's Ndx through insertReturningNdx. Matching read-backs flatten stored state into
 * sorted strings that compare directly: the row count of each pattern table, a pattern's working
 * dates, and its sessions with their breaks. date turns a day Value into the OADate that requests
 * take.
 */
#pragma once

// Sessions, breaks and day defaults for the working pattern screens' tests,
// written with bound values, and a snapshot of every pattern table.
#include "calendar/calendar_rows.h"
#include "facade/module_state.h"

#include <QStringList>

namespace osp::test {

inline qint32 addSession(qint32 patternId, const Value& date, const QString& start, const QString& end)
{
    // Master_Id and Session_Type are fixed at 0 and 'Session', and storedSessions lists only rows
    // whose type is 'Session'.
    return insertReturningNdx(QStringLiteral("INSERT INTO REF_SHIFT_SESSIONS (Plan_Id, Master_Id, Session_Type, "
                                             "Session_Date, Session_Start_Time, Session_End_Time) "
                                             "VALUES (?, 0, 'Session', ?, ?, ?)"),
                              {Value(int(patternId)), date, Value(start), Value(end)},
                              QStringLiteral("REF_SHIFT_SESSIONS"));
}

// reduce defaults to 1, so a break is deducted from hours unless a caller passes 0.
inline qint32 addSessionBreak(qint32 sessionId, qint32 typeId, const QString& start, const QString& end, int reduce = 1)
{
    return insertReturningNdx(QStringLiteral("INSERT INTO REF_SHIFT_SESSION_BREAKS (Session_Id, Break_Start_Time, "
                                             "Break_End_Time, Break_Type_Id, Reduce_Hours) VALUES (?, ?, ?, ?, ?)"),
                              {Value(int(sessionId)), Value(start), Value(end), Value(int(typeId)), Value(reduce)},
                              QStringLiteral("REF_SHIFT_SESSION_BREAKS"));
}

inline qint32 addDayDefaults(qint32 patternId, const QString& start, const QString& end)
{
    // The split (13:00) and the day bounds (07:00–21:00) are fixed; only the default session times
    // vary.
    return insertReturningNdx(QStringLiteral("INSERT INTO REF_SHIFT_DAY_DEFAULTS (Plan_Id, AM_PM_Split, "
                                             "Default_Start_Time, Default_End_Time, Day_Start_Time, Day_End_Time) "
                                             "VALUES (?, '13:00', ?, ?, '07:00', '21:00')"),
                              {Value(int(patternId)), Value(start), Value(end)},
                              QStringLiteral("REF_SHIFT_DAY_DEFAULTS"));
}

inline qint32 addDefaultBreak(qint32 defaultId, qint32 typeId, const QString& start, const QString& end)
{
    // Reduce_Hours is always written as 1 here.
    return insertReturningNdx(QStringLiteral("INSERT INTO REF_SHIFT_DEFAULT_BREAKS (Default_Id, Break_Start_Time, "
                                             "Break_End_Time, Break_Type_Id, Reduce_Hours) VALUES (?, ?, ?, ?, 1)"),
                              {Value(int(defaultId)), Value(start), Value(end), Value(int(typeId))},
                              QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"));
}

// Row counts of every table the pattern screens write, "TABLE=n".
inline QStringList patternTableCounts()
{
    QStringList out;
    // The table order is fixed, so two snapshots taken before and after an action compare entry by
    // entry.
    for (const char* table : {"REF_SHIFT_PLANS", "REF_SHIFT_DAYS", "REF_SHIFT_SESSIONS", "REF_SHIFT_SESSION_BREAKS",
                              "REF_SHIFT_DAY_DEFAULTS", "REF_SHIFT_DEFAULT_BREAKS", "REF_SHIFT_PERSON_DAYS"})
        out << QStringLiteral("%1=%2").arg(QString::fromLatin1(table)).arg(countRows(QString::fromLatin1(table)));
    return out;
}

// The stored working dates of a pattern, "yyyy-MM-dd", with a date listed once per row.
inline QStringList storedDays(const QString& pattern)
{
    QStringList out;
    RecordsetPtr rs = DataServer()->FetchSQL(
        QStringLiteral("SELECT WhichDate FROM REF_SHIFT_DAYS WHERE Plan_Name = ? AND Type = 1"), {Value(pattern)});
    // The conditional calls MoveFirst only on a non-empty recordset, and void() gives the other
    // branch the same type. A missing recordset simply yields an empty list.
    for (rs && !rs->EOF_() ? rs->MoveFirst() : void(); rs && !rs->EOF_(); rs->MoveNext())
        out << rs->value(QStringLiteral("WhichDate")).toDate().toQDate().toString(Qt::ISODate);
    // Sorting makes the result independent of query order. A date stored in two rows appears
    // twice.
    out.sort();
    return out;
}

// The stored sessions of a pattern: "yyyy-MM-dd start-end [break start-end ...]".
inline QStringList storedSessions(qint32 patternId)
{
    QStringList out;
    RecordsetPtr rs = DataServer()->FetchSQL(
        QStringLiteral("SELECT Ndx, Session_Date, Session_Start_Time, Session_End_Time FROM REF_SHIFT_SESSIONS "
                       "WHERE Plan_Id = ? AND Session_Type = 'Session'"),
        {Value(int(patternId))});
    for (rs && !rs->EOF_() ? rs->MoveFirst() : void(); rs && !rs->EOF_(); rs->MoveNext()) {
        QString line = rs->value(QStringLiteral("Session_Date")).toDate().toQDate().toString(Qt::ISODate) +
                       QLatin1Char(' ') + rs->value(QStringLiteral("Session_Start_Time")).toString() +
                       QLatin1Char('-') + rs->value(QStringLiteral("Session_End_Time")).toString();
        // Breaks are fetched with a separate query for each session and appended in the order that
        // query returns them. Only the finished lines are sorted.
        RecordsetPtr b = DataServer()->FetchSQL(
            QStringLiteral("SELECT Break_Start_Time, Break_End_Time FROM REF_SHIFT_SESSION_BREAKS WHERE Session_Id = ?"),
            {rs->value(QStringLiteral("Ndx"))});
        for (b && !b->EOF_() ? b->MoveFirst() : void(); b && !b->EOF_(); b->MoveNext())
            line += QStringLiteral(" break ") + b->value(QStringLiteral("Break_Start_Time")).toString() +
                    QLatin1Char('-') + b->value(QStringLiteral("Break_End_Time")).toString();
        out << line;
    }
    // Lines start with the ISO date and zero-padded times, so sorting orders them by date and then
    // by start time, for example 08:00 before 13:30.
    out.sort();
    return out;
}

inline OADate date(int y, int m, int d) { return day(y, m, d).toDate(); }

} // namespace osp::test
