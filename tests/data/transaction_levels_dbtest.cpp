#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::test::DbTest;

namespace {

class AllOrNothingTransactionTest : public DbTest {
protected:
    bool addAbsence(int masterId)
    {
        return server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date) "
                                                  "VALUES (?, 'Sick', ?, ?)"),
                                   {Value(masterId), Value::date(QDate(2020, 1, 1)), Value::date(QDate(2020, 1, 1))})
            == QLatin1String("Success");
    }
    long absences()
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_ABSENCE"));
        return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
    }
};

// The batches inside one employee's work cost no savepoint round trips.
TEST_P(AllOrNothingTransactionTest, InnerLevelsSendNoStatement)
{
    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    const qint64 before = server().statementCount();
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_TRUE(server().CommitTrans());
    ASSERT_TRUE(server().CommitTrans());
    EXPECT_EQ(server().statementCount(), before);
    ASSERT_TRUE(addAbsence(1));
    ASSERT_TRUE(server().CommitTrans());
    EXPECT_EQ(absences(), 1);
    EXPECT_EQ(server().transactionDepth(), 0);
}

// An inner step that rolled back cannot leave the rest half-written: the whole
// is refused at commit and nothing reaches the database.
TEST_P(AllOrNothingTransactionTest, InnerRollbackFailsTheWhole)
{
    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    ASSERT_TRUE(addAbsence(1));
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_TRUE(addAbsence(2));
    ASSERT_TRUE(server().BeginTrans());
    server().RollbackTrans();
    EXPECT_TRUE(server().CommitTrans()) << "a level around the failed one closes";
    EXPECT_FALSE(server().CommitTrans());
    EXPECT_FALSE(server().lastError().isEmpty());
    EXPECT_EQ(server().transactionDepth(), 1);
    EXPECT_TRUE(server().RollbackTrans());
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_EQ(absences(), 0);

    // The next transaction starts clean.
    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    ASSERT_TRUE(addAbsence(3));
    EXPECT_TRUE(server().CommitTrans());
    EXPECT_EQ(absences(), 1);
}

// A statement the host wrote may fail; behind an explicit savepoint the work
// around it goes on (PostgreSQL refuses every later statement otherwise).
TEST_P(AllOrNothingTransactionTest, ExplicitSavepointFailsAlone)
{
    {
        EmployeeTransaction transaction(server(), 7);
        ASSERT_TRUE(transaction.isOpen()) << transaction.error().toStdString();
        ASSERT_TRUE(addAbsence(7));
        {
            TransactionGuard savepoint(server(), TransactionGuard::Kind::Savepoint);
            ASSERT_TRUE(savepoint.isOpen());
            EXPECT_FALSE(server().FetchSQL(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
        }
        ASSERT_TRUE(addAbsence(8)) << server().lastError().toStdString();
        EXPECT_TRUE(transaction.commit()) << transaction.error().toStdString();
    }
    EXPECT_EQ(absences(), 2);
}

// Inside an ordinary transaction the employee's work is a savepoint of its own,
// so a failed employee leaves the others of the run standing.
TEST_P(AllOrNothingTransactionTest, NestedInAnOrdinaryTransactionRollsBackAlone)
{
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_TRUE(addAbsence(1));
    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    ASSERT_TRUE(addAbsence(2));
    ASSERT_TRUE(server().BeginTrans());
    server().RollbackTrans();
    EXPECT_FALSE(server().CommitTrans());
    EXPECT_TRUE(server().RollbackTrans());
    EXPECT_TRUE(server().CommitTrans());
    EXPECT_EQ(absences(), 1);
}

OSP_INSTANTIATE_DB_TESTS(AllOrNothingTransactionTest);

} // namespace
