/*
 * Helpers for the calendar's database tests. They insert rows into the pattern, pattern-day,
 * person-day, holiday-plan, holiday and break-type tables through DataServer() with bound values.
 * Most helpers return the new row's Ndx, read back as the table's highest Ndx right after the
 * insert. A failed insert fails the current test but does not stop it. day() turns a calendar date
 * into the serial date the rows store, and countRows() counts a table's rows.
 */
#pragma once

// Rows of the working-pattern and holiday tables for the calendar's database
// tests, written with bound values.
#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "util/value.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace osp::test {

// Safe for constants made before main: no library date constant is involved.
inline Value day(int y, int m, int d)
{
    constexpr qint64 kSerialZero = 2415019; // Julian day of 30 December 1899
    // The Julian day less that of the serial zero gives the serial date. For example, 2024-01-01
    // is Julian day 2460311, and 2460311 − 2415019 = 45292.
    return Value(OADate(double(QDate(y, m, d).toJulianDay() - kSerialZero)));
}

// The new row's Ndx is taken as MAX(Ndx) of the whole table. That is the new row only while it
// holds the highest Ndx. An empty result or a failed fetch gives 0.
inline qint32 insertReturningNdx(const QString& insert, const QList<Value>& values, const QString& table)
{
    ClsServerExe* server = DataServer();
    EXPECT_EQ(server->ExecuteSQL(insert, values), QStringLiteral("Success")) << server->lastError().toStdString();
    RecordsetPtr rs = server->FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS N FROM ") + table);
    return rs && !rs->EOF_() ? rs->value(QStringLiteral("N")).toLong() : 0;
}

// The parameters come in a different order from the columns. The bound values follow the column
// order of the INSERT, with setToDefault first.
inline qint32 addPattern(const QString& name, int ignorePubHol = 0, int ignoreCompHol = 0, int setToDefault = 0,
                         int planRecursive = 0)
{
    return insertReturningNdx(
        QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, IgnoreCompHol, "
                       "PlanRecursive) VALUES (?, ?, ?, ?, ?)"),
        {Value(name), Value(setToDefault), Value(ignorePubHol), Value(ignoreCompHol), Value(planRecursive)},
        QStringLiteral("REF_SHIFT_PLANS"));
}

// Type defaults to 1. A null split leaves AM_PM_Split NULL.
inline qint32 addPatternDay(const QString& pattern, const Value& date, int type = 1, const Value& split = Value::null())
{
    return insertReturningNdx(
        QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type, AM_PM_Split) VALUES (?, ?, ?, ?)"),
        {Value(pattern), date, Value(type), split}, QStringLiteral("REF_SHIFT_DAYS"));
}

// A day for one person, keyed by Master_Id instead of a pattern name.
inline qint32 addPersonDay(qint32 masterId, const Value& date, int type, const Value& split = Value::null())
{
    return insertReturningNdx(
        QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type, AM_PM_Split) VALUES (?, ?, ?, ?)"),
        {Value(int(masterId)), date, Value(type), split}, QStringLiteral("REF_SHIFT_PERSON_DAYS"));
}

// The Ndx is not returned, since holiday plans are looked up by Plan_Name.
inline void addHolidayPlan(const QString& name, int setToDefault)
{
    insertReturningNdx(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, ?)"),
                       {Value(name), Value(setToDefault)}, QStringLiteral("REF_PUBLIC_HOLIDAYS"));
}

inline void addHoliday(const QString& plan, const Value& date, const QString& type)
{
    insertReturningNdx(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                       {Value(plan), date, Value(type)}, QStringLiteral("SYS_BANK_HOLIDAYS"));
}

// The defaults give a 12:00 to 12:30 break that reduces hours.
inline qint32 addBreakType(const QString& name, const QString& start = QStringLiteral("12:00"),
                           const QString& end = QStringLiteral("12:30"), int reduce = 1)
{
    return insertReturningNdx(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, Default_Start_Time, "
                                             "Default_End_Time, Reduce_Hours) VALUES (?, ?, ?, ?)"),
                              {Value(name), Value(start), Value(end), Value(reduce)},
                              QStringLiteral("REF_SHIFT_BREAK_TYPES"));
}

// -1 when the count cannot be read, so a failed query is not mistaken for an empty table's 0.
inline long countRows(const QString& table)
{
    RecordsetPtr rs = DataServer()->FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    return rs && !rs->EOF_() ? rs->value(QStringLiteral("N")).toLong() : -1;
}

} // namespace osp::test
