// Cursor, editing, bookmarks, clones and batch bookkeeping of the client record set.
#include "data/recordset_test_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace osp;
using osp::testing::makePeople;
using osp::testing::namesByCursor;
using osp::testing::namesByIndex;

namespace {

// Each test file defines its own copy of this helper inside its anonymous namespace, so the two
// copies cannot clash at link time.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

QString currentName(const Recordset& rs)
{
    return rs.value("Name").toString();
}

// ---- structure ----------------------------------------------------------------

TEST(RecordsetFields, AreFoundByNameWithoutRegardToCase)
{
    auto rs = makePeople();
    EXPECT_EQ(rs->FieldCount(), 5);
    // fieldIndex ignores case and counts from 0, so Start_Date, the third field, is 2. A name that
    // is not found gives -1.
    EXPECT_EQ(rs->fieldIndex("start_date"), 2);
    EXPECT_EQ(rs->fieldIndex("START_DATE"), 2);
    EXPECT_EQ(rs->fieldIndex("Nope"), -1);
    EXPECT_EQ(rs->field(2).name, QStringLiteral("Start_Date"));
    // An out-of-range index gives a field with an empty name rather than failing.
    EXPECT_EQ(rs->field(99).name, QString());
    EXPECT_EQ(rs->fieldNames(), names({"Ndx", "Name", "Start_Date", "Days", "Reason"}));
    EXPECT_EQ(rs->value("REASON").toString(), QStringLiteral("Sick"));
    // Unknown names give Empty, not Null, both through value() and through operator[].
    EXPECT_TRUE(rs->value("Nope").isEmpty());
    EXPECT_TRUE((*rs)["nope"].isEmpty());
}

TEST(RecordsetFields, CannotBeAddedOnceThereAreRowsOrTwice)
{
    Recordset rs;
    // appendField returns the new field's index, or -1 when refused. "a" repeats "A" when case is
    // ignored, and "B" comes after a row has already been fetched.
    EXPECT_EQ(rs.appendField("A", ValueType::Long), 0);
    EXPECT_EQ(rs.appendField("a", ValueType::String), -1);
    rs.appendFetchedRow({1});
    EXPECT_EQ(rs.appendField("B", ValueType::Long), -1);
    EXPECT_EQ(rs.FieldCount(), 1);
}

TEST(RecordsetFields, FetchedValuesTakeTheFieldTypes)
{
    Recordset rs;
    rs.appendField("D", ValueType::Date);
    rs.appendField("N", ValueType::Long);
    rs.appendField("T", ValueType::String);
    // Fetched text is converted to each field's declared type. The row is one value short, so the
    // missing T value becomes Null.
    rs.appendFetchedRow({"2020-03-05", "12"}); // one value short, as text
    EXPECT_EQ(rs.value("D").type(), ValueType::Date);
    EXPECT_EQ(rs.value("D").toDate().toQDate(), QDate(2020, 3, 5));
    EXPECT_EQ(rs.value("N").type(), ValueType::Long);
    EXPECT_EQ(rs.value("N").toLong(), 12);
    EXPECT_TRUE(rs.value("T").isNull());
}

// ---- cursor -----------------------------------------------------------------------

TEST(RecordsetCursor, EmptySetIsAtBothEnds)
{
    Recordset rs;
    rs.appendField("A", ValueType::Long);
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.RecordCount(), 0);
    // With no rows at all, the position is adPosUnknown rather than BOF or EOF. The moves below do
    // nothing harmful, and every edit, delete or positioning call is refused.
    EXPECT_EQ(rs.AbsolutePosition(), adPosUnknown);
    rs.MoveFirst();
    rs.MoveNext();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF() && rs.EOF_());
    EXPECT_TRUE(rs.value("A").isEmpty());
    EXPECT_EQ(rs.bookmark(), -1);
    EXPECT_FALSE(rs.setValue("A", 1));
    EXPECT_FALSE(rs.Delete());
    EXPECT_FALSE(rs.setAbsolutePosition(1));
}

