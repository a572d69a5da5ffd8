/*
 * Tests, without a database, the row lists built over a hand-made Recordset once read() has loaded
 * them. PlanYearRows finds the plan year of an assignment holding a date, and PlanAssignmentRows
 * finds an assignment by Ndx. Edits, additions and removals made through either list are written
 * into the record set as pending rows, and the lookups follow them at once. Positions are the
 * record set's order, not date order.
 */
#include "engine/plan_assignment_rows.h"
#include "engine/plan_year_rows.h"

#include <QDate>
#include <gtest/gtest.h>

namespace osp {
namespace {

// Converts a calendar date to an OADate.
OADate on(int year, int month, int day) { return OADate::fromQDate(QDate(year, month, day)); }

// Plan-year columns in the kinds the table has; the others are missing and read as Null.
struct Years {
    Recordset rs;

    Years()
    {
        rs.appendField(QStringLiteral("Ndx"), ValueType::Long);
        rs.appendField(QStringLiteral("Parent_Id"), ValueType::Long);
        rs.appendField(QStringLiteral("Start_Date"), ValueType::Date);
        rs.appendField(QStringLiteral("End_Date"), ValueType::Date);
        rs.appendField(QStringLiteral("Full_Entitlement"), ValueType::Single);
        rs.appendField(QStringLiteral("Brought_Forward_Amount"), ValueType::Single);
    }

