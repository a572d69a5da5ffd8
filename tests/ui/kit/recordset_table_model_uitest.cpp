/*
 * Checks the table model that shows a record set's rows: how each field type is displayed and
 * aligned, and how money is formatted. Read-only mode must refuse every edit, while editable mode
 * writes each accepted edit straight into the record set's row. The model shows only the chosen
 * columns that exist, and it picks up a new sort or filter on refresh.
 */
#include "ui/kit/recordset_table_model.h"

#include <QDate>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

Value day(int y, int m, int d) { return Value::date(QDate(y, m, d)); }

// Two absences as the data layer hands them over: an identity, a date, a
// date-time, money, a flag, an amount and a text; the second with Nulls.
RecordsetPtr absences()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("Start_Time"), ValueType::Date);
    rs->appendField(QStringLiteral("Absence_Cost_To_Date"), ValueType::Currency);
    // Unpaid is an integer flag: -1 is shown checked and 0 unchecked.
    rs->appendField(QStringLiteral("Unpaid"), ValueType::Integer);
    rs->appendField(QStringLiteral("Working_Days_Lost"), ValueType::Double);
    rs->appendField(QStringLiteral("Notes"), ValueType::String);
    rs->setSource(QStringLiteral("DB_OSP_ABSENCE"), QStringLiteral("Ndx"));
    // The test expects Start_Time, a day count with a fraction, to show as 18 Mar 2024 09:00, and
    // the 12345000 ticks to show as 1,234.50.
    rs->appendFetchedRow({Value(11), day(2024, 3, 18), Value(OADate(45369.375)),
                          Value(Currency::fromTicks(12345000)), Value::integer(-1), Value(2.5),
                          Value(QStringLiteral("Influenza"))});
    rs->appendFetchedRow({Value(12), day(2024, 3, 25), Value::null(), Value(Currency::fromTicks(-7500)),
                          Value::integer(0), Value(10.0), Value::null()});
    return rs;
}

QString shown(const RecordsetTableModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

TEST(RecordsetTableModel, ShowsEachColumnByItsKind)
{
    RecordsetTableModel model(absences());
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 7);
    // The header turns the underscore in Start_Date into a space.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Start Date"));

    EXPECT_EQ(shown(model, 0, 0), QStringLiteral("11"));
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("18 Mar 2024"));
    EXPECT_EQ(shown(model, 0, 2), QStringLiteral("18 Mar 2024 09:00")) << "a date-time column keeps its time";
    EXPECT_EQ(shown(model, 0, 3), QStringLiteral("1,234.50"));
    // Ticks run ten thousand to the unit, so -7500 shows as -0.75.
    EXPECT_EQ(shown(model, 1, 3), QStringLiteral("-0.75"));
    EXPECT_EQ(shown(model, 0, 4), QString()) << "a flag is a check box, not a number";
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(shown(model, 0, 5), QStringLiteral("2.5"));
    // Whole doubles drop their decimals: 10.0 shows as 10.
    EXPECT_EQ(shown(model, 1, 5), QStringLiteral("10"));
    EXPECT_EQ(shown(model, 1, 2), QString()) << "Null shows blank";
    EXPECT_EQ(shown(model, 1, 6), QString());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid()) << "only flags have a check box";
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

TEST(RecordsetTableModel, MoneyTextGroupsThousands)
{
    // 9999 ticks round up to 1.00 and 1234567 to 123.46, while commas group every three digits and
    // the minus sign stays in front.
    const QPair<qint64, const char*> cases[] = {
        {0, "0.00"}, {9999, "1.00"}, {10000000, "1,000.00"}, {-12345678900, "-1,234,567.89"}, {1234567, "123.46"}};
    for (const auto& [ticks, text] : cases)
        EXPECT_EQ(moneyText(Currency::fromTicks(ticks)), QString::fromLatin1(text)) << ticks;
}

TEST(RecordsetTableModel, ReadOnlyRefusesEveryEdit)
{
    RecordsetPtr rs = absences();
    RecordsetTableModel model(rs, RecordsetTableModel::Mode::ReadOnly);
    // Every column, flags included, must lack both the editable and the checkable flag.
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex cell = model.index(0, column);
        EXPECT_FALSE(model.flags(cell) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) << column;
    }
    EXPECT_FALSE(model.setData(model.index(0, 6), QStringLiteral("changed")));
    EXPECT_FALSE(model.setData(model.index(0, 4), Qt::Unchecked, Qt::CheckStateRole));
    // Both refused edits leave nothing pending in the record set and the text unchanged.
    EXPECT_FALSE(rs->hasPendingChanges());
    EXPECT_EQ(shown(model, 0, 6), QStringLiteral("Influenza"));
}