TEST(RecordsetCursor, FetchedRowsStartOnTheFirstRow)
{
    auto rs = makePeople();
    EXPECT_FALSE(rs->BOF());
    EXPECT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smith"));
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST(RecordsetCursor, MovesStopAtTheEnds)
{
    auto rs = makePeople();
    // Stepping before the first row parks the cursor at BOF. A second MovePrevious stays there,
    // and a single MoveNext returns to Smith. At either end, value() gives Empty and bookmark()
    // gives -1.
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
    EXPECT_TRUE(rs->value("Name").isEmpty());
    rs->MovePrevious();
    EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
    rs->MoveNext();
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smith"));

    rs->MoveLast();
    EXPECT_EQ(currentName(*rs), QStringLiteral("Brown"));
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
    EXPECT_FALSE(rs->BOF());
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
    EXPECT_EQ(rs->bookmark(), -1);
    rs->MoveNext();
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
    rs->MovePrevious();
    EXPECT_EQ(currentName(*rs), QStringLiteral("Brown"));
}

TEST(RecordsetCursor, MoveByRowsAndAbsolutePosition)
{
    struct Case {
        long from;
        long rows;
        long expected;
    };
    // Move is relative to the current row and stops at the ends. For example, 1 + 5 passes row 5
    // and lands on EOF, and 2 - 10 lands on BOF. Each case first sets its start position on the
    // same recordset.
    const Case cases[] = {{1, 2, 3}, {3, -2, 1}, {2, 0, 2}, {1, 4, 5}, {1, 5, adPosEOF},
                          {5, -5, adPosBOF}, {2, -10, adPosBOF}, {2, 10, adPosEOF}};
    auto rs = makePeople();
    for (const Case& c : cases) {
        ASSERT_TRUE(rs->setAbsolutePosition(c.from));
        rs->Move(c.rows);
        EXPECT_EQ(rs->AbsolutePosition(), c.expected) << c.from << " + " << c.rows;
    }
    // Valid positions run from 1 to RecordCount. The last case left the cursor at EOF, and the
    // refused calls must keep it there.
    EXPECT_FALSE(rs->setAbsolutePosition(0));
    EXPECT_FALSE(rs->setAbsolutePosition(6));
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF); // a refused position leaves the cursor alone
}

TEST(RecordsetCursor, FilterThatMatchesNothingLeavesBothEnds)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setFilter("Ndx > 100"));
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(rs->RecordCount(), 0);
    // A filter that matches nothing reports the same position as a set with no rows.
    EXPECT_EQ(rs->AbsolutePosition(), adPosUnknown);
}

// ---- editing ----------------------------------------------------------------------

TEST(RecordsetEdit, AssignmentStartsAnEditThatCancelRestores)
{
    auto rs = makePeople();
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    // Assignment starts an edit, and the new value shows at once while OriginalValue keeps the
    // fetched one. Status and pending changes do not move until Update.
    ASSERT_TRUE(rs->setValue("name", "Smythe"));
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditInProgress);
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smythe"));
    EXPECT_EQ(rs->OriginalValue("Name").toString(), QStringLiteral("Smith"));
    EXPECT_EQ(rs->Status(), RowStatus::Unmodified);
    EXPECT_FALSE(rs->hasPendingChanges());
    // CancelUpdate throws the edit away and the fetched value shows again.
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smith"));
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST(RecordsetEdit, UpdateMarksTheRowModifiedUntilTheValuesAreTheOriginalAgain)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setValue("Days", 4));
    // Update commits the edit and marks the row Modified. The int 4 is stored as a Double, the
    // type of the Days field.
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    EXPECT_EQ(rs->Status(), RowStatus::Modified);
    EXPECT_EQ(rs->value("Days").type(), ValueType::Double);
    EXPECT_EQ(rs->value("Days").toDouble(), 4.0);
    EXPECT_EQ(rs->OriginalValue("Days").toDouble(), 2.5);
    EXPECT_TRUE(rs->hasPendingChanges());

    // Setting Days back to its original 2.5 and updating returns the row to Unmodified, so the
    // row's values are compared against its originals.
    ASSERT_TRUE(rs->setValue("Days", 2.5));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->Status(), RowStatus::Unmodified);
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST(RecordsetEdit, AssignmentConvertsOrIsRefused)
{
    auto rs = makePeople();
    // Date text is parsed on assignment. Text that cannot be converted is refused, and the old
    // value stays, so Days is still 2.5.
    ASSERT_TRUE(rs->setValue("Start_Date", "05 April 2020"));
    EXPECT_EQ(rs->value("Start_Date").type(), ValueType::Date);
    EXPECT_EQ(rs->value("Start_Date").toDate().toQDate(), QDate(2020, 4, 5));
    EXPECT_FALSE(rs->setValue("Start_Date", "not a date"));
    EXPECT_FALSE(rs->setValue("Days", "lots"));
    EXPECT_EQ(rs->value("Days").toDouble(), 2.5);
    EXPECT_TRUE(rs->setValue("Days", Value::null()));
    EXPECT_TRUE(rs->value("Days").isNull());
    // Null and Empty are both accepted, and Empty is stored as Null. An unknown name or index is
    // refused.
    EXPECT_TRUE(rs->setValue("Days", Value()));          // Empty is stored as Null
    EXPECT_TRUE(rs->value("Days").isNull());
    EXPECT_FALSE(rs->setValue("Nope", 1));
    EXPECT_FALSE(rs->setValue(99, 1));
}

