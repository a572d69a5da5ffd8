/*
 * Checks the statement GetYearlyBreakdownSQL builds by running it against a real database. Each
 * test inserts yearly breakdown rows through addYear, builds a SqlSelection for one person and
 * assignment, and reads back the Ndx of each returned row through rowsOf. The cases cover which
 * plan types match, how a leave date limits the years, and that type text reaches the database
 * only as a bound parameter.
 */
#include "data/cls_server_exe.h"
#include "engine/yearly_breakdown_sql.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using osp::test::DbTest;

namespace {

// Master_Id and Parent_Id of the rows the queries ask for. Rows inserted with kAnn + 1 or
// kAssignment + 1 must never appear.
constexpr qint32 kAnn = 7;
constexpr qint32 kAssignment = 40;

OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

class YearlyBreakdownSqlTest : public DbTest {
protected:
    // Inserts one year whose End_Date is the day before the same date a year on; for example, a
    // start of 2020-04-01 ends on 2021-03-31. It returns the new row's Ndx, read as the largest
    // Ndx in the table, or -1 if that read fails.
    qint32 addYear(qint32 masterId, qint32 parentId, const QString& type, OADate start)
    {
        const QString result = server().ExecuteSQL(
            QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Parent_Id, Plan_Type, Start_Date, "
                           "End_Date) VALUES (?, ?, ?, ?, ?)"),
            {Value(int(masterId)), Value(int(parentId)), Value(type), Value(start),
             Value(DateSerial(start.year() + 1, start.month(), start.dayOfMonth()).addDays(-1))});
        EXPECT_EQ(result, QStringLiteral("Success")) << server().lastError().toStdString();
        RecordsetPtr last = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS N FROM DB_OSP_YEARLY_BREAKDOWN"));
        return last ? last->value(QStringLiteral("N")).toLong() : -1;
    }

    // The Ndx of every row the statement reads, in its order.
    QList<qint32> rowsOf(const SqlSelection& query)
    {
        QList<qint32> out;
        RecordsetPtr rs = server().FetchSQL(query.sql, query.params);
        EXPECT_TRUE(rs) << query.sql.toStdString() << ": " << server().lastError().toStdString();
        if (!rs)
            return out;
        // Finds the Ndx column by name on each row, so the statement's column order does not
        // matter.
        for (int row = 0; row < rs->visibleRowCount(); ++row)
            out << rs->valueAt(row, rs->fieldIndex(QStringLiteral("Ndx"))).toLong();
        return out;
    }
};

TEST_P(YearlyBreakdownSqlTest, ReadsTheAssignmentsYearsOfTheNamedTypesInStartOrder)
{
    const QString carers = QStringLiteral("Carer's Leave");
    // Rows are inserted out of start order, so the expected lists below prove that the statement
    // sorts rather than returning rows in insertion order.
    const qint32 sick2021 = addYear(kAnn, kAssignment, QStringLiteral("Sick"), d(2021, 4, 1));
    const qint32 sick2020 = addYear(kAnn, kAssignment, QStringLiteral("Sick"), d(2020, 4, 1));
    const qint32 holiday2020 = addYear(kAnn, kAssignment, QStringLiteral("Holiday"), d(2020, 4, 1));
    const qint32 carers2020 = addYear(kAnn, kAssignment, carers, d(2020, 1, 1));
    // Same type and start, but first a different assignment and then a different person; both must
    // be filtered out of every case.
    addYear(kAnn, kAssignment + 1, QStringLiteral("Sick"), d(2020, 4, 1));
    addYear(kAnn + 1, kAssignment, QStringLiteral("Sick"), d(2020, 4, 1));

    struct Case {
        const char* name;
        QString types;
        QList<qint32> expected;
    };
    // ALL matches every type whatever its case or quoting. Other text is read as one type, a
    // quoted type, or a comma list of quoted types, and a type name containing an apostrophe still
    // matches with or without the outer quotes.
    const QList<Case> cases = {
        // Same start: the later row first.
        {"All", QStringLiteral("ALL"), {carers2020, holiday2020, sick2020, sick2021}},
        {"AllInLowerCase", QStringLiteral("all"), {carers2020, holiday2020, sick2020, sick2021}},
        {"AllQuoted", QStringLiteral("'All'"), {carers2020, holiday2020, sick2020, sick2021}},
        {"OneTypeBare", QStringLiteral("Sick"), {sick2020, sick2021}},
        {"OneTypeQuoted", QStringLiteral("'Holiday'"), {holiday2020}},
        {"ListOfTypes", QStringLiteral("'Sick','Holiday'"), {holiday2020, sick2020, sick2021}},
        {"TypeWithAnApostrophe", QLatin1Char('\'') + carers + QLatin1Char('\''), {carers2020}},
        {"TypeWithAnApostropheBare", carers, {carers2020}},
        {"UnknownType", QStringLiteral("Study"), {}},
        {"NoTypeMatchesNothing", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(GetYearlyBreakdownSQL(kAnn, kAssignment, c.types)), c.expected);
    }
}

TEST_P(YearlyBreakdownSqlTest, LeaveDateKeepsTheYearsStartingOnOrBeforeIt)
{
    // A leave date of 2021-04-01 equals the later start and keeps both years. 2021-03-31 is one
    // day earlier and drops that year. A null date applies no limit.
    const qint32 y2020 = addYear(kAnn, kAssignment, QStringLiteral("Sick"), d(2020, 4, 1));
    const qint32 y2021 = addYear(kAnn, kAssignment, QStringLiteral("Sick"), d(2021, 4, 1));
    EXPECT_EQ(rowsOf(GetYearlyBreakdownSQL(kAnn, kAssignment, QStringLiteral("Sick"), d(2021, 4, 1))),
              (QList<qint32>{y2020, y2021}));
    EXPECT_EQ(rowsOf(GetYearlyBreakdownSQL(kAnn, kAssignment, QStringLiteral("Sick"), d(2021, 3, 31))),
              QList<qint32>{y2020});
    EXPECT_EQ(rowsOf(GetYearlyBreakdownSQL(kAnn, kAssignment, QStringLiteral("Sick"), OADate())),
              (QList<qint32>{y2020, y2021}))
        << "no leave date";
}

TEST_P(YearlyBreakdownSqlTest, TypesAreBoundNeverWrittenIntoTheStatement)
{
    // Type text that would widen the WHERE clause if it were pasted into the SQL.
    const QString hostile = QStringLiteral("Sick') OR 1=1 OR Plan_Type IN ('x");
    addYear(kAnn, kAssignment, QStringLiteral("Sick"), d(2020, 4, 1));
    const SqlSelection query = GetYearlyBreakdownSQL(kAnn, kAssignment, hostile, d(2021, 1, 1));
    EXPECT_FALSE(query.sql.contains(QStringLiteral("1=1")));
    // The leave date 2021-01-01 must also be bound, so its year never appears in the text.
    EXPECT_FALSE(query.sql.contains(QStringLiteral("2021")));
    // Each placeholder has exactly one bound value.
    EXPECT_EQ(query.sql.count(QLatin1Char('?')), query.params.size());
    // The whole text is compared as a single type name, and no row has that name.
    EXPECT_TRUE(rowsOf(query).isEmpty());
}

} // namespace

OSP_INSTANTIATE_DB_TESTS(YearlyBreakdownSqlTest);
