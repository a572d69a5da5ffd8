#include "data/cls_server_exe.h"
#include "data/sql_error_text.h"
#include "data/transaction_guard.h"
#include "support/db_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// A transaction begins on the server with its first statement: one that ends
// before sending anything costs nothing, and reads refused before they were sent
// leave the statements after them inside it.
TEST_P(AllOrNothingTransactionTest, ATransactionBeginsOnTheServerWithItsFirstStatement)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        const qint64 before = server().roundTripCount();
        ASSERT_TRUE(server().BeginAllOrNothingTrans());
        EXPECT_TRUE(commit ? server().CommitTrans().ok() : server().RollbackTrans());
        EXPECT_EQ(server().transactionDepth(), 0);
        if (isPostgres()) {
            EXPECT_EQ(server().roundTripCount() - before, 0) << "nothing was sent, so there was nothing to end";
        }
    }
    ASSERT_TRUE(addAbsence(5)) << "outside a transaction a write stands alone";

    ASSERT_TRUE(server().BeginAllOrNothingTrans());
    if (isPostgres()) {
        // The second read lacks its value: refused before the group is sent.
        const std::vector<ClsServerExe::Read> unsendable = {
            {QStringLiteral("SELECT COUNT(*) FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(6)}},
            {QStringLiteral("SELECT COUNT(*) FROM DB_OSP_PLANS WHERE Master_Id = ?"), {}},
        };
        EXPECT_FALSE(server().fetchTogether(unsendable));
    }
    ASSERT_TRUE(addAbsence(6)) << server().lastError().toStdString();
    EXPECT_TRUE(server().RollbackTrans());
    EXPECT_EQ(absences(), 1) << "the write after the refused reads was inside the transaction";
}

// Whether another program could take the employee now (PostgreSQL's advisory
// lock; it is let go again at once).
bool freeForOthers(const ClsServerExe& other, qint32 masterId)
{
    RecordsetPtr rs = const_cast<ClsServerExe&>(other).FetchSQL(
        QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS INTEGER), CAST(? AS INTEGER)) AS Got"),
        {Value(kEmployeeLockClass), Value(int(masterId))});
    if (!rs || !rs->value(QStringLiteral("Got")).toBool())
        return false;
    const_cast<ClsServerExe&>(other).FetchSQL(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS INTEGER), CAST(? AS INTEGER))"),
                                              {Value(kEmployeeLockClass), Value(int(masterId))});
    return true;
}

// An employee's transaction sends its lock with its first reads, in the same
// round trip, and from then on holds the employee until it ends; whatever
// happens to savepoints in between.
TEST_P(AllOrNothingTransactionTest, OnPostgreSqlTheEmployeeIsHeldFromTheFirstReads)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    std::unique_ptr<ClsServerExe> other = database().connect(false);
    ASSERT_TRUE(other);
    const std::vector<ClsServerExe::Read> reads = {
        {QStringLiteral("SELECT COUNT(*) FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(31)}},
        {QStringLiteral("SELECT COUNT(*) FROM DB_OSP_PLANS WHERE Master_Id = ?"), {Value(31)}},
    };
    struct Case {
        const char* what;
        std::function<bool()> firstStatements; // false when they failed
        qint64 roundTrips;                     // -1: not counted
    };
    const Case cases[] = {
        {"reads together", [&] { return bool(server().fetchTogether(reads)); }, 1},
        {"one read", [&] { return bool(server().fetch(reads[0].sql, reads[0].params)); }, 3},
        {"a write", [&] { return addAbsence(31); }, 3},
        {"a read behind a savepoint", [&] { return bool(server().fetchBehindSavepoint(reads[0].sql, reads[0].params)); }, -1},
        {"reads that may each fail",
         [&] {
             const std::vector<Result<RecordsetPtr>> read = server().fetchEachBehindSavepoint(reads);
             return std::all_of(read.begin(), read.end(), [](const Result<RecordsetPtr>& r) { return bool(r); });
         },
         -1},
        {"a savepoint, its read, its rollback",
         [&] {
             TransactionGuard savepoint(server(), TransactionGuard::Kind::Savepoint);
             return savepoint.isOpen() && bool(server().fetch(reads[0].sql, reads[0].params));
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Counted from before the transaction begins: BEGIN goes with the first statement.
            const qint64 before = server().roundTripCount();
            EmployeeTransaction transaction(server(), 31);
            ASSERT_TRUE(transaction.isOpen()) << transaction.error().toStdString();
            ASSERT_TRUE(c.firstStatements()) << server().lastError().toStdString();
            if (c.roundTrips >= 0) {
                EXPECT_EQ(server().roundTripCount() - before, c.roundTrips);
            }
            EXPECT_FALSE(freeForOthers(*other, 31)) << "the employee is held";
            EXPECT_TRUE(freeForOthers(*other, 32)) << "and no one else";
            EXPECT_TRUE(transaction.commit()) << transaction.error().toStdString();
        }
        EXPECT_TRUE(freeForOthers(*other, 31)) << "let go when the transaction ends";
    }
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE")), QStringLiteral("Success"));

    // An employee's work nested in another's before either sent anything: both are held.
    {
        EmployeeTransaction outer(server(), 34);
        ASSERT_TRUE(outer.isOpen());
        {
            EmployeeTransaction inner(server(), 35);
            ASSERT_TRUE(inner.isOpen());
            ASSERT_TRUE(server().fetchTogether(reads));
            EXPECT_FALSE(freeForOthers(*other, 34));
            EXPECT_FALSE(freeForOthers(*other, 35));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
    }

    // An employee's work nested in a run and rolled back before it sent anything
    // does not hold him for the rest of the run.
    ASSERT_TRUE(server().BeginTrans());
    {
        EmployeeTransaction transaction(server(), 33);
        ASSERT_TRUE(transaction.isOpen());
    }
    ASSERT_TRUE(server().fetch(reads[0].sql, reads[0].params));
    EXPECT_TRUE(freeForOthers(*other, 33));
    EXPECT_TRUE(server().CommitTrans());
}

OSP_INSTANTIATE_DB_TESTS(AllOrNothingTransactionTest);

} // namespace