TEST(RecordsetEdit, ReadOnlyFieldsAndRecordsetsRefuseChanges)
{
    auto rs = makePeople();
    // A refused assignment does not start an edit, so EditMode stays adEditNone.
    EXPECT_FALSE(rs->setValue("Ndx", 9)); // identity
    EXPECT_EQ(rs->value("Ndx").toLong(), 1);
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);

    // Once the recordset is marked read-only, assignment, AddNew and Delete are all refused, and
    // nothing becomes pending.
    rs->setReadOnly(true);
    EXPECT_TRUE(rs->isReadOnly());
    EXPECT_FALSE(rs->setValue("Name", "X"));
    EXPECT_FALSE(rs->AddNew());
    EXPECT_FALSE(rs->Delete());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST(RecordsetEdit, MovingOffTheRowKeepsTheEdit)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setValue("Name", "Smythe"));
    // Moving off the row commits the edit as Update would, so the row is Modified when the cursor
    // comes back.
    rs->MoveNext();
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    rs->MoveFirst();
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smythe"));
    EXPECT_EQ(rs->Status(), RowStatus::Modified);
}

TEST(RecordsetEdit, AddNewGivesANullRowAtTheEnd)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    // AddNew always places the new row last, here at position 6 even though the cursor was on 2.
    // Every value and every original is Null.
    ASSERT_TRUE(rs->AddNew());
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditAdd);
    EXPECT_EQ(rs->Status(), RowStatus::New);
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->AbsolutePosition(), 6);
    for (int f = 0; f < rs->FieldCount(); ++f)
        EXPECT_TRUE(rs->value(f).isNull()) << f;
    EXPECT_TRUE(rs->OriginalValue("Name").isNull());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    // After Update an added row stays New, not Modified, and its originals stay Null.
    EXPECT_EQ(rs->Status(), RowStatus::New);
    EXPECT_TRUE(rs->OriginalValue("Name").isNull());
    EXPECT_EQ(namesByCursor(*rs), names({"Smith", "O'Brien", "jones", "Adams", "Brown", "Evans"}));
}

TEST(RecordsetEdit, CancelledAddNewDisappearsAndTheCursorReturns)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    const auto obrien = rs->bookmark();
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    // Cancelling an add removes the row and returns the cursor to the row it was on before AddNew,
    // O'Brien's bookmark.
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->bookmark(), obrien);
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_TRUE(rs->pendingRows().empty());
}

TEST(RecordsetEdit, AddNewIsCommittedByMovingOrByAnotherAddNew)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    // A second AddNew commits the first new row, and MoveFirst commits the second. Both are
    // pending in the order they were added; values[1] is the Name field.
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Frost"));
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 7);
    const auto pending = rs->pendingRows();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].values[1].toString(), QStringLiteral("Evans"));
    EXPECT_EQ(pending[1].values[1].toString(), QStringLiteral("Frost"));
}

