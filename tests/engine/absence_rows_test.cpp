/*
 * Checks AbsenceRows, a typed copy of an absence record set. read() takes rows in the record set's
 * sort order, and positionOf() maps a bookmark to that position. startingBetween() and longest()
 * answer by position and day. edit() writes columns back to the record set and rereads the row.
 * Absences builds an in-memory Recordset with some of the table's columns in their stored kinds,
 * so the Single and Date conversions show.
 */
#include "engine/absence_rows.h"

#include <QDate>
#include <gtest/gtest.h>

namespace osp {
namespace {

// Builds an OADate through QDate, so test dates are written as calendar days.
OADate on(int year, int month, int day) { return OADate::fromQDate(QDate(year, month, day)); }

// A few absence columns, in the kinds the table has; the others are missing
// and read as Null.
struct Absences {
    Recordset rs;

    Absences()
    {
        rs.appendField(QStringLiteral("Ndx"), ValueType::Long);
        rs.appendField(QStringLiteral("Reason"), ValueType::String);
        rs.appendField(QStringLiteral("Start_Date"), ValueType::Date);
        rs.appendField(QStringLiteral("End_Date"), ValueType::Date);
        rs.appendField(QStringLiteral("OSP_Sick_Start_Date"), ValueType::Date);
        rs.appendField(QStringLiteral("Half_Day_Start"), ValueType::Integer);
        rs.appendField(QStringLiteral("Continuous_Period"), ValueType::Integer);
        rs.appendField(QStringLiteral("Full_Pay_Entitlement"), ValueType::Single);
        rs.appendField(QStringLiteral("Working_Days_Lost"), ValueType::Double);
        rs.appendField(QStringLiteral("Plan_Name"), ValueType::String);
    }

    // Adds and commits one row with only these four columns set, leaving the rest Null, and
    // returns its bookmark so tests can find the row after sorting.
    Recordset::Bookmark add(int ndx, const Value& reason, OADate start, OADate end)
    {
        rs.AddNew();
        rs.setValue(QStringLiteral("Ndx"), Value(ndx));
        rs.setValue(QStringLiteral("Reason"), reason);
        rs.setValue(QStringLiteral("Start_Date"), Value(start));
        rs.setValue(QStringLiteral("End_Date"), Value(end));
        rs.Update();
        return rs.bookmark();
    }
};

TEST(AbsenceRows, ReadInTheRecordSetsOrderWithNeighboursAndStartWindowsByPosition)
{
    Absences a;
    // Rows go in out of start order, and the third shares its start day with the first added, so
    // the sort on Start_Date then Ndx puts Ndx 1, 2, 3 at positions 0, 1, 2.
    const Recordset::Bookmark second = a.add(2, Value("Sick"), on(2024, 1, 10), on(2024, 1, 12));
    const Recordset::Bookmark first = a.add(1, Value("Holiday"), on(2024, 1, 1), on(2024, 1, 5));
    const Recordset::Bookmark third = a.add(3, Value::null(), on(2024, 1, 10), on(2024, 1, 10));
    a.rs.setSort(QStringLiteral("Start_Date ASC, Ndx ASC"));

    AbsenceRows rows;
    rows.read(a.rs);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.positionOf(first), 0);
    EXPECT_EQ(rows.positionOf(second), 1);
    EXPECT_EQ(rows.positionOf(third), 2);
    // A bookmark that read() never saw gives -1.
    EXPECT_EQ(rows.positionOf(12345), -1);
    EXPECT_EQ(rows[1].Ndx, 2);
    EXPECT_EQ(rows[1].Reason, QStringLiteral("Sick"));
    EXPECT_TRUE(rows[1].startIsDate);
    EXPECT_TRUE(rows[2].reasonIsNull);
    // OSP_Sick_Start_Date was never set: a Null date reads as false, and sickStart() gives the
    // empty OADate.
    EXPECT_FALSE(rows[1].OSP_Sick_Start_Date) << "Null sickness start";
    EXPECT_EQ(rows[1].sickStart(), OADate());

    // The day range is inclusive and the answer is a half-open pair of positions: 10 Jan alone
    // covers positions 1 and 2, so (1, 3). A range with no starts gives an empty pair at the next
    // row, (1, 1).
    EXPECT_EQ(rows.startingBetween(on(2024, 1, 10).day(), on(2024, 1, 10).day()), std::make_pair(1, 3));
    EXPECT_EQ(rows.startingBetween(on(2024, 1, 6).day(), on(2024, 1, 9).day()), std::make_pair(1, 1)) << "none";
    EXPECT_EQ(rows.startingBetween(0, on(2024, 1, 1).day()), std::make_pair(0, 1));
    // longest() is end day minus start day, so 1 to 5 January gives 4, not 5; the other rows give
    // 2 and 0.
    EXPECT_EQ(rows.longest(), 4) << "1 to 5 January";
}

TEST(AbsenceRows, AnEditWritesTheRecordSetAndReadsTheRowBackAsStored)
{
    Absences a;
    a.add(1, Value("Sick"), on(2024, 1, 1), on(2024, 1, 5));
    const Recordset::Bookmark changed = a.add(2, Value("Sick"), on(2024, 1, 8), on(2024, 1, 9));
    // Clears the pending state of both added rows, so pendingRows() below shows only the edit.
    a.rs.acceptChanges();
    AbsenceRows rows;
    rows.read(a.rs);

    // Adding 0.75 to the day puts 18:00 on 1 Jan, a time part the typed row will drop.
    const OADate withTime(on(2024, 1, 1).day() + 0.75);
    // edit(1) addresses position 1, the row whose bookmark is changed, and each set returns the
    // editor so calls chain.
    rows.edit(1)
        .set(AbsenceColumn::Full_Pay_Entitlement, Value(1.0 / 3.0))
        .set(AbsenceColumn::OSP_Sick_Start_Date, Value(withTime))
        .set(AbsenceColumn::Continuous_Period, Value::integer(1))
        .set(AbsenceColumn::Plan_Name, Value("Standard"))
        .set(AbsenceColumn::Absence_Cost_Currency, Value("GBP")); // not a column here: nothing happens

    // The typed row holds what the column stores: a single, a date part.
    EXPECT_EQ(rows[1].Full_Pay_Entitlement, double(float(1.0 / 3.0)));
    // The Single column rounds a third to float precision, so the exact double no longer matches.
    EXPECT_NE(rows[1].Full_Pay_Entitlement, 1.0 / 3.0);
    EXPECT_EQ(rows[1].OSP_Sick_Start_Date, on(2024, 1, 1));
    EXPECT_TRUE(rows[1].Continuous_Period);

    // The record set has the change, pending for the batch save, on that row only.
    ASSERT_TRUE(a.rs.setBookmark(changed));
    EXPECT_EQ(a.rs.value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Standard"));
    // The record set keeps the time part that the typed row dropped.
    EXPECT_EQ(a.rs.value(QStringLiteral("OSP_Sick_Start_Date")).toDate(), withTime);
    const std::vector<Recordset::PendingRow> pending = a.rs.pendingRows();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front().bookmark, changed);
    EXPECT_FALSE(rows[0].Continuous_Period) << "the other row is untouched";
}

} // namespace
} // namespace osp
