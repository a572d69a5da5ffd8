// The reference host's absence summary statement, run on both databases: every
// column the summary screen reads, one row per absence day of the people who
// belonged to the asked units on that day.

#include "host_world.h"
#include "facade/module_state.h"

#include "data/fetch_helpers.h"

#include <gtest/gtest.h>

namespace osp::test {
namespace {

// The helpers write absence and daily rows directly with SQL. The test therefore decides every
// day, hour and cost that the summary statement reads.
class SummarySql : public HostTest {
protected:
    // Every absence gets the same Reason_For_Absence. Its Plan_Name is the reason followed by "
    // plan", and its Notes hold a newline so the test can check that the newline comes back. The
    // new Ndx is read as MAX(Ndx) after the insert, or 0 if that fetch fails.
    qint32 addAbsence(qint32 masterId, const QString& reason, OADate start, OADate end)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date, "
                                                     "Reason_For_Absence, Plan_Name, Notes) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      {Value(int(masterId)), Value(reason), Value(start), Value(end),
                                       Value(QStringLiteral("Flu")), Value(reason + QStringLiteral(" plan")),
                                       Value(QStringLiteral("line one\nline two"))}),
                  QStringLiteral("Success"));
        RecordsetPtr id = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Ndx FROM DB_OSP_ABSENCE"));
        return id ? id->value(0).toLong() : 0;
    }
    // Full_Pay_Ratio is 1 for a working day and 0 otherwise, and the day is tied to its absence by
    // absenceId.
    void addDay(qint32 masterId, qint32 absenceId, OADate day, bool working, double hours, Currency cost)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, "
                                                     "Working_Day, Hours, Full_Pay_Ratio, Cost) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      {Value(int(masterId)), Value(int(absenceId)), Value(day), Value(working ? 1 : 0),
                                       Value(hours), Value(working ? 1.0 : 0.0), Value(cost)}),
                  QStringLiteral("Success"));
    }
};

