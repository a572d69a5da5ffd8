/*
 * Tests the data server ClsServerExe, and the fetch and settings helpers around it, against a real
 * database. The tests cover schema columns and upgrades, and how fetches report rows, no rows and
 * errors. They cover batched writes that read back identities and the values the database fills
 * in, exact round trips of awkward values, and the refusal of outdated or invalid writes with
 * nothing half written. They also check how many statements a batch costs and how nested
 * transactions behave. The free helpers reach the database through FetchRecordsetForAdd and
 * DataServer(), while the tests also call the fixture's server() directly.
 */
#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "data/fetch_helpers.h"
#include "data/schema_catalog.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::test::Backend;
using osp::test::DbTest;

namespace {

// The apostrophe breaks any SQL text that embeds a value instead of binding it, so values and keys
// that use it check binding.
const QString kOBrien = QStringLiteral("O'Brien");

// Drops FetchRecordsetForAdd's result and keeps only the set: an empty result still gives a usable
// set, and a failed fetch gives null.
RecordsetPtr fetch(const QString& sql, const QList<Value>& params = {})
{
    RecordsetPtr rs;
    FetchRecordsetForAdd(rs, sql, params);
    return rs;
}

// Gives -1 when the count cannot be read, so a failed read is not taken for zero rows.
long countRows(const QString& table)
{
    RecordsetPtr rs = DataServer()->FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
}

// Adds one absence row through a batch and returns its new key.
long addAbsence(long masterId, const QString& reason, const QDate& start, const QDate& end)
{
    // Key 0 matches nothing, so this is an empty set of the table's columns to add to.
    RecordsetPtr rs = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    if (!rs)
        return -1;
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(masterId)));
    rs->setValue(QStringLiteral("Reason"), Value(reason));
    rs->setValue(QStringLiteral("Start_Date"), Value::date(start));
    rs->setValue(QStringLiteral("End_Date"), Value::date(end));
    rs->Update();
    // The batch writes the pending row and reads its new key back into the set; -1 tells a failed
    // write apart from any real key.
    if (!DataServer()->BatchUpdate2(rs))
        return -1;
    return rs->value(QStringLiteral("Ndx")).toLong();
}

class DataServerTest : public DbTest {};

// Each table of each schema component must come back with the catalog's column names, in the
// catalog's order and spelling, because QStringList equality is ordered and case-sensitive. WHERE
// 1 = 0 returns the columns without any row.
TEST_P(DataServerTest, SchemaColumnsComeBackWithTheirOwnSpelling)
{
    for (const SchemaComponent& component : SchemaCatalog::instance().components()) {
        for (const TableDef& table : component.tables) {
            RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table.name));
            ASSERT_TRUE(rs) << table.name.toStdString() << ": " << server().lastError().toStdString();
            QStringList expected;
            for (const ColumnDef& column : table.columns)
                expected << column.name;
            EXPECT_EQ(rs->fieldNames(), expected) << table.name.toStdString();
        }
    }
}

TEST_P(DataServerTest, EnsuringTheSchemaTwiceChangesNothing)
{
    // A row is written first, so a second EnsureSchema that rebuilt the table would show up as a
    // lost row.
    ASSERT_GT(addAbsence(1, QStringLiteral("Sick"), QDate(2020, 3, 5), QDate(2020, 3, 6)), 0);
    EXPECT_TRUE(server().EnsureSchema());
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1);
}

// Whether the database has the index, by the name the schema gives it.
bool hasIndex(ClsServerExe& server, bool postgres, const QString& name)
{
    // PostgreSQL keeps unquoted index names in lower case, hence the lowered name there; SQLite
    // keeps the name as given. Only exactly one match counts.
    RecordsetPtr rs = postgres
        ? server.FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM pg_indexes WHERE indexname = ?"), {Value(name.toLower())})
        : server.FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'index' AND name = ?"),
                          {Value(name)});
    return rs && rs->value(QStringLiteral("N")).toLong() == 1;
}

