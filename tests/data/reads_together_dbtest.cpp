// Reads sent together, and a read that may fail inside a transaction: each
// must give exactly what reading it alone gives, and a failure must neither be
// taken for an empty result nor spoil the work around it.
#include "data/cls_server_exe.h"
#include "support/db_fixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace osp;
using osp::test::DbTest;

namespace {

// Fixture for batched reads and for reads that are isolated behind savepoints. Both helpers go
// through server() on the same connection as the reads under test.
class ReadsTogetherTest : public DbTest {
protected:
    // Same insert as in the kept-statement tests, except that it returns a bool.
    bool addPlanYear(int masterId, const QDate& start)
    {
        return server().ExecuteSQL(
                   QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Plan_Type, Start_Date, End_Date) VALUES (?, ?, ?, ?)"),
                   {Value(masterId), Value(QStringLiteral("Sickness")), Value::date(start), Value::date(start.addYears(1).addDays(-1))})
            == QStringLiteral("Success");
    }
    // -1 signals a failed read, keeping it apart from an honest zero.
    long countFor(int masterId)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"),
                                            {Value(masterId)});
        return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
    }
    // Builds three reads for one master: its plan years ordered by start, its absences, and the
    // count and latest start since 2021-01-01. It returns a fresh vector so a test can splice
    // extra reads into it.
    static std::vector<ClsServerExe::Read> readsFor(int masterId)
    {
        return {
            {QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Start_Date"), {Value(masterId)}},
            {QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(masterId)}},
            {QStringLiteral("SELECT COUNT(*) AS N, MAX(Start_Date) AS Latest FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Start_Date >= ?"),
             {Value(masterId), Value::date(QDate(2021, 1, 1))}},
        };
    }
};

TEST_P(ReadsTogetherTest, EachReadGivesItsOwnRowsInOrder)
{
    // Master 4 has 2020 and 2022, master 5 has 2023, and master 6 has nothing.
    ASSERT_TRUE(addPlanYear(4, QDate(2020, 1, 1)));
    ASSERT_TRUE(addPlanYear(4, QDate(2022, 1, 1)));
    ASSERT_TRUE(addPlanYear(5, QDate(2023, 1, 1)));
    // Three rounds: a text read the first time and one read again may go different ways.
    struct Case {
        int masterId;
        int years;
        QDate latest; // of the years since 2021; none when there is none
    };
    for (int round = 0; round < 3; ++round) {
        // Trace for master 4: read[0] gives 2 rows, and read[2] counts only the 2022 year, so N is
        // 1 and Latest is 2022-01-01. For master 6, N is 0 and Latest is null. No case has more
        // than one year since 2021, so a valid latest also means N is 1.
        for (const Case& c : {Case{4, 2, QDate(2022, 1, 1)}, Case{5, 1, QDate(2023, 1, 1)}, Case{6, 0, QDate()}}) {
            const std::vector<RecordsetPtr> read = server().FetchSQLs(readsFor(c.masterId));
            // FetchSQLs returns one recordset per read, in order. The size is checked before
            // indexing.
            ASSERT_EQ(read.size(), 3u) << server().lastError().toStdString();
            EXPECT_EQ(read[0]->RecordCount(), c.years) << "employee " << c.masterId << ", round " << round;
            if (c.years > 0) {
                EXPECT_EQ(read[0]->value(QStringLiteral("Master_Id")).toLong(), c.masterId);
            }
            // No absences are written by these tests, so the second read is always empty.
            EXPECT_EQ(read[1]->RecordCount(), 0);
            EXPECT_EQ(read[2]->value(QStringLiteral("N")).toLong(), c.latest.isValid() ? 1 : 0);
            const Value latest = read[2]->value(QStringLiteral("Latest"));
            if (c.latest.isValid()) {
                EXPECT_EQ(latest.toDate().toQDate(), c.latest);
            } else {
                EXPECT_TRUE(latest.isNull());
            }
        }
    }
}