TEST(RecordsetTableModel, EditableWritesEachEditIntoTheRow)
{
    RecordsetPtr rs = absences();
    RecordsetTableModel model(rs, RecordsetTableModel::Mode::Editable);
    // The Ndx column is not editable, and setData on it is refused.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable) << "the identity is the database's";
    EXPECT_FALSE(model.setData(model.index(0, 0), 99));

    // Editing row 1 moves the record set's cursor to that row, writes Notes and ends the edit at
    // once, leaving the row Modified with no edit in progress.
    EXPECT_TRUE(model.setData(model.index(1, 6), QStringLiteral("Fit note")));
    EXPECT_EQ(rs->value(QStringLiteral("Ndx")).toLong(), 12) << "the record set's current row is the one edited";
    EXPECT_EQ(rs->value(QStringLiteral("Notes")).toString(), QStringLiteral("Fit note"));
    EXPECT_EQ(rs->Status(), RowStatus::Modified);
    EXPECT_EQ(rs->EditMode(), EditModeEnum::adEditNone) << "each edit is complete; the batch is the caller's";

    EXPECT_TRUE(model.setData(model.index(0, 1), QDate(2024, 3, 19)));
    // Money text may carry grouping commas: 2,000.25 is stored as 20002500 ticks.
    EXPECT_TRUE(model.setData(model.index(0, 3), QStringLiteral("2,000.25")));
    EXPECT_TRUE(model.setData(model.index(0, 4), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0, 6), QString()));
    // The reads below use the cursor, so it is first put on row 0 by that row's bookmark.
    rs->setBookmark(rs->bookmarkAt(0));
    EXPECT_EQ(rs->value(QStringLiteral("Start_Date")).toDate(), OADate::fromQDate(QDate(2024, 3, 19)));
    EXPECT_EQ(rs->value(QStringLiteral("Absence_Cost_To_Date")).toCurrency(), Currency::fromTicks(20002500));
    EXPECT_FALSE(rs->value(QStringLiteral("Unpaid")).flag());
    EXPECT_TRUE(rs->value(QStringLiteral("Notes")).isNull()) << "an emptied cell is Null";
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("19 Mar 2024"));

    // Input that is not a date or an amount changes nothing.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("the 32nd")));
    EXPECT_FALSE(model.setData(model.index(0, 3), QStringLiteral("lots")));
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("19 Mar 2024"));
    EXPECT_EQ(shown(model, 0, 3), QStringLiteral("2,000.25"));
}

TEST(RecordsetTableModel, FollowsTheRecordSetsOrderAndChosenColumns)
{
    RecordsetPtr rs = absences();
    ASSERT_TRUE(rs->setSort(QStringLiteral("Start_Date DESC")));
    RecordsetTableModel model(rs, RecordsetTableModel::Mode::Editable);
    // Columns follow the order given and the unknown field is dropped, leaving Notes as column 0
    // and Start_Date as column 1.
    model.setColumns({QStringLiteral("Notes"), QStringLiteral("Start_Date"), QStringLiteral("No_Such_Field")});
    ASSERT_EQ(model.columnCount(), 2);
    // Sorted by Start_Date descending, row 0 is Ndx 12 from 25 March.
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("25 Mar 2024"));

    // An edited row stays where it is, as in the record set, until the set is sorted again.
    EXPECT_TRUE(model.setData(model.index(0, 1), QDate(2024, 3, 1)));
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("01 Mar 2024"));
    ASSERT_TRUE(rs->setSort(QStringLiteral("Start_Date DESC")));
    model.refresh();
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("18 Mar 2024"));
    EXPECT_EQ(shown(model, 1, 1), QStringLiteral("01 Mar 2024"));
    EXPECT_EQ(shown(model, 0, 0), QStringLiteral("Influenza"));

    // Rows that leave the filter leave the table.
    ASSERT_TRUE(rs->setFilter(QStringLiteral("Unpaid = 0")));
    model.refresh();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("01 Mar 2024"));
}

} // namespace
} // namespace osp::ui