TEST_P(DataServerTest, ADatabaseOfTheFirstVersionIsUpgradedAndKeepsItsRows)
{
    const QString splitDays = QStringLiteral("IX_SHIFT_DAYS_SPLITS");
    ASSERT_GT(addAbsence(1, QStringLiteral("Sick"), QDate(2020, 3, 5), QDate(2020, 3, 6)), 0);
    ASSERT_TRUE(hasIndex(server(), isPostgres(), splitDays));
    // What a database made by the first version looks like.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP INDEX IX_SHIFT_DAYS_SPLITS")), QStringLiteral("Success"));
    // With the index gone and the component marked as version 1, EnsureSchema must run the step to
    // version 2. That step must recreate the index and record the new version without touching the
    // rows.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE SYS_SCHEMA_VERSION SET Version = 1 WHERE Component = 'component'")),
              QStringLiteral("Success"));

    EXPECT_TRUE(server().EnsureSchema());
    EXPECT_TRUE(hasIndex(server(), isPostgres(), splitDays));
    RecordsetPtr version =
        server().FetchSQL(QStringLiteral("SELECT Version FROM SYS_SCHEMA_VERSION WHERE Component = 'component'"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->value(QStringLiteral("Version")).toLong(), 2);
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1);
}

TEST_P(DataServerTest, FetchRecordsetTellsRowsFromNoRowsAndNeverThrows)
{
    RecordsetPtr rs;
    // FetchRecordset reports false for no rows, yet still hands back an empty set and sets
    // RetErrMsg to Failure. FetchRecordsetForAdd counts the same empty result as success.
    EXPECT_FALSE(FetchRecordset(rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(server().RetErrMsg(), QStringLiteral("Failure"));
    EXPECT_TRUE(FetchRecordsetForAdd(rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")));

    // A missing table or broken SQL gives false from both, and FetchRecordset leaves the pointer
    // null.
    EXPECT_FALSE(FetchRecordset(rs, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    EXPECT_FALSE(rs);
    EXPECT_FALSE(FetchRecordsetForAdd(rs, QStringLiteral("SELEC nonsense")));

    ASSERT_GT(addAbsence(7, QStringLiteral("Sick"), QDate(2021, 1, 4), QDate(2021, 1, 8)), 0);
    // With a matching row it returns true, sets Success and stands on the first record.
    EXPECT_TRUE(FetchRecordset(rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?"), {Value(7)}));
    EXPECT_EQ(server().RetErrMsg(), QStringLiteral("Success"));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
}

TEST_P(DataServerTest, SettingsAreAddedOnceAndThenChanged)
{
    // A key never saved reads as an empty string.
    EXPECT_EQ(GetOSPSetting(QStringLiteral("TimeFieldsVisible")), QString());
    const QStringList keys = {QStringLiteral("TimeFieldsVisible"), kOBrien};
    for (const QString& key : keys) {
        // Saving the same key twice changes its one row instead of adding a second, so two keys
        // leave two rows.
        ASSERT_TRUE(SaveOSPSetting(key, QStringLiteral("TRUE")));
        ASSERT_TRUE(SaveOSPSetting(key, QStringLiteral("it's FALSE")));
        EXPECT_EQ(GetOSPSetting(key), QStringLiteral("it's FALSE"));
    }
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_SETTINGS")), 2);
    // A key that only looks like another one matches nothing.
    EXPECT_EQ(GetOSPSetting(QStringLiteral("x' OR '1'='1")), QString());
}

TEST_P(DataServerTest, BatchInsertReadsBackIdentitiesAndDatabaseKeptColumns)
{
    // Plan_Id 0 matches nothing, giving an empty set for new templates; both rows are then sent in
    // one batch.
    RecordsetPtr plan = fetch(QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Id = 0"));
    ASSERT_TRUE(plan);
    for (const QString& name : {kOBrien + QStringLiteral("'s plan"), QStringLiteral("Second")}) {
        plan->AddNew();
        plan->setValue(QStringLiteral("Plan_Name"), Value(name));
        plan->setValue(QStringLiteral("Plan_Type"), Value(QStringLiteral("Sick")));
        plan->Update();
    }
    // The identities come back into the rows in the order the rows were added.
    ASSERT_TRUE(server().BatchUpdate2(plan)) << server().lastError().toStdString();
    plan->MoveFirst();
    const long first = plan->value(QStringLiteral("Plan_Id")).toLong();
    plan->MoveNext();
    const long second = plan->value(QStringLiteral("Plan_Id")).toLong();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_FALSE(plan->hasPendingChanges());

    RecordsetPtr year = fetch(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = 0"));
    ASSERT_TRUE(year);
    year->AddNew();
    year->setValue(QStringLiteral("Master_Id"), Value(12));
    year->setValue(QStringLiteral("Start_Date"), Value::date(QDate(2021, 4, 1)));
    year->setValue(QStringLiteral("End_Date"), Value::date(QDate(2022, 3, 31)));
    year->setValue(QStringLiteral("Full_Entitlement"), Value(25.0));
    year->setValue(QStringLiteral("Brought_Forward_Amount"), Value(3.5));
    year->setValue(QStringLiteral("Full_Adjusted"), Value(-1.0));
    year->setValue(QStringLiteral("Full_Taken"), Value(10.0));
    year->Update();
    ASSERT_TRUE(server().BatchUpdate2(year)) << server().lastError().toStdString();
    // Year and the totals are filled in by the database and read back after the insert.
    // Total_Full_Entitlement is 25 + 3.5 = 27.5, and Full_Remaining matches 27.5 − 10 = 17.5.
    EXPECT_EQ(year->value(QStringLiteral("Year")).toLong(), 2021);
    EXPECT_DOUBLE_EQ(year->value(QStringLiteral("Total_Full_Entitlement")).toDouble(), 27.5);
    EXPECT_DOUBLE_EQ(year->value(QStringLiteral("Full_Remaining")).toDouble(), 17.5);

    // The database keeps them on update too.
    year->setValue(QStringLiteral("Full_Taken"), Value(12.25));
    year->Update();
    ASSERT_TRUE(server().BatchUpdate2(year)) << server().lastError().toStdString();
    // After the update, 27.5 − 12.25 = 15.25 is read back the same way.
    EXPECT_DOUBLE_EQ(year->value(QStringLiteral("Full_Remaining")).toDouble(), 15.25);

    RecordsetPtr audit = fetch(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT WHERE Ndx = 0"));
    ASSERT_TRUE(audit);
    audit->AddNew();
    audit->setValue(QStringLiteral("Master_Id"), Value(12));
    audit->setValue(QStringLiteral("UserName"), Value(kOBrien));
    audit->Update();
    ASSERT_TRUE(server().BatchUpdate2(audit)) << server().lastError().toStdString();
    // Change_Date is stamped by the database, and the check allows one day either side of today.
    const OADate stamped = audit->value(QStringLiteral("Change_Date")).toDate();
    EXPECT_LE(std::abs(stamped.day() - OADate::today().day()), 1);
}

TEST_P(DataServerTest, ValuesRoundTripExactly)
{
    // The text mixes non-ASCII letters, both kinds of quote, a backslash, control characters, a
    // character outside the Basic Multilingual Plane and JSON-like text, any of which a layer that
    // escapes text itself could alter.
    const QString kAwkwardText = QStringLiteral("€ and é, \"quoted\" and 'single', back\\slash, new\nline, tab\t, bell\x07, "
                                                "emoji \U0001F600, [1,\"x\"] null");
    RecordsetPtr rs = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    ASSERT_TRUE(rs);
    Currency money;
    ASSERT_TRUE(Currency::parse(QStringLiteral("1234567.8901"), &money));
    OADate nineThirty;
    // Only the time of day matters here; it is read back through formatHoursMinutes.
    ASSERT_TRUE(parseDateText(QStringLiteral("1900-01-01 09:30:00"), &nineThirty));
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(123));
    rs->setValue(QStringLiteral("Reason"), Value(kOBrien));
    rs->setValue(QStringLiteral("Start_Date"), Value::date(QDate(2020, 2, 29)));
    rs->setValue(QStringLiteral("Start_Time"), Value(nineThirty));
    rs->setValue(QStringLiteral("Absence_Cost_In_Period"), Value(money));
    // Above 2^53 ticks: a value that would not survive a trip through a double.
    const Currency large = Currency::fromTicks(9007199254740993LL);
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so only an exact
    // integer path keeps it.
    rs->setValue(QStringLiteral("Absence_Cost_To_Date"), Value(large));
    // As a double, 0.1 + 0.2 is 0.30000000000000004, so a trip through shortened decimal text
    // would change it.
    rs->setValue(QStringLiteral("Working_Days_Lost"), Value(0.1 + 0.2));
    // Both -1 and 1 must read back as set flags.
    rs->setValue(QStringLiteral("Unpaid"), Value(-1));
    rs->setValue(QStringLiteral("Full_Pay"), Value(1));
    rs->setValue(QStringLiteral("Notes"), Value(kAwkwardText));
    rs->Update();
    ASSERT_TRUE(server().BatchUpdate2(rs)) << server().lastError().toStdString();

    RecordsetPtr back = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Reason = ?"), {Value(kOBrien)});
    ASSERT_TRUE(back);
    ASSERT_EQ(back->RecordCount(), 1);
    EXPECT_EQ(back->value(QStringLiteral("Reason")).toString(), kOBrien);
    EXPECT_EQ(back->value(QStringLiteral("Start_Date")).toDate().toQDate(), QDate(2020, 2, 29));
    EXPECT_EQ(formatHoursMinutes(back->value(QStringLiteral("Start_Time")).toDate()), QStringLiteral("09:30"));
    EXPECT_EQ(back->value(QStringLiteral("Absence_Cost_In_Period")).toCurrency(), money);
    // Total_Absence_Cost is worked out by the database as the sum of the two costs and must equal
    // money + large to the tick.
    EXPECT_EQ(back->value(QStringLiteral("Total_Absence_Cost")).toCurrency(), money + large);
    EXPECT_EQ(back->value(QStringLiteral("Working_Days_Lost")).toDouble(), 0.1 + 0.2);
    EXPECT_TRUE(back->value(QStringLiteral("Unpaid")).flag());
    EXPECT_TRUE(back->value(QStringLiteral("Full_Pay")).flag());
    // Columns left unset read back as false and as null.
    EXPECT_FALSE(back->value(QStringLiteral("Is_Projected")).flag());
    EXPECT_EQ(back->value(QStringLiteral("Notes")).toString(), kAwkwardText);
    EXPECT_TRUE(back->value(QStringLiteral("End_Date")).isNull());

    // Changed again from what was read back: the check against the stored values holds.
    for (double days : {7.0, 0.1 + 0.2, -2.5}) {
        // Each update goes out from the read-back set and is checked against the stored values. A
        // double or text that had not come back exactly would therefore make the write fail as a
        // conflict.
        back->setValue(QStringLiteral("Working_Days_Lost"), Value(days));
        back->setValue(QStringLiteral("Notes"), Value(kAwkwardText + QString::number(days)));
        back->Update();
        ASSERT_TRUE(server().BatchUpdate2(back)) << server().lastError().toStdString();
        RecordsetPtr again = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Reason = ?"), {Value(kOBrien)});
        EXPECT_EQ(again->value(QStringLiteral("Working_Days_Lost")).toDouble(), days);
        EXPECT_EQ(again->value(QStringLiteral("Notes")).toString(), kAwkwardText + QString::number(days));
        // A column the update does not touch keeps its large value.
        EXPECT_EQ(again->value(QStringLiteral("Absence_Cost_To_Date")).toCurrency(), large);
    }
    // Texts that mean something else unquoted in a list of values, and a real null.
    for (const Value& notes : {Value(QStringLiteral("NULL")), Value(QString::fromLatin1("", 0)), Value(QStringLiteral("{1,2}")),
                               Value(QStringLiteral("  padded ")), Value::null()}) {
        // Each text must come back as itself, not as null, an empty array or trimmed, and only the
        // real null reads as null.
        back->setValue(QStringLiteral("Notes"), notes);
        back->Update();
        ASSERT_TRUE(server().BatchUpdate2(back)) << server().lastError().toStdString();
        RecordsetPtr again = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Reason = ?"), {Value(kOBrien)});
        ASSERT_TRUE(again);
        const Value stored = again->value(QStringLiteral("Notes"));
        EXPECT_EQ(stored.isNull(), notes.isNull()) << notes.toString().toStdString();
        EXPECT_EQ(stored.toString(), notes.toString());
    }
}

TEST_P(DataServerTest, MasterIdAsTextOrNumberSelectsTheSameRows)
{
    ASSERT_GT(addAbsence(123, QStringLiteral("Sick"), QDate(2020, 3, 5), QDate(2020, 3, 5)), 0);
    ASSERT_GT(addAbsence(1234, QStringLiteral("Sick"), QDate(2020, 3, 5), QDate(2020, 3, 5)), 0);
    const QString sql = QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?");
    // Master_Id bound as the text 123 must select the same single row as the number, and not the
    // 1234 row.
    RecordsetPtr asNumber = fetch(sql, {Value(123)});
    RecordsetPtr asText = fetch(sql, {Value(QStringLiteral("123"))});
    ASSERT_TRUE(asNumber);
    ASSERT_TRUE(asText) << server().lastError().toStdString();
    EXPECT_EQ(asNumber->RecordCount(), 1);
    EXPECT_EQ(asText->RecordCount(), 1);
    // Dates bound from either English text form select the same rows as a date.
    for (const QString& text : {QStringLiteral("05 March 2020"), QStringLiteral("05 Mar 2020")}) {
        // Both rows start on 5 March 2020, so each text form must find two.
        RecordsetPtr byDate = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Start_Date = ?"),
                                    {Value(Value(text).toDate())});
        ASSERT_TRUE(byDate);
        EXPECT_EQ(byDate->RecordCount(), 2) << text.toStdString();
    }
}

TEST_P(DataServerTest, FailedBatchWritesNothingAndKeepsThePendingRows)
{
    RecordsetPtr rs = fetch(QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Ndx = 0"));
    ASSERT_TRUE(rs);
    // Param A appears twice, so the third row breaks the unique key after two rows that would go
    // in alone.
    for (const QString& key : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}) {
        rs->AddNew();
        rs->setValue(QStringLiteral("Param"), Value(key));
        rs->setValue(QStringLiteral("Val"), Value(QStringLiteral("x")));
        rs->Update();
    }
    EXPECT_FALSE(server().BatchUpdate2(rs)); // the third row breaks the unique key
    // None of the three rows is written, all of them stay pending, and the first gets no key.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_SETTINGS")), 0);
    EXPECT_TRUE(rs->hasPendingChanges());
    rs->MoveFirst();
    EXPECT_TRUE(rs->value(QStringLiteral("Ndx")).isEmptyOrNull());

    RecordsetPtr missing = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    ASSERT_TRUE(missing);
    missing->AddNew();
    missing->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick"))); // Master_Id is required
    missing->Update();
    // A row without the required Master_Id fails the same way.
    EXPECT_FALSE(server().BatchUpdate2(missing));
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 0);
    // The connection is still usable after the failures.
    EXPECT_GT(addAbsence(5, QStringLiteral("Sick"), QDate(2020, 1, 1), QDate(2020, 1, 2)), 0);
}

TEST_P(DataServerTest, SecondWriterOfTheSameRowFailsAndNothingIsLost)
{
    const long id = addAbsence(9, QStringLiteral("Sick"), QDate(2020, 3, 2), QDate(2020, 3, 6));
    ASSERT_GT(id, 0);
    // A second connection to the same database stands for another user.
    std::unique_ptr<ClsServerExe> other = database().connect(false);
    ASSERT_TRUE(other);
    const QString sql = QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = ?");
    RecordsetPtr mine = server().FetchSQL(sql, {Value(int(id))});
    RecordsetPtr theirs = other->FetchSQL(sql, {Value(int(id))});
    ASSERT_TRUE(mine && theirs);

    // The other connection writes first, while mine still holds the values read before.
    theirs->setValue(QStringLiteral("End_Date"), Value::date(QDate(2020, 3, 13)));
    theirs->setValue(QStringLiteral("Notes"), Value(QStringLiteral("theirs")));
    theirs->Update();
    ASSERT_TRUE(other->BatchUpdate2(theirs)) << other->lastError().toStdString();

    mine->setValue(QStringLiteral("End_Date"), Value::date(QDate(2020, 3, 20)));
    mine->Update();
    // My write rests on the old values, so it fails and the stored row keeps the other
    // connection's End_Date and Notes.
    EXPECT_FALSE(server().BatchUpdate2(mine));

    RecordsetPtr stored = server().FetchSQL(sql, {Value(int(id))});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("End_Date")).toDate().toQDate(), QDate(2020, 3, 13));
    EXPECT_EQ(stored->value(QStringLiteral("Notes")).toString(), QStringLiteral("theirs"));

    // After a re-read the change goes through.
    stored->setValue(QStringLiteral("End_Date"), Value::date(QDate(2020, 3, 20)));
    stored->Update();
    EXPECT_TRUE(server().BatchUpdate2(stored)) << server().lastError().toStdString();

    // Deleting a row someone else already removed fails too.
    RecordsetPtr doomed = server().FetchSQL(sql, {Value(int(id))});
    ASSERT_TRUE(doomed);
    ASSERT_EQ(other->ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE WHERE Ndx = ?"), {Value(int(id))}),
              QStringLiteral("Success"));
    // The row is gone before my delete is sent, so the delete finds nothing and the batch fails.
    doomed->Delete();
    EXPECT_FALSE(server().BatchUpdate2(doomed));
}

TEST_P(DataServerTest, BatchUpdatesAndDeletesOnlyWhatChanged)
{
    const long a = addAbsence(3, QStringLiteral("Sick"), QDate(2020, 1, 6), QDate(2020, 1, 7));
    const long b = addAbsence(3, QStringLiteral("Holiday"), QDate(2020, 2, 3), QDate(2020, 2, 7));
    ASSERT_GT(b, a);
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                        {Value(3)});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    // The first row gets a change and the second is deleted, so the batch holds exactly one update
    // and one delete.
    rs->setValue(QStringLiteral("Reason_For_Absence"), Value(kOBrien));
    rs->Update();
    rs->MoveNext();
    rs->Delete();
    const qint64 before = server().statementCount();
    ASSERT_TRUE(server().BatchUpdate2(rs)) << server().lastError().toStdString();
    EXPECT_LE(server().statementCount() - before, 4); // begin, update, delete, commit
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1);
    RecordsetPtr left = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Reason_For_Absence = ?"),
                                          {Value(kOBrien)});
    ASSERT_TRUE(left);
    // The row left is a, the one that was changed.
    EXPECT_EQ(left->value(QStringLiteral("Ndx")).toLong(), a);
}

TEST_P(DataServerTest, AStatementRunAgainAfterItsTableChangedSeesTheNewColumns)
{
    // The same SELECT * text runs each time, so the second run and the run after the ALTER can
    // reuse a prepared statement.
    const QString sql = QStringLiteral("SELECT * FROM LOG_BAD_ABSENCE_MASTERIDS WHERE Master_Id = ?");
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO LOG_BAD_ABSENCE_MASTERIDS (Master_Id) VALUES (?)"), {Value(7)}),
              QStringLiteral("Success"));
    for (int round = 0; round < 2; ++round) { // the second run reuses the prepared statement
        RecordsetPtr rs = fetch(sql, {Value(7)});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RecordCount(), 1);
        EXPECT_FALSE(rs->hasField(QStringLiteral("Note_Added")));
    }
    // Adding a column after the statement was prepared must not leave the old column list in
    // force.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE LOG_BAD_ABSENCE_MASTERIDS ADD COLUMN Note_Added VARCHAR(20)")),
              QStringLiteral("Success"));
    RecordsetPtr rs = fetch(sql, {Value(7)});
    ASSERT_TRUE(rs) << server().lastError().toStdString();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->hasField(QStringLiteral("Note_Added")));
}