TEST_P(ReadsTogetherTest, OnPostgreSqlReadsTogetherWaitForOneAnswer)
{
    // The round-trip count is only checked on PostgreSQL.
    if (!isPostgres())
        GTEST_SKIP() << "SQLite has no round trips to save";
    for (int round = 0; round < 2; ++round) {
        const qint64 before = server().roundTripCount();
        ASSERT_EQ(server().FetchSQLs(readsFor(1)).size(), 3u) << server().lastError().toStdString();
        // All three reads must travel in one round trip, on the first preparation and on the reuse
        // alike.
        EXPECT_EQ(server().roundTripCount() - before, 1) << "round " << round;
    }
}

TEST_P(ReadsTogetherTest, AReadOfAnotherKindJustBeforeChangesNothing)
{
    ASSERT_TRUE(addPlanYear(4, QDate(2020, 1, 1)));
    ASSERT_TRUE(addPlanYear(4, QDate(2022, 1, 1)));
    // A forward-only query on the same connection: PostgreSQL's driver reads it row by row.
    QSqlQuery rowByRow(server().database());
    rowByRow.setForwardOnly(true);
    ASSERT_TRUE(rowByRow.exec(QStringLiteral("SELECT Start_Date FROM DB_OSP_YEARLY_BREAKDOWN ORDER BY Start_Date")));
    // The empty body only walks every row to the end.
    while (rowByRow.next()) {
    }
    const std::vector<RecordsetPtr> read = server().FetchSQLs(readsFor(4));
    ASSERT_EQ(read.size(), 3u) << server().lastError().toStdString();
    // Master 4 has 2 years, and only 2022 falls on or after 2021, so N is 1.
    EXPECT_EQ(read[0]->RecordCount(), 2);
    EXPECT_EQ(read[2]->value(QStringLiteral("N")).toLong(), 1);
}

