// Several record sets written as one: every set or none, each set's keys read
// back, and on PostgreSQL all their statements sent in one round trip.
#include "data/cls_server_exe.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::test::DbTest;

namespace {

// The helpers write and read through the fixture's connection directly; only the batch under test
// goes through batchUpdateTogether.
class BatchTogetherTest : public DbTest {
protected:
    // Gives -1 when the count cannot be read, so a failed read never looks like an empty table.
    long count(const QString& table)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
        return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
    }
    long addAbsence(int masterId, const QDate& start)
    {
        const QString added = server().ExecuteSQL(
            QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date) VALUES (?, ?, ?, ?)"),
            {Value(masterId), Value(QStringLiteral("Sick")), Value::date(start), Value::date(start.addDays(2))});
        if (added != QStringLiteral("Success"))
            return -1;
        // Takes the new row's key as the highest Ndx in the table, which holds while the test is
        // the only writer.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS K FROM DB_OSP_ABSENCE"));
        return rs ? rs->value(QStringLiteral("K")).toLong() : -1;
    }
    RecordsetPtr absencesOf(int masterId)
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                 {Value(masterId)});
    }
    // A set with one new plan year of the employee, its key still to come.
    RecordsetPtr newPlanYear(int masterId, const QDate& start)
    {
        // No row has key 0, so this yields an empty set with the table's columns, ready for
        // AddNew.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = 0"));
        if (!rs)
            return nullptr;
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(masterId));
        rs->setValue(QStringLiteral("Plan_Type"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value::date(start));
        rs->setValue(QStringLiteral("End_Date"), Value::date(start.addYears(1).addDays(-1)));
        // Update only makes the row pending; nothing is written until a batch sends it.
        rs->Update();
        return rs;
    }
};

TEST_P(BatchTogetherTest, EverySetIsWrittenWithItsKeysReadBack)
{
    ASSERT_GT(addAbsence(3, QDate(2021, 1, 4)), 0);
    ASSERT_GT(addAbsence(3, QDate(2021, 2, 1)), 0);
    RecordsetPtr absences = absencesOf(3);
    ASSERT_TRUE(absences);
    ASSERT_EQ(absences->RecordCount(), 2);
    // The first of the two rows is changed and the second deleted, so together with years the
    // batch holds an update, a delete and an insert.
    absences->setValue(QStringLiteral("Notes"), Value(QStringLiteral("changed")));
    absences->Update();
    absences->MoveNext();
    absences->Delete();
    RecordsetPtr years = newPlanYear(3, QDate(2021, 1, 1));
    ASSERT_TRUE(years);

    const qint64 tripsBefore = server().roundTripCount();
    // The null entry in the list does not stop the batch.
    ASSERT_TRUE(server().batchUpdateTogether({absences, nullptr, years})) << server().lastError().toStdString();
    if (isPostgres()) {
        EXPECT_EQ(server().roundTripCount() - tripsBefore, 2) << "the statements together, then the commit";
    }
    EXPECT_FALSE(absences->hasPendingChanges());
    EXPECT_FALSE(years->hasPendingChanges());
    // The insert's identity is read back into years.
    EXPECT_GT(years->value(QStringLiteral("Ndx")).toLong(), 0);

    RecordsetPtr stored = absencesOf(3);
    ASSERT_TRUE(stored);
    // One row is left, and it is the changed one.
    ASSERT_EQ(stored->RecordCount(), 1);
    EXPECT_EQ(stored->value(QStringLiteral("Notes")).toString(), QStringLiteral("changed"));
    RecordsetPtr year = server().FetchSQL(QStringLiteral("SELECT Ndx FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ?"), {Value(3)});
    ASSERT_TRUE(year);
    EXPECT_EQ(year->value(QStringLiteral("Ndx")).toLong(), years->value(QStringLiteral("Ndx")).toLong());
}

TEST_P(BatchTogetherTest, ALaterSetThatFailsLeavesEverySetUnwrittenAndPending)
{
    struct Case {
        const char* name;
        bool conflict; // else a statement the database refuses
    };
    for (const Case& c : {Case{"a row changed meanwhile", true}, Case{"a refused statement", false}}) {
        SCOPED_TRACE(c.name);
        const long id = addAbsence(7, QDate(2022, 3, 7));
        ASSERT_GT(id, 0);
        RecordsetPtr years = newPlanYear(7, QDate(2022, 1, 1));
        RecordsetPtr absences = absencesOf(7);
        ASSERT_TRUE(years && absences);
        // In the conflict case the row's End_Date is changed outside the set after it was read, so
        // the set's change rests on an old value. The other case empties a required column.
        if (c.conflict) {
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET End_Date = ? WHERE Ndx = ?"),
                                          {Value::date(QDate(2022, 3, 10)), Value(int(id))}),
                      QStringLiteral("Success"));
            absences->setValue(QStringLiteral("End_Date"), Value::date(QDate(2022, 3, 20)));
        } else {
            absences->setValue(QStringLiteral("Master_Id"), Value::null()); // required
        }
        absences->Update();
        const long yearsBefore = count(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN"));

        // years comes first, so its insert is listed ahead of the failing set, yet the whole batch
        // must still leave it unwritten.
        EXPECT_FALSE(server().batchUpdateTogether({years, absences}));
        EXPECT_FALSE(server().lastError().isEmpty());
        EXPECT_EQ(count(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")), yearsBefore);
        // Both sets keep their pending changes and years gets no key, so they can be sent again.
        EXPECT_TRUE(years->hasPendingChanges());
        EXPECT_TRUE(years->value(QStringLiteral("Ndx")).isEmptyOrNull());
        EXPECT_TRUE(absences->hasPendingChanges());
        RecordsetPtr stored = absencesOf(7);
        ASSERT_TRUE(stored);
        // The stored End_Date is either the outside write, 10 March, or the first stored value, 7
        // March plus the two days addAbsence adds, which is 9 March. The refused change also left
        // Master_Id set.
        EXPECT_EQ(stored->value(QStringLiteral("End_Date")).toDate().toQDate(), c.conflict ? QDate(2022, 3, 10) : QDate(2022, 3, 9));
        EXPECT_FALSE(stored->value(QStringLiteral("Master_Id")).isEmptyOrNull());

        // The connection goes on: the set that was not at fault is written alone.
        ASSERT_TRUE(server().batchUpdateTogether({years})) << server().lastError().toStdString();
        EXPECT_EQ(count(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")), yearsBefore + 1);
        // Each case adds its own absence for employee 7. Deleting them keeps absencesOf(7) to a
        // single row in the next case.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(7)}),
                  QStringLiteral("Success"));
    }
}

} // namespace

OSP_INSTANTIATE_DB_TESTS(BatchTogetherTest);
