// Statements the data server keeps prepared between runs: they must read and
// write what a fresh statement would, on every database, whatever happened in
// between.
#include "data/cls_server_exe.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::test::DbTest;

namespace {

// Fixture whose helpers all go through the shared server(), so every statement text used here is
// one the server keeps prepared between calls.
class KeptStatementsTest : public DbTest {
protected:
    // Inserts one Sickness plan year that ends the day before the next anniversary. For example,
    // 2024-01-01 runs to 2024-12-31. Returns 1 only when ExecuteSQL answers "Success", so tests
    // compare the result against 1.
    long addPlanYear(int masterId, const QDate& start)
    {
        const QString ok = server().ExecuteSQL(
            QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Plan_Type, Start_Date, End_Date) VALUES (?, ?, ?, ?)"),
            {Value(masterId), Value(QStringLiteral("Sickness")), Value::date(start), Value::date(start.addYears(1).addDays(-1))});
        return ok == QStringLiteral("Success") ? 1 : 0;
    }
    // Returns -1 when FetchSQL gives a null recordset, so a failed read is never mistaken for a
    // count of zero.
    long countFor(int masterId)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"),
                                            {Value(masterId)});
        return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
    }
};

// Aliased literals and aggregates have no column in the table schema, yet each must come back as a
// value of its own type.
TEST_P(KeptStatementsTest, ColumnsTheSchemaDoesNotNameReadByTheirValues)
{
    ASSERT_EQ(addPlanYear(7, QDate(2024, 1, 1)), 1);
    RecordsetPtr rs = server().FetchSQL(
        QStringLiteral("SELECT COUNT(*) AS N, 1.5 AS Half, 'text' AS Word, MAX(Start_Date) AS Latest FROM DB_OSP_YEARLY_BREAKDOWN "
                       "WHERE Master_Id = ?"),
        {Value(7)});
    ASSERT_TRUE(rs) << server().lastError().toStdString();
    EXPECT_EQ(rs->value(QStringLiteral("N")).toLong(), 1);
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Half")).toDouble(), 1.5);
    EXPECT_EQ(rs->value(QStringLiteral("Word")).toString(), QStringLiteral("text"));
    // MAX over the single matching row, which was inserted as 2024-01-01.
    EXPECT_EQ(rs->value(QStringLiteral("Latest")).toDate().toQDate(), QDate(2024, 1, 1));

    // No rows: the expression columns are there, empty.
    RecordsetPtr none = server().FetchSQL(QStringLiteral("SELECT MAX(Start_Date) AS Latest FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"),
                                          {Value(8)});
    // An aggregate without GROUP BY still yields exactly one row when nothing matches, and MAX
    // over no rows is null rather than a default date.
    ASSERT_TRUE(none);
    ASSERT_EQ(none->RecordCount(), 1);
    EXPECT_TRUE(none->value(QStringLiteral("Latest")).isNull());
}

// The kept COUNT text runs four times here, and each run must reflect the table as it stands at
// that moment.
TEST_P(KeptStatementsTest, AKeptReadSeesRowsWrittenSinceItsLastRun)
{
    EXPECT_EQ(countFor(3), 0);
    ASSERT_EQ(addPlanYear(3, QDate(2023, 4, 1)), 1);
    EXPECT_EQ(countFor(3), 1);
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_EQ(addPlanYear(3, QDate(2024, 4, 1)), 1);
    EXPECT_EQ(countFor(3), 2) << "a read inside the transaction sees its own writes";
    // Rolling back removes only the 2024 row, so the same kept read must drop from 2 back to 1.
    ASSERT_TRUE(server().RollbackTrans());
    EXPECT_EQ(countFor(3), 1);
}

TEST_P(KeptStatementsTest, MoreStatementsThanAreKeptStillReadTheirOwnResults)
{
    // More distinct texts than the server keeps: the first ones are dropped and prepared again.
    for (int round = 0; round < 2; ++round) {
        // Each n makes a distinct text, giving 80 per round. The second round re-runs texts that
        // were dropped and prepared again.
        for (int n = 0; n < 80; ++n) {
            const QString sql = QStringLiteral("SELECT ? + %1 AS Total").arg(n);
            RecordsetPtr rs = server().FetchSQL(sql, {Value(1000)});
            ASSERT_TRUE(rs) << sql.toStdString() << ": " << server().lastError().toStdString();
            // The bound value is added to the literal in the text, so n = 5 must give 1005. A
            // stale statement reused for another text would give a different total.
            EXPECT_EQ(rs->value(QStringLiteral("Total")).toLong(), 1000 + n) << "round " << round;
        }
    }
}