    // Adds one committed row and returns its bookmark, so a test can find the same row after
    // positions change.
    Recordset::Bookmark add(int ndx, int parent, OADate start, OADate end)
    {
        rs.AddNew();
        rs.setValue(QStringLiteral("Ndx"), Value(ndx));
        rs.setValue(QStringLiteral("Parent_Id"), Value(parent));
        rs.setValue(QStringLiteral("Start_Date"), Value(start));
        rs.setValue(QStringLiteral("End_Date"), Value(end));
        rs.Update();
        return rs.bookmark();
    }
};

TEST(PlanYearRows, FindsTheAssignmentsYearHoldingADate)
{
    Years y;
    // Assignment 10 has two overlapping years, the earlier-starting one first
    // in the record set; 11 has a three-year year and a short one after it.
    y.add(1, 10, on(2023, 4, 1), on(2024, 3, 31));
    y.add(2, 10, on(2023, 6, 1), on(2024, 5, 31));
    y.add(3, 11, on(2020, 1, 1), on(2022, 12, 31));
    y.add(4, 11, on(2023, 1, 1), on(2023, 1, 31));
    // This row is added last although it starts earliest, so its position is 4: positions follow
    // the record set, not the dates.
    y.add(5, 10, on(2022, 4, 1), on(2023, 3, 31));
    PlanYearRows rows;
    rows.read(y.rs);
    ASSERT_EQ(rows.size(), 5);

    struct Case {
        qint32 assignment;
        OADate date;
        int position;
        const char* why;
    };
    // Worked: 31 March 2023 lies only in row 4 (April 2022 to March 2023). 1 July 2023 lies in
    // rows 0 and 1, and the first wins. 15 April 2024 is past row 0's end on 31 March 2024, which
    // leaves row 1.
    const Case cases[] = {
        {10, on(2023, 4, 1), 0, "first day"},
        {10, on(2023, 3, 31), 4, "last day of the year before"},
        {10, on(2023, 7, 1), 0, "in two years: the first in the record set's order"},
        {10, on(2024, 4, 15), 1, "only the later year"},
        {10, on(2022, 3, 31), -1, "before every year"},
        {10, on(2024, 6, 1), -1, "after every year"},
        {11, on(2021, 6, 1), 2, "inside a long year that starts well before"},
        {11, on(2023, 1, 31), 3, "last day"},
        {11, on(2023, 4, 1), -1, "the other assignment's year"},
        {12, on(2023, 4, 1), -1, "no years at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows.find(c.assignment, c.date), c.position) << c.why;
    EXPECT_EQ(rows[2].Parent_Id, 11);
    EXPECT_EQ(rows[2].Start_Date, on(2020, 1, 1));
    // positionOf maps a bookmark back to the row's current position.
    EXPECT_EQ(rows.positionOf(rows[3].bookmark), 3);
}

TEST(PlanYearRows, ChangesGoToTheRecordSetAndTheIndexFollowsThem)
{
    Years y;
    y.add(1, 10, on(2023, 4, 1), on(2024, 3, 31));
    const Recordset::Bookmark second = y.add(2, 10, on(2024, 4, 1), on(2025, 3, 31));
    // Commits the rows just added, so afterwards only what the list writes counts as pending.
    y.rs.acceptChanges();
    PlanYearRows rows;
    rows.read(y.rs);
    ASSERT_EQ(rows.find(10, on(2024, 5, 1)), 1);

    // Moved to another assignment, with an amount only a double holds.
    rows.edit(1)
        .set(PlanYearColumn::Parent_Id, Value(20))
        .set(PlanYearColumn::Full_Entitlement, Value(1.0 / 3.0))
        .set(PlanYearColumn::Full_Taken, Value(2.0)); // not a column here: nothing happens
    // The Parent_Id edit re-keys the row in the index: 1 May 2024 is now found under assignment 20
    // and no longer under 10.
    EXPECT_EQ(rows.find(10, on(2024, 5, 1)), -1);
    EXPECT_EQ(rows.find(20, on(2024, 5, 1)), 1);
    // The Single column stores 1/3 as a float, so the value reads back rounded to float precision
    // rather than as the double that was set.
    EXPECT_EQ(rows[1].Full_Entitlement, double(float(1.0 / 3.0))) << "read back as the single column holds it";
    EXPECT_EQ(rows[1].Full_Taken, 0.0);
    // The edit reached the record set row itself, and that row is the only pending one.
    ASSERT_TRUE(y.rs.setBookmark(second));
    EXPECT_EQ(y.rs.value(QStringLiteral("Parent_Id")).toLong(), 20);
    ASSERT_EQ(y.rs.pendingRows().size(), 1u);
    EXPECT_EQ(y.rs.pendingRows().front().bookmark, second);

    // Added: found at once, and pending as a new row.
    const int added = rows.add([](PlanYearRows::Edit& row) {
        row.set(PlanYearColumn::Parent_Id, Value(10))
            .set(PlanYearColumn::Start_Date, Value(on(2022, 4, 1)))
            .set(PlanYearColumn::End_Date, Value(on(2023, 3, 31)));
    });
    // The new row takes the next position, 2. It is found by date without a fresh read, and the
    // record set now shows three rows.
    ASSERT_EQ(added, 2);
    EXPECT_EQ(rows.find(10, on(2022, 12, 25)), added);
    EXPECT_EQ(y.rs.visibleRowCount(), 3);

    // Removed: gone from the index and the positions, deleted in the record set.
    const Recordset::Bookmark first = rows[0].bookmark;
    // Removing position 0 moves every later row up by one, so the row added at 2 is now at 1.
    rows.remove(0);
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.positionOf(first), -1);
    EXPECT_EQ(rows.find(10, on(2023, 5, 1)), -1);
    EXPECT_EQ(rows.find(10, on(2022, 12, 25)), 1) << "the rows after it moved up";
    // The removed row is deleted in the record set, which leaves two visible rows.
    EXPECT_EQ(y.rs.visibleRowCount(), 2);
}

TEST(PlanAssignmentRows, ReadAsTheirObjectsWithChangesWrittenThrough)
{
    Recordset rs;
    rs.appendField(QStringLiteral("Ndx"), ValueType::Long);
    rs.appendField(QStringLiteral("Plan_Type"), ValueType::String);
    rs.appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs.appendField(QStringLiteral("End_Date"), ValueType::Date);
    rs.appendField(QStringLiteral("Reason"), ValueType::String);
    rs.appendField(QStringLiteral("Current_Valid_Start"), ValueType::Date);
    // End_Date is taken as a Value so that the open assignment can store Null.
    auto add = [&](int ndx, const QString& type, OADate start, const Value& end) {
        rs.AddNew();
        rs.setValue(QStringLiteral("Ndx"), Value(ndx));
        rs.setValue(QStringLiteral("Plan_Type"), Value(type));
        rs.setValue(QStringLiteral("Start_Date"), Value(start));
        rs.setValue(QStringLiteral("End_Date"), end);
        rs.Update();
    };
    add(7, QStringLiteral("Sick"), on(2020, 1, 1), Value(on(2022, 12, 31)));
    add(9, QStringLiteral("Sick"), on(2023, 1, 1), Value::null());
    // Commits both rows, so the single pending row seen later is the edit.
    rs.acceptChanges();

    PlanAssignmentRows rows;
    rows.read(rs, nullptr);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.positionOfNdx(9), 1);
    EXPECT_EQ(rows.positionOfNdx(8), -1);
    // A Null end date reads as an empty OADate, meaning the assignment is open. Reason was never
    // set, so it reads as an empty string while stored() still gives Null.
    EXPECT_EQ(rows.all()[1]->End_Date(), OADate()) << "open";
    EXPECT_EQ(rows.all()[0]->Reason(), QString());
    EXPECT_TRUE(rows.stored(0, PlanAssignmentColumn::Reason).isNull()) << "as stored, Null stays Null";
    // On 1 June 2024 only assignment 9 is in force: 7 ended on 31 December 2022, and 9 is open
    // from 1 January 2023.
    EXPECT_EQ(SelectPersonPlanAtDate(rows.all(), QStringLiteral("Sick"), on(2024, 6, 1)), rows.all()[1]);

    const OSPPlanPtr held = rows.all()[0];
    // The edit updates the object already handed out by all() and the record set row, which makes
    // exactly one pending row.
    rows.edit(0).set(PlanAssignmentColumn::Current_Valid_Start, Value(on(2021, 4, 1)));
    EXPECT_EQ(held->Current_Valid_Start(), on(2021, 4, 1)) << "the object held is the one updated";
    ASSERT_EQ(rs.pendingRows().size(), 1u);
    rs.MoveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("Current_Valid_Start")).toDate(), on(2021, 4, 1));
}

} // namespace
} // namespace osp