TEST_P(ReadsTogetherTest, OneFailedReadFailsThemAllAndTheConnectionGoesOn)
{
    std::vector<ClsServerExe::Read> reads = readsFor(1);
    // A failing read is spliced in second, so good reads sit on both sides of it.
    reads.insert(reads.begin() + 1, {QStringLiteral("SELECT No_Such_Column FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(1)}});
    const qint64 failedBefore = server().failedReadCount();
    // Any failure yields an empty vector rather than partial results, and the whole batch counts
    // as one failed read.
    EXPECT_TRUE(server().FetchSQLs(reads).empty()) << "a failed read is not an empty one";
    EXPECT_FALSE(server().lastError().isEmpty());
    EXPECT_EQ(server().failedReadCount(), failedBefore + 1);
    // fetchTogether carries the database's error text. It is matched case-insensitively because
    // databases may report identifiers in another case.
    const Result<std::vector<RecordsetPtr>> together = server().fetchTogether(reads);
    ASSERT_FALSE(together);
    EXPECT_TRUE(together.error().text.contains(QLatin1String("no_such_column"), Qt::CaseInsensitive))
        << together.error().text.toStdString();

    // After the failed batch, the same connection must still write and read normally.
    ASSERT_TRUE(addPlanYear(1, QDate(2024, 1, 1))) << server().lastError().toStdString();
    const std::vector<RecordsetPtr> read = server().FetchSQLs(readsFor(1));
    ASSERT_EQ(read.size(), 3u) << server().lastError().toStdString();
    EXPECT_EQ(read[0]->RecordCount(), 1);
}

TEST_P(ReadsTogetherTest, ReadsTogetherInsideATransactionSeeItsWrites)
{
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_TRUE(addPlanYear(2, QDate(2021, 6, 1)));
    const std::vector<RecordsetPtr> read = server().FetchSQLs(readsFor(2));
    ASSERT_EQ(read.size(), 3u) << server().lastError().toStdString();
    EXPECT_EQ(read[0]->RecordCount(), 1);
    ASSERT_TRUE(server().RollbackTrans());
    // The rollback also undoes the row the batched read saw inside the transaction.
    EXPECT_EQ(countFor(2), 0);
}

TEST_P(ReadsTogetherTest, AFailedReadBehindASavepointLeavesTheTransactionGoingOn)
{
    struct Case {
        const char* what;
        QString sql;
        bool reads;
    };
    const QString good = QStringLiteral("SELECT Start_Date FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = 3");
    const QString bad = QStringLiteral("SELECT Start_Date FROM No_Such_Table WHERE Master_Id = 3");
    // Both cases run identical steps: begin, write, read behind a savepoint, write again, commit.
    // Two committed rows show that a failing read was undone only back to its savepoint, not the
    // whole transaction.
    for (const Case& c : {Case{"a good read", good, true}, Case{"a failing read", bad, false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server().BeginAllOrNothingTrans());
        ASSERT_TRUE(addPlanYear(3, QDate(2020, 1, 1)));
        const Result<RecordsetPtr> rs = server().fetchBehindSavepoint(c.sql);
        EXPECT_EQ(bool(rs), c.reads) << rs.error().text.toStdString();
        if (rs) {
            // The one row is the write made just before, inside this transaction.
            EXPECT_EQ(rs.value()->RecordCount(), 1) << "the read sees the transaction's own write";
        } else {
            EXPECT_TRUE(rs.error().text.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive))
                << rs.error().text.toStdString();
        }
        EXPECT_TRUE(addPlanYear(3, QDate(2021, 1, 1))) << server().lastError().toStdString();
        EXPECT_TRUE(server().CommitTrans()) << server().lastError().toStdString();
        EXPECT_EQ(countFor(3), 2);
        // Clears master 3 so that the next case starts again from zero rows.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"), {Value(3)}),
                  QStringLiteral("Success"));
    }
    // Outside a transaction it is an ordinary read.
    EXPECT_TRUE(server().FetchSQLBehindSavepoint(good));
    EXPECT_FALSE(server().FetchSQLBehindSavepoint(bad));
}

TEST_P(ReadsTogetherTest, ReadsThatMayEachFailFailAloneAndLeaveTheTransactionGoingOn)
{
    const ClsServerExe::Read good{QStringLiteral("SELECT Start_Date FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = 3"), {}};
    const ClsServerExe::Read counted{QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"), {Value(3)}};
    const ClsServerExe::Read bad{QStringLiteral("SELECT Start_Date FROM No_Such_Table WHERE Master_Id = 3"), {}};
    struct Case {
        const char* what;
        std::vector<ClsServerExe::Read> reads;
        // Trace for "two failing in a row first": sending all three is trip 1, undoing the first
        // bad read is trip 2, resending bad and counted is trip 3, undoing the second bad read is
        // trip 4, and resending counted is trip 5. A failure in last place has nothing to resend,
        // giving 2.
        int roundTripsOnPostgres; // the reads, each failure's undoing, and those after it sent again
    };
    const Case cases[] = {
        {"all good", {good, counted, good, counted}, 1},
        {"one failing between good ones", {good, bad, counted, good}, 3},
        {"two failing in a row first", {bad, bad, counted}, 5},
        {"the last one failing", {good, counted, bad}, 2},
        {"only one, failing", {bad}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server().BeginAllOrNothingTrans());
        ASSERT_TRUE(addPlanYear(3, QDate(2020, 1, 1)));
        // Counters are snapshotted so that only this call's trips and failures are measured.
        const qint64 trips = server().roundTripCount();
        const qint64 failedBefore = server().failedReadCount();
        const std::vector<Result<RecordsetPtr>> read = server().fetchEachBehindSavepoint(c.reads);
        ASSERT_EQ(read.size(), c.reads.size());
        int failures = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            // A read counts as failing only when its text equals bad's text.
            const bool failing = c.reads[i].sql == bad.sql;
            ASSERT_EQ(bool(read[i]), !failing) << (read[i] ? std::string() : read[i].error().text.toStdString());
            if (failing) {
                ++failures;
                EXPECT_TRUE(read[i].error().text.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive))
                    << read[i].error().text.toStdString();
            } else if (c.reads[i].sql == counted.sql) {
                // The count sees the single row written before the reads, inside this transaction.
                EXPECT_EQ(read[i].value()->value(QStringLiteral("N")).toLong(), 1) << "the read sees the transaction's own write";
            } else {
                EXPECT_EQ(read[i].value()->RecordCount(), 1);
            }
        }
        // Unlike FetchSQLs, each failing read here counts once. "two failing in a row first" adds
        // 2.
        EXPECT_EQ(server().failedReadCount() - failedBefore, failures) << "each failure is a failed read";
        if (isPostgres()) {
            EXPECT_EQ(server().roundTripCount() - trips, c.roundTripsOnPostgres);
        }
        // The transaction must still accept a write and commit, leaving exactly the two rows.
        EXPECT_TRUE(addPlanYear(3, QDate(2021, 1, 1))) << server().lastError().toStdString();
        EXPECT_TRUE(server().CommitTrans()) << server().lastError().toStdString();
        EXPECT_EQ(countFor(3), 2);
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"), {Value(3)}),
                  QStringLiteral("Success"));
    }
    // Outside a transaction they are ordinary reads.
    const std::vector<Result<RecordsetPtr>> outside = server().fetchEachBehindSavepoint({good, bad, counted});
    ASSERT_EQ(outside.size(), 3u);
    EXPECT_TRUE(outside[0]);
    EXPECT_FALSE(outside[1]);
    ASSERT_TRUE(outside[2]);
    EXPECT_EQ(outside[2].value()->value(QStringLiteral("N")).toLong(), 0);
}