// SQLite keeps a text of any length and ends a text at a NUL when it reads it
// back; PostgreSQL refuses both. The data layer holds both databases to the
// column: too long or with a NUL, the batch fails whole and says which column.
TEST_P(DataServerTest, TextsLongerThanTheirColumnOrWithANulAreRefusedOnEveryDatabase)
{
    // One stored row whose Reason and Notes must stay untouched by every refused write.
    const long stored = addAbsence(7, QStringLiteral("Sick"), QDate(2020, 3, 2), QDate(2020, 3, 3));
    ASSERT_GT(stored, 0);
    struct Case {
        const char* column;
        QString text;
        const char* failureMentions;
    };
    // Notes is filled with é, which takes two bytes in UTF-8, so the limit is counted in
    // characters: 2001 of them fail, while 2000 of them (4000 bytes) pass below.
    const Case cases[] = {
        {"Reason", QString(51, QLatin1Char('x')), "DB_OSP_ABSENCE.Reason takes at most 50 characters, not 51"},
        {"Notes", QString(2001, QChar(0x00E9)), "DB_OSP_ABSENCE.Notes takes at most 2000 characters, not 2001"},
        {"Notes", QStringLiteral("before") + QChar(0) + QStringLiteral("after"), "DB_OSP_ABSENCE.Notes may not contain a NUL"},
    };
    for (const Case& c : cases) {
        // Each text is tried on a new row and on the stored row. Each time the batch must fail,
        // name the column and leave one row in the table.
        for (const bool adding : {true, false}) {
            const std::string label = std::string(c.column) + (adding ? " added" : " changed");
            RecordsetPtr rs = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = ?"), {Value(int(adding ? 0 : stored))});
            ASSERT_TRUE(rs);
            if (adding) {
                rs->AddNew();
                rs->setValue(QStringLiteral("Master_Id"), Value(8));
            }
            rs->setValue(QLatin1String(c.column), Value(c.text));
            rs->Update();
            EXPECT_FALSE(server().BatchUpdate2(rs)) << label;
            EXPECT_TRUE(server().lastError().contains(QLatin1String(c.failureMentions)))
                << label << ": " << server().lastError().toStdString();
            EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1) << label;
        }
    }
    RecordsetPtr row = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = ?"), {Value(int(stored))});
    EXPECT_EQ(row->value(QStringLiteral("Reason")).toString(), QStringLiteral("Sick"));
    EXPECT_TRUE(row->value(QStringLiteral("Notes")).isEmptyOrNull());

    // Texts that fit to the last character are written as they are.
    row->setValue(QStringLiteral("Reason"), Value(QString(50, QLatin1Char('y'))));
    row->setValue(QStringLiteral("Notes"), Value(QString(2000, QChar(0x00E9))));
    row->Update();
    ASSERT_TRUE(server().BatchUpdate2(row)) << server().lastError().toStdString();
    row = fetch(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = ?"), {Value(int(stored))});
    EXPECT_EQ(row->value(QStringLiteral("Notes")).toString().size(), 2000);
}