TEST_P(SummarySql, ReturnsEveryColumnTheSummaryReadsForThePeopleOfTheUnitsOnEachDay)
{
    QString why;
    // why receives the reason for a refusal, so a failed setup names its cause.
    ASSERT_TRUE(refhost::addUnit(server(), 1, QStringLiteral("Head Office"), 0, &why)) << why.toStdString();
    ASSERT_TRUE(refhost::addUnit(server(), 2, QStringLiteral("North"), 1, &why));
    ASSERT_TRUE(refhost::addUnit(server(), 3, QStringLiteral("Elsewhere"), 0, &why));
    addEmployee(10, QStringLiteral("Abel"), QStringLiteral("Ann"), D(2010, 1, 4));
    addEmployee(11, QStringLiteral("Baker"), QStringLiteral("Ben"), D(2011, 1, 4));
    addEmployee(12, QStringLiteral("Cole"), QStringLiteral("Cat"), D(2012, 1, 4));
    // Only Ann gets a Reference, cost code, birth date, sex and ethnic origin. The first row
    // checks these columns against her values.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE HOST_EMPLOYEE SET Reference = ?, Cost_Code1 = ?, DOB = ?, Sex = ?, "
                                                 "Ethnic_Origin = ? WHERE Master_Id = 10"),
                                  {Value(QStringLiteral("E010")), Value(QStringLiteral("CC-N")), Value(D(1980, 5, 17)),
                                   Value(QStringLiteral("F")), Value(QStringLiteral("White British"))}),
              QStringLiteral("Success"));
    // Ann belongs to North from 2010. Ben belongs only to Elsewhere, so none of his days should
    // appear.
    ASSERT_TRUE(refhost::addUnitMember(server(), 10, 2, D(2010, 1, 4)));
    ASSERT_TRUE(refhost::addUnitMember(server(), 11, 3, D(2011, 1, 4)));
    // Cat moves from North to Elsewhere on 4 March: only her day before it counts for North.
    ASSERT_TRUE(refhost::addUnitMember(server(), 12, 2, D(2012, 1, 4), D(2024, 3, 3)));
    ASSERT_TRUE(refhost::addUnitMember(server(), 12, 3, D(2024, 3, 4)));

    const qint32 annSick = addAbsence(10, QStringLiteral("Sick"), D(2024, 3, 4), D(2024, 3, 5));
    // 123456 ticks carry four decimal places, so the value read back can show whether any are
    // lost.
    addDay(10, annSick, D(2024, 3, 4), true, 7.5, Currency::fromTicks(123456));
    addDay(10, annSick, D(2024, 3, 5), true, 7.5, Currency::fromTicks(10000));
    const qint32 benHoliday = addAbsence(11, QStringLiteral("Holiday"), D(2024, 3, 4), D(2024, 3, 4));
    addDay(11, benHoliday, D(2024, 3, 4), true, 7.5, Currency());
    const qint32 catHoliday = addAbsence(12, QStringLiteral("Holiday"), D(2024, 3, 1), D(2024, 3, 5));
    // Cat has daily rows only for 1 and 4 March. 1 March falls in her North membership, and 4
    // March falls after her move.
    addDay(12, catHoliday, D(2024, 3, 1), true, 7.5, Currency());
    addDay(12, catHoliday, D(2024, 3, 4), true, 7.5, Currency());

    RecordsetPtr rows;
    // The statement is built for unit 2, North, and then run. On failure the server's last error
    // is shown.
    ASSERT_TRUE(FetchRecordset(rows, module_->GetAbsenceSummarySQL(QStringLiteral("2")))) << server().lastError().toStdString();
    for (const char* column :
         {"Day_Date", "Reason", "Start_Date", "End_Date", "Master_Id", "Absence_Id", "Working_Day", "Hours", "Cost",
          "Full_Pay_Ratio", "Reduced_Pay1_Ratio", "Reduced_Pay2_Ratio", "No_Pay_Ratio", "Location", "Reference", "Forenames",
          "Surname", "Cost_Code1", "Reason_For_Absence", "Plan_Name", "Certification", "Certificate_Expiry", "Unpaid",
          "Full_Pay", "Exclude_From_Entitlement", "Continuous_Period", "Is_Long_Term_Sick", "Notes", "DOB", "Sex",
          "Ethnic_Origin", "Employment_Start_Date"})
        EXPECT_TRUE(rows->hasField(QLatin1String(column))) << column;

    // Three rows: Ann's two days and Cat's 1 March. Ben is never in North, and Cat's 4 March comes
    // after her North membership ends.
    ASSERT_EQ(rows->RecordCount(), 3);
    struct Expected {
        qint32 masterId;
        OADate day;
        QString reference;
    };
    // Ann's Reference comes from the UPDATE above. For Cat, whose Reference was never set, the
    // expected text is "12".
    const Expected expected[] = {{10, D(2024, 3, 4), QStringLiteral("E010")},
                                 {10, D(2024, 3, 5), QStringLiteral("E010")},
                                 {12, D(2024, 3, 1), QStringLiteral("12")}};
    // Rows are compared in this order, so the test relies on the statement returning them by
    // employee and then by day.
    rows->MoveFirst();
    for (const Expected& e : expected) {
        ASSERT_FALSE(rows->EOF_());
        EXPECT_EQ(rows->value(QStringLiteral("Master_Id")).toLong(), e.masterId);
        // Only the day of the month is compared, which is enough because every expected day is in
        // March 2024.
        EXPECT_EQ(rows->value(QStringLiteral("Day_Date")).toDate().day(), e.day.day());
        EXPECT_EQ(rows->value(QStringLiteral("Reference")).toString(), e.reference);
        EXPECT_EQ(rows->value(QStringLiteral("Location")).toString(), QStringLiteral("North"));
        rows->MoveNext();
    }
    // Back to the first row, Ann's 4 March, to check her money and personal columns.
    rows->MoveFirst();
    EXPECT_EQ(rows->value(QStringLiteral("Cost")).toCurrency().ticks(), 123456) << "money keeps its four decimals";
    EXPECT_EQ(rows->value(QStringLiteral("Cost_Code1")).toString(), QStringLiteral("CC-N"));
    EXPECT_EQ(rows->value(QStringLiteral("DOB")).toDate().day(), D(1980, 5, 17).day());
    EXPECT_EQ(rows->value(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
    EXPECT_EQ(rows->value(QStringLiteral("Employment_Start_Date")).toDate().day(), D(2010, 1, 4).day());
    EXPECT_EQ(rows->value(QStringLiteral("Notes")).toString(), QStringLiteral("line one\nline two"));
}

OSP_INSTANTIATE_DB_TESTS(SummarySql);

} // namespace
} // namespace osp::test