TEST_P(ReadsTogetherTest, NewRowsOfATableAskTheDatabaseOnceAndWriteLikeReadRows)
{
    for (int round = 0; round < 2; ++round) {
        const qint64 before = server().statementCount();
        RecordsetPtr rows = server().NewRowsOf(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"));
        ASSERT_TRUE(rows) << server().lastError().toStdString();
        // The first round asks the database once for the columns. The second asks nothing, reusing
        // what it learned for this table.
        EXPECT_EQ(server().statementCount() - before, round == 0 ? 1 : 0) << "round " << round;
        EXPECT_EQ(rows->RecordCount(), 0);
        ASSERT_TRUE(rows->hasField(QStringLiteral("Notes")));
        // The row is staged in the recordset, then written by BatchUpdate2 like a row that was
        // read.
        rows->AddNew();
        rows->setValue(QStringLiteral("Master_Id"), Value(11));
        rows->setValue(QStringLiteral("Plan_Type"), Value(QStringLiteral("Sickness")));
        // Each round uses a different start date, 2020 then 2021, so both inserts stay distinct
        // rows.
        rows->setValue(QStringLiteral("Start_Date"), Value::date(QDate(2020 + round, 1, 1)));
        rows->Update();
        ASSERT_TRUE(server().BatchUpdate2(rows)) << server().lastError().toStdString();
        EXPECT_GT(rows->value(QStringLiteral("Ndx")).toLong(), 0) << "the new row's key is read back";
    }
    EXPECT_EQ(countFor(11), 2);

    // A changed table is asked again.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE DB_OSP_YEARLY_BREAKDOWN ADD Extra_Note VARCHAR(20)")), QStringLiteral("Success"));
    RecordsetPtr changed = server().NewRowsOf(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"));
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->hasField(QStringLiteral("Extra_Note")));

    // A name that is not one of the schema's tables gives a null recordset, whether it is unknown
    // or carries another statement.
    EXPECT_FALSE(server().NewRowsOf(QStringLiteral("No_Such_Table")));
    EXPECT_FALSE(server().NewRowsOf(QStringLiteral("DB_OSP_ABSENCE; DROP TABLE DB_OSP_ABSENCE"))) << "only the schema's own tables";
}

// The TEST_P cases of this fixture run only through this instantiation, once per database
// parameter it supplies.
OSP_INSTANTIATE_DB_TESTS(ReadsTogetherTest);

} // namespace