TEST_P(KeptStatementsTest, AFinishedReadHoldsNothingOpen)
{
    // The table is created here so that dropping it cannot disturb the shared schema.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TABLE Scratch_Reads (Id INTEGER, Name VARCHAR(20))")), QStringLiteral("Success"));
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO Scratch_Reads (Id, Name) VALUES (?, ?)"), {Value(1), Value(QStringLiteral("a"))}),
              QStringLiteral("Success"));
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM Scratch_Reads WHERE Id = ?"), {Value(1)});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(QStringLiteral("Name")).toString(), QStringLiteral("a"));
    // A statement left open would keep the table in use.
    EXPECT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE Scratch_Reads")), QStringLiteral("Success")) << server().lastError().toStdString();
    // After the drop, the kept text must fail instead of answering from the statement prepared
    // before.
    EXPECT_FALSE(server().FetchSQL(QStringLiteral("SELECT * FROM Scratch_Reads WHERE Id = ?"), {Value(1)}));
}

TEST_P(KeptStatementsTest, WrongNumberOfValuesIsAFailedReadNotACrash)
{
    const QString sql = QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Plan_Type = ?");
    // One value for two placeholders must give a null recordset with lastError set. Three values
    // must fail the same way.
    EXPECT_FALSE(server().FetchSQL(sql, {Value(1)}));
    EXPECT_FALSE(server().lastError().isEmpty());
    EXPECT_FALSE(server().FetchSQL(sql, {Value(1), Value(QStringLiteral("Sickness")), Value(2)}));
    // The exact count still succeeds after the two failed bindings of the same text.
    EXPECT_TRUE(server().FetchSQL(sql, {Value(1), Value(QStringLiteral("Sickness"))})) << server().lastError().toStdString();
}

TEST_P(KeptStatementsTest, ANewLogOnReadsThroughItsOwnConnection)
{
    ASSERT_EQ(addPlanYear(5, QDate(2022, 1, 1)), 1);
    EXPECT_EQ(countFor(5), 1);
    // The statements kept for the old connection go with it.
    ASSERT_EQ(server().LoginDB(database().dataSource(), database().databaseName(), database().user(), database().password()),
              QStringLiteral("Success"));
    // The row written before the new login is still counted, now through a statement prepared on
    // the new connection.
    EXPECT_EQ(countFor(5), 1);
    ASSERT_EQ(addPlanYear(5, QDate(2023, 1, 1)), 1);
    EXPECT_EQ(countFor(5), 2);
}

TEST_P(KeptStatementsTest, WritesTellHowManyRowsTheyChangedEveryTimeTheyRun)
{
    // Master 9 gets plan years starting 2020, 2021 and 2022.
    for (int year = 2020; year < 2023; ++year)
        ASSERT_EQ(addPlanYear(9, QDate(year, 1, 1)), 1);
    const QString update = QStringLiteral("UPDATE DB_OSP_YEARLY_BREAKDOWN SET Notes = ? WHERE Master_Id = ? AND Start_Date >= ?");
    struct Case {
        QDate from;
        int changed;
    };
    // The same text again and again: the first run and the later ones go different ways on some databases.
    for (const Case& c : {Case{QDate(2021, 1, 1), 2}, Case{QDate(2030, 1, 1), 0}, Case{QDate(2019, 1, 1), 3}, Case{QDate(2022, 1, 1), 1}}) {
        ASSERT_EQ(server().ExecuteSQL(update, {Value(QStringLiteral("seen")), Value(9), Value::date(c.from)}), QStringLiteral("Success"))
            << server().lastError().toStdString();
        EXPECT_EQ(server().rowsAffected(), c.changed) << c.from.toString(Qt::ISODate).toStdString();
    }
    const QString remove = QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Start_Date < ?");
    // Dates before 2022 match 2020 and 2021, so 2 rows go and 1 stays.
    ASSERT_EQ(server().ExecuteSQL(remove, {Value(9), Value::date(QDate(2022, 1, 1))}), QStringLiteral("Success"));
    EXPECT_EQ(server().rowsAffected(), 2);
    EXPECT_EQ(countFor(9), 1);

    // A refused write changes nothing and says so.
    const QString insert = QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Plan_Type) VALUES (?, ?)");
    // The database refuses a null Master_Id. rowsAffected must read 0, not the 2 left over from
    // the delete.
    EXPECT_EQ(server().ExecuteSQL(insert, {Value::null(), Value(QStringLiteral("Sickness"))}), QStringLiteral("Failure"));
    EXPECT_EQ(server().rowsAffected(), 0);
    EXPECT_FALSE(server().lastError().isEmpty());
    // The same insert text still works with a valid value, bringing master 9 to 2 rows.
    EXPECT_EQ(server().ExecuteSQL(insert, {Value(9), Value(QStringLiteral("Sickness"))}), QStringLiteral("Success"))
        << server().lastError().toStdString();
    EXPECT_EQ(countFor(9), 2);
}

// The TEST_P cases above run only through this instantiation, once per database parameter it
// supplies.
OSP_INSTANTIATE_DB_TESTS(KeptStatementsTest);

} // namespace