// A read that fails is counted, so that an operation can tell it from an empty answer.
TEST_P(DataServerTest, FailedReadsAreCountedAndReadsThatWorkAreNot)
{
    // The watch is taken before the reads, so a failure after that point is seen.
    const ReadFailureWatch watch(&server());
    EXPECT_TRUE(server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")));
    EXPECT_FALSE(watch.failed());
    EXPECT_FALSE(server().FetchSQL(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    EXPECT_TRUE(watch.failed());
    EXPECT_TRUE(watch.reason().startsWith(QLatin1String("a read from the database failed"))) << watch.reason().toStdString();
    // A watch on no connection never reports a failure.
    EXPECT_FALSE(ReadFailureWatch(nullptr).failed());
}

TEST_P(DataServerTest, InnerTransactionsRollBackAlone)
{
    // The inner BeginTrans nests inside the outer one. Rolling it back drops only absence 2, and
    // the outer commit keeps absence 1 and brings the depth back to 0.
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_GT(addAbsence(1, QStringLiteral("Sick"), QDate(2020, 1, 1), QDate(2020, 1, 1)), 0);
    ASSERT_TRUE(server().BeginTrans());
    ASSERT_GT(addAbsence(2, QStringLiteral("Sick"), QDate(2020, 1, 1), QDate(2020, 1, 1)), 0);
    ASSERT_TRUE(server().RollbackTrans());
    ASSERT_TRUE(server().CommitTrans());
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1);
    EXPECT_EQ(server().transactionDepth(), 0);
}

TEST_P(DataServerTest, FailedLogOnKeepsTheWorkingConnection)
{
    ASSERT_GT(addAbsence(1, QStringLiteral("Sick"), QDate(2020, 1, 1), QDate(2020, 1, 1)), 0);
    // PostgreSQL is given a wrong password, and SQLite a file in a folder that does not exist.
    const QString badResult = isPostgres()
        ? server().LoginDB(database().dataSource(), database().databaseName(), database().user(), QStringLiteral("wrong"))
        : server().LoginDB(QStringLiteral("sqlite"), QStringLiteral("/no/such/folder/x.sqlite"), QString(), QString());
    EXPECT_EQ(badResult, QStringLiteral("Failure"));
    // The error text must not repeat the password that was given.
    EXPECT_FALSE(server().lastError().contains(QStringLiteral("wrong")));
    // The earlier connection still answers with its row.
    EXPECT_EQ(countRows(QStringLiteral("DB_OSP_ABSENCE")), 1);
}

OSP_INSTANTIATE_DB_TESTS(DataServerTest);

} // namespace

namespace {

class BatchSizeTest : public DbTest {};

// Day rows of a long absence go out in a number of statements that does not
// depend on how many rows there are; every row is still written and read back.
TEST_P(BatchSizeTest, StatementsDoNotGrowWithTheRows)
{
    // Comparing 400 rows with 3 shows whether the statement count grows with the rows. Master_Id
    // and Absence_Id take the row count, so the two rounds' rows stay apart.
    for (int days : {3, 400}) {
        RecordsetPtr rows = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Ndx = 0"));
        ASSERT_TRUE(rows);
        for (int i = 0; i < days; ++i) {
            rows->AddNew();
            rows->setValue(QStringLiteral("Master_Id"), Value(days));
            rows->setValue(QStringLiteral("Absence_Id"), Value(days));
            rows->setValue(QStringLiteral("Start_Date"), Value::date(QDate(2020, 1, 1).addDays(i)));
            rows->setValue(QStringLiteral("Hours"), Value(7.5));
            rows->setValue(QStringLiteral("Cost"), Value(Currency::fromTicks(1234567 + i)));
            rows->Update();
        }
        qint64 before = server().statementCount();
        ASSERT_TRUE(server().BatchUpdate2(rows)) << server().lastError().toStdString();
        // At most 3 statements for the insert, whether there are 3 rows or 400.
        EXPECT_LE(server().statementCount() - before, 3) << days << " inserted rows";

        // Identities come back in the order the rows were added.
        rows->MoveFirst();
        // Each row's key must be greater than the one before, so keys come back in the order the
        // rows were added.
        long previous = 0;
        for (int i = 0; i < days; ++i, rows->MoveNext()) {
            EXPECT_EQ(rows->value(QStringLiteral("Start_Date")).toDate().toQDate(), QDate(2020, 1, 1).addDays(i));
            EXPECT_GT(rows->value(QStringLiteral("Ndx")).toLong(), previous);
            previous = rows->value(QStringLiteral("Ndx")).toLong();
        }

        // Every row changed, half of them in a second column, a few deleted.
        rows->MoveFirst();
        for (int i = 0; i < days; ++i, rows->MoveNext()) {
            rows->setValue(QStringLiteral("Hours"), Value(3.75));
            // Odd rows also change Cost_Overriden, so the updates carry two different column
            // lists.
            if (i % 2)
                rows->setValue(QStringLiteral("Cost_Overriden"), Value(1));
            rows->Update();
        }
        rows->MoveFirst();
        rows->Delete();
        before = server().statementCount();
        ASSERT_TRUE(server().BatchUpdate2(rows)) << server().lastError().toStdString();
        // At most 5 statements for all the updates and the delete together.
        EXPECT_LE(server().statementCount() - before, 5) << days << " updated rows";

        RecordsetPtr stored = server().FetchSQL(
            QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Absence_Id = ? AND Hours = ?"), {Value(days), Value(3.75)});
        ASSERT_TRUE(stored);
        // The first row was deleted, so days − 1 rows remain: 2 or 399.
        EXPECT_EQ(stored->RecordCount(), days - 1);
        stored->MoveLast();
        // The last row's Cost keeps its own tick value, 1234567 + days − 1, for example 1234966
        // for 400 days.
        EXPECT_EQ(stored->value(QStringLiteral("Cost")).toCurrency(), Currency::fromTicks(1234567 + days - 1));
    }
}

OSP_INSTANTIATE_DB_TESTS(BatchSizeTest);

} // namespace

namespace {

class JoinedColumnsTest : public DbTest {};

// A column whose name two tables give different types keeps its own values in a join.
TEST_P(JoinedColumnsTest, AColumnNamedAlikeInTwoTablesKeepsItsValues)
{
    // A default plan and one type B holiday in the joined table.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, -1)"),
                                  {Value(QStringLiteral("England"))}),
              QStringLiteral("Success"));
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                                  {Value(QStringLiteral("England")), Value::date(QDate(2020, 12, 25)), Value(QStringLiteral("B"))}),
              QStringLiteral("Success"));
    RecordsetPtr rs = server().FetchSQL(
        QStringLiteral("SELECT REF_PUBLIC_HOLIDAYS.Plan_Name, SYS_BANK_HOLIDAYS.WhichDate, SYS_BANK_HOLIDAYS.Type "
                       "FROM REF_PUBLIC_HOLIDAYS INNER JOIN SYS_BANK_HOLIDAYS ON REF_PUBLIC_HOLIDAYS.Plan_Name = "
                       "SYS_BANK_HOLIDAYS.Plan_Name WHERE SetToDefault <> 0"));
    ASSERT_TRUE(rs) << server().lastError().toStdString();
    ASSERT_EQ(rs->RecordCount(), 1);
    // Type must read as the holiday's text value B, taken from SYS_BANK_HOLIDAYS as selected.
    EXPECT_EQ(rs->value(QStringLiteral("Type")).toString(), QStringLiteral("B"));
    EXPECT_EQ(rs->value(QStringLiteral("WhichDate")).toDate().toQDate(), QDate(2020, 12, 25));
}

OSP_INSTANTIATE_DB_TESTS(JoinedColumnsTest);

} // namespace