TEST(RecordsetEdit, DeleteLeavesTheVisibleRowsAndTheCursorOnTheDeletedRow)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    // Delete leaves the cursor on the deleted row without BOF or EOF, but the row no longer
    // counts. Its values read as Empty, and a second Delete or any assignment is refused.
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(rs->Status(), RowStatus::Deleted);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_FALSE(rs->BOF());
    EXPECT_FALSE(rs->EOF_());
    EXPECT_TRUE(rs->value("Name").isEmpty());
    EXPECT_FALSE(rs->Delete());
    EXPECT_FALSE(rs->setValue("Name", "X"));
    // MoveNext from a deleted row goes to the row that followed it. Positions are renumbered, so
    // jones is now 2.
    rs->MoveNext(); // the row that followed
    EXPECT_EQ(currentName(*rs), QStringLiteral("jones"));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(namesByCursor(*rs), names({"Smith", "jones", "Adams", "Brown"}));

    ASSERT_TRUE(rs->setAbsolutePosition(2));
    ASSERT_TRUE(rs->Delete());
    // MovePrevious from a deleted row goes to the row before it.
    rs->MovePrevious(); // the row before
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smith"));
}

TEST(RecordsetEdit, DeletingEveryRowEndsAtBothEnds)
{
    auto rs = makePeople();
    int deleted = 0;
    rs->MoveFirst();
    // After each Delete, MoveNext reaches the next live row. So there are exactly five deletes
    // before EOF, and all five rows are pending as deletions.
    while (!rs->EOF_()) {
        ASSERT_TRUE(rs->Delete());
        ++deleted;
        rs->MoveNext();
    }
    EXPECT_EQ(deleted, 5);
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->pendingRows().size(), 5u);
}

TEST(RecordsetEdit, DeletingANewRowLeavesNothingPending)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    ASSERT_TRUE(rs->Update());
    // Deleting a row that is New drops it entirely, so nothing is pending and the count is back to
    // 5.
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_FALSE(rs->hasPendingChanges());

    // Also while the row is still being added.
    ASSERT_TRUE(rs->AddNew());
    // A Delete during AddNew also ends the add.
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_FALSE(rs->hasPendingChanges());
}

TEST(RecordsetEdit, DeleteDropsAnEditInProgress)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setValue("Name", "Smythe"));
    // Delete discards the uncommitted edit, so the pending deleted row holds the fetched Smith,
    // not "Smythe".
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone);
    const auto pending = rs->pendingRows();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].status, RowStatus::Deleted);
    EXPECT_EQ(pending[0].values[1].toString(), QStringLiteral("Smith"));
}

// ---- bookmarks ------------------------------------------------------------------------

TEST(RecordsetBookmark, SurvivesSortAndFilter)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setAbsolutePosition(2));
    const auto obrien = rs->bookmark();
    ASSERT_GE(obrien, 0);

    ASSERT_TRUE(rs->setSort("Name DESC"));
    // A bookmark names a row whatever its position. Under Name DESC, with case ignored, O'Brien is
    // second.
    ASSERT_TRUE(rs->setBookmark(obrien));
    EXPECT_EQ(currentName(*rs), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs->AbsolutePosition(), 2); // Smith, O'Brien, ...

    ASSERT_TRUE(rs->setFilter("Reason = 'Holiday' OR Reason = 'Sick'"));
    ASSERT_TRUE(rs->setBookmark(obrien));
    EXPECT_EQ(currentName(*rs), QStringLiteral("O'Brien"));

    // Filtered out: refused, and the cursor stays where it was.
    ASSERT_TRUE(rs->setFilter("Reason = 'Sick'"));
    rs->MoveLast();
    const auto before = rs->bookmark();
    // A row hidden by the filter, or a bookmark that names no row, is refused, and the cursor
    // keeps its row.
    EXPECT_FALSE(rs->setBookmark(obrien));
    EXPECT_EQ(rs->bookmark(), before);
    EXPECT_FALSE(rs->setBookmark(12345));
}

