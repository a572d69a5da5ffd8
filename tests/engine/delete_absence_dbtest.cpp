/*
 * Database tests for DeleteAbsenceRecord, parameterised through OSP_INSTANTIATE_DB_TESTS on the
 * EngineTest fixture. One test removes the first of two continuous sicknesses and checks how the
 * later absence, the audit log and the yearly breakdown are reworked. The other checks that a
 * wrong key or employee reports that the absence could not be found and leaves its rows and audit
 * entries untouched.
 */
#include "support/status_text.h"
#include "engine_fixture.h"

#include "engine/delete_absence.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class DeleteAbsenceTest : public EngineTest {
protected:
    // Runs a query with one bound Ndx and returns its row count. It returns -1 when no recordset
    // comes back, so a failed query cannot pass as zero rows.
    long count(const QString& sql, qint32 ndx)
    {
        RecordsetPtr rs = server().FetchSQL(sql, {Value(int(ndx))});
        return rs ? rs->RecordCount() : -1;
    }
};

// The later absence loses its continuation and takes its own waiting days; the
// deleted one leaves nothing but its audit row.
TEST_P(DeleteAbsenceTest, DeletingByKeyReworksTheLaterAbsencesAndAuditsTheRemoval)
{
    // A plan with two waiting days. Once the first absence is gone, those waiting days fall on the
    // later absence.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setWaiting_Days(2); });
    assign(plan, D(2020, 1, 1));
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    // Monday 9 follows Friday 6 across a weekend, so the second absence continues the first. The
    // assertion below checks that before the deletion.
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 10));
    ASSERT_EQ(absence(second)->value(QStringLiteral("Continuous_Period")).toLong(), 1);

    // An empty status text means the deletion succeeded.
    EXPECT_EQ(test::statusText(DeleteAbsenceRecord(session(), kEmployee, first)), QString());

    EXPECT_EQ(absence(first)->RecordCount(), 0);
    EXPECT_EQ(days(first)->RecordCount(), 0);
    RecordsetPtr later = absence(second);
    EXPECT_EQ(later->value(QStringLiteral("Continuous_Period")).toLong(), 0);
    EXPECT_DOUBLE_EQ(later->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 2);
    // A removal is audited as a row with a previous start date and no new one.
    EXPECT_EQ(count(QStringLiteral("SELECT Ndx FROM LOG_OSP_AUDIT WHERE Absence_Id = ? AND New_Start_Date IS NULL "
                                   "AND Prev_Start_Date IS NOT NULL"),
                    first),
              1);
    // The plan year counts only what is left: two waiting days, nothing at full pay.
    RecordsetPtr years = server().FetchSQL(
        QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Start_Date <= ? ORDER BY Start_Date DESC"),
        {Value(int(kEmployee)), Value(D(2020, 3, 5))});
    ASSERT_TRUE(years);
    ASSERT_FALSE(years->EOF_());
    EXPECT_DOUBLE_EQ(years->value(QStringLiteral("Full_Taken")).doubleOr(0), 0);
}

TEST_P(DeleteAbsenceTest, AnUnknownKeyOrAnotherEmployeesAbsenceChangesNothing)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 kept = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    // This count is taken before the failed deletes, so the final check proves that they added no
    // audit rows.
    const long auditBefore = count(QStringLiteral("SELECT Ndx FROM LOG_OSP_AUDIT WHERE Absence_Id = ?"), kept);

    EXPECT_EQ(test::statusText(DeleteAbsenceRecord(session(), kEmployee, kept + 100)), QStringLiteral("The absence could not be found."));
    EXPECT_EQ(test::statusText(DeleteAbsenceRecord(session(), kEmployee + 1, kept)), QStringLiteral("The absence could not be found."));
    // A key of 0 is rejected the same way as an unknown key.
    EXPECT_EQ(test::statusText(DeleteAbsenceRecord(session(), kEmployee, 0)), QStringLiteral("The absence could not be found."));

    EXPECT_EQ(absence(kept)->RecordCount(), 1);
    EXPECT_EQ(days(kept)->RecordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT Ndx FROM LOG_OSP_AUDIT WHERE Absence_Id = ?"), kept), auditBefore);
}

OSP_INSTANTIATE_DB_TESTS(DeleteAbsenceTest);

} // namespace