TEST(RecordsetBookmark, IsGoneOnceTheRowIsDeleted)
{
    auto rs = makePeople();
    const auto smith = rs->bookmark();
    ASSERT_TRUE(rs->Delete());
    rs->MoveNext();
    // Once a row is deleted its bookmark is refused. The cursor stays on O'Brien, where MoveNext
    // took it.
    EXPECT_FALSE(rs->setBookmark(smith));
    EXPECT_EQ(currentName(*rs), QStringLiteral("O'Brien"));
}

// ---- clones ------------------------------------------------------------------------------

TEST(RecordsetClone, StartsUnsortedUnfilteredOnTheFirstRow)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setSort("Name"));
    ASSERT_TRUE(rs->setFilter("Reason = 'Sick'"));
    rs->MoveLast();
    // The clone starts unsorted, unfiltered and on row 1, even though the source was sorted,
    // filtered and on its last row.
    auto clone = rs->Clone();
    EXPECT_EQ(clone->Sort(), QString());
    EXPECT_EQ(clone->Filter(), QString());
    EXPECT_EQ(clone->AbsolutePosition(), 1);
    EXPECT_EQ(namesByIndex(*clone), names({"Smith", "O'Brien", "jones", "Adams", "Brown"}));
    // Its own sort and filter leave the original alone.
    ASSERT_TRUE(clone->setFilter("Ndx = 4"));
    EXPECT_EQ(namesByIndex(*rs), names({"jones", "Smith"}));
    EXPECT_EQ(currentName(*rs), QStringLiteral("Smith"));
}

TEST(RecordsetClone, SharesTheRows)
{
    auto rs = makePeople();
    auto clone = rs->Clone();
    // A change through the clone is seen through the original.
    ASSERT_TRUE(clone->setAbsolutePosition(2));
    const auto obrien = clone->bookmark();
    // The rows are shared between the two, so an update through the clone shows through the
    // original, with Status Modified.
    ASSERT_TRUE(clone->setValue("Days", 12));
    ASSERT_TRUE(clone->Update());
    ASSERT_TRUE(rs->setBookmark(obrien));
    EXPECT_EQ(rs->value("Days").toDouble(), 12.0);
    EXPECT_EQ(rs->Status(), RowStatus::Modified);

    // A row being added shows in the other only once updated.
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    // A row still being added through one view is not counted by the other until Update commits
    // it.
    EXPECT_EQ(clone->RecordCount(), 5);
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(clone->RecordCount(), 6);
    EXPECT_EQ(namesByIndex(*clone).last(), QStringLiteral("Evans"));
    EXPECT_EQ(rs->pendingRows().size(), clone->pendingRows().size());

    // A delete through the original leaves the clone's rows too.
    ASSERT_TRUE(rs->setBookmark(obrien));
    // A delete through either view removes the row from both, and the other view also refuses its
    // bookmark.
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(clone->RecordCount(), 5);
    EXPECT_FALSE(clone->setBookmark(obrien));
}

TEST(RecordsetClone, CursorOnARowDeletedThroughAnotherCloneMovesOnFromIt)
{
    auto rs = makePeople();
    auto clone = rs->Clone();
    ASSERT_TRUE(rs->setAbsolutePosition(3));      // jones
    ASSERT_TRUE(clone->setAbsolutePosition(3));
    // The original's cursor is still on jones, which was deleted through the clone. It reads as
    // Deleted and Empty, and MoveNext continues to Adams.
    ASSERT_TRUE(clone->Delete());
    EXPECT_EQ(rs->Status(), RowStatus::Deleted);
    EXPECT_TRUE(rs->value("Name").isEmpty());
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->MoveNext();
    EXPECT_EQ(currentName(*rs), QStringLiteral("Adams"));

    // A cursor elsewhere keeps its row when rows before it go.
    ASSERT_TRUE(rs->setAbsolutePosition(4)); // Brown
    clone->MoveFirst();
    // Deleting Smith, the row before Brown, renumbers Brown from 4 to 3 without moving the
    // original's cursor off it.
    ASSERT_TRUE(clone->Delete());
    EXPECT_EQ(currentName(*rs), QStringLiteral("Brown"));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
}

TEST(RecordsetClone, RowsAddedThroughACloneFollowTheFilter)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setFilter("Reason = 'Sick'"));
    auto clone = rs->Clone();
    // The clone is unfiltered, so it counts all 7 rows (5 plus 2). The original shows only the
    // added row that meets its Sick filter.
    for (const char* reason : {"Sick", "Holiday"}) {
        ASSERT_TRUE(clone->AddNew());
        ASSERT_TRUE(clone->setValue("Name", QString::fromUtf8(reason) + QStringLiteral(" row")));
        ASSERT_TRUE(clone->setValue("Reason", reason));
        ASSERT_TRUE(clone->Update());
    }
    EXPECT_EQ(namesByIndex(*rs), names({"Smith", "jones", "Sick row"}));
    EXPECT_EQ(clone->RecordCount(), 7);
}

// ---- grid access ---------------------------------------------------------------------------

TEST(RecordsetGrid, FollowsSortAndFilterAndShowsTheEditInProgress)
{
    auto rs = makePeople();
    ASSERT_TRUE(rs->setSort("Days"));
    EXPECT_EQ(rs->visibleRowCount(), 5);
    // Sorted by Days, the order is jones (Null), Adams (0), Brown, Smith (2.5) and O'Brien (10).
    // The index-based calls count visible rows from 0.
    EXPECT_EQ(namesByIndex(*rs), names({"jones", "Adams", "Brown", "Smith", "O'Brien"}));
    rs->MoveFirst();
    EXPECT_EQ(rs->bookmarkAt(0), rs->bookmark());
    // An index outside the visible rows gives bookmark -1, and a row or field index out of range
    // gives Empty.
    EXPECT_EQ(rs->bookmarkAt(5), -1);
    EXPECT_EQ(rs->bookmarkAt(-1), -1);
    EXPECT_TRUE(rs->valueAt(5, 0).isEmpty());
    EXPECT_TRUE(rs->valueAt(0, 9).isEmpty());

    ASSERT_TRUE(rs->setAbsolutePosition(2));
    ASSERT_TRUE(rs->setValue("Name", "Adamson"));
    // Position 2 is Adams, at index 1. valueAt shows the uncommitted edit before Update.
    EXPECT_EQ(rs->valueAt(1, 1).toString(), QStringLiteral("Adamson"));

    ASSERT_TRUE(rs->setFilter("Days >= 1"));
    EXPECT_EQ(rs->visibleRowCount(), 3);
    EXPECT_EQ(namesByIndex(*rs), names({"Brown", "Smith", "O'Brien"}));
}

// ---- batch bookkeeping ------------------------------------------------------------------------

TEST(RecordsetBatch, PendingRowsInCreationOrderAndAcceptChanges)
{
    // pendingRows follows creation order, not the Name sort. O'Brien (created second) comes before
    // jones (third), and the added Evans comes last.
    auto rs = makePeople();
    ASSERT_TRUE(rs->setSort("Name")); // the pending order does not follow the sort
    ASSERT_TRUE(rs->Find("Name = 'jones'"));
    ASSERT_TRUE(rs->Delete());
    // After jones is deleted, the Name order is Adams, Brown, O'Brien, Smith, so index 2 is
    // O'Brien.
    ASSERT_TRUE(rs->setBookmark(rs->bookmarkAt(2))); // O'Brien
    ASSERT_TRUE(rs->setValue("Days", 11));
    ASSERT_TRUE(rs->Update());
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->setValue("Name", "Evans"));
    ASSERT_TRUE(rs->Update());
    const auto evans = rs->bookmark();

    const auto pending = rs->pendingRows();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].status, RowStatus::Modified);
    EXPECT_EQ(pending[0].values[1].toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(pending[0].values[3].toDouble(), 11.0);
    EXPECT_EQ(pending[0].original[3].toDouble(), 10.0);
    EXPECT_EQ(pending[1].status, RowStatus::Deleted);
    EXPECT_EQ(pending[1].values[1].toString(), QStringLiteral("jones"));
    EXPECT_EQ(pending[2].status, RowStatus::New);
    EXPECT_EQ(pending[2].bookmark, evans);
    EXPECT_TRUE(pending[2].original[1].isNull());

    // The identity the database gave the added row.
    rs->setValueByBookmark(evans, rs->fieldIndex("Ndx"), 42);
    // acceptChanges drops deleted rows and turns current values into originals. The count is 5 - 1
    // + 1 = 5.
    rs->acceptChanges();
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_TRUE(rs->pendingRows().empty());
    EXPECT_EQ(rs->RecordCount(), 5);
    ASSERT_TRUE(rs->setBookmark(evans));
    EXPECT_EQ(rs->value("Ndx").toLong(), 42);
    EXPECT_EQ(rs->Status(), RowStatus::Unmodified);
    EXPECT_EQ(rs->OriginalValue("Ndx").toLong(), 42);
    // Starting from bookmarkAt(0) makes Find search the whole sorted order from the top.
    ASSERT_TRUE(rs->Find("Name = 'O''Brien'", 0, SearchDirection::adSearchForward, rs->bookmarkAt(0)));
    EXPECT_EQ(rs->OriginalValue("Days").toDouble(), 11.0);
    auto clone = rs->Clone();
    // A fresh clone shows creation order: jones is gone and Evans is last.
    EXPECT_EQ(namesByIndex(*clone), names({"Smith", "O'Brien", "Adams", "Brown", "Evans"}));
}

TEST(RecordsetBatch, ReadBackOnAnUnmodifiedRowDoesNotMakeItPending)
{
    auto rs = makePeople();
    // Writing by bookmark changes the value without starting an edit or making an Unmodified row
    // pending.
    rs->setValueByBookmark(rs->bookmark(), 0, 77);
    EXPECT_EQ(rs->value("Ndx").toLong(), 77);
    EXPECT_FALSE(rs->hasPendingChanges());
    // A bookmark that names no row, or a field index out of range, is ignored, and Ndx stays 77.
    rs->setValueByBookmark(-5, 0, 1); // no such row: ignored
    rs->setValueByBookmark(rs->bookmark(), 42, 1);
    EXPECT_EQ(rs->value("Ndx").toLong(), 77);
}

TEST(RecordsetBatch, ResyncCallsTheResyncer)
{
    auto rs = makePeople();
    // Resync without a resyncer returns false.
    EXPECT_FALSE(rs->Resync());

    ASSERT_TRUE(rs->setValue("Days", 9));
    ASSERT_TRUE(rs->Update());
    int calls = 0;
    // The resyncer gets the recordset and calls refreshRow for each visible row, forcing Days to
    // 7.0. refreshRow sets both the value and the original, so the Modified row is no longer
    // pending.
    rs->setResyncer([&calls](Recordset& target) {
        ++calls;
        for (int i = 0; i < target.visibleRowCount(); ++i)
            target.refreshRow(target.bookmarkAt(i),
                              {target.valueAt(i, 0), target.valueAt(i, 1), target.valueAt(i, 2), 7.0,
                               target.valueAt(i, 4)});
        return true;
    });
    EXPECT_TRUE(rs->Resync());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rs->value("Days").toDouble(), 7.0);
    EXPECT_EQ(rs->OriginalValue("Days").toDouble(), 7.0);
    EXPECT_FALSE(rs->hasPendingChanges());

    // An exception thrown by the resyncer becomes a false return instead of leaving Resync.
    rs->setResyncer([](Recordset&) -> bool { throw std::runtime_error("lost connection"); });
    EXPECT_FALSE(rs->Resync());
}

TEST(RecordsetBatch, SourceIsKept)
{
    Recordset rs;
    // sourceTable is empty until setSource stores the table and its key field.
    EXPECT_EQ(rs.sourceTable(), QString());
    rs.setSource("DB_OSP_ABSENCE", "Ndx");
    EXPECT_EQ(rs.sourceTable(), QStringLiteral("DB_OSP_ABSENCE"));
    EXPECT_EQ(rs.keyField(), QStringLiteral("Ndx"));
}

} // namespace
