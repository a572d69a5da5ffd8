// The employee's templates read with other reads: afterwards the cache answers
// for each of them, by id, exactly as a load of its own would, without reading.
#include "engine/plan_cache.h"
#include "plans/plan_db_helpers.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

using test::DbTest;

// Each band becomes "years/months=full/reduced1/reduced2" in the plan's own order. Two templates
// therefore compare equal only when they have the same bands in the same order.
QStringList bandsOf(const clsPlanTemplate& plan)
{
    QStringList out;
    for (const EntitlementBandPtr& band : *plan.Entitlement_Bands())
        out << QStringLiteral("%1/%2=%3/%4/%5")
                   .arg(band->Length_Of_Service_Years())
                   .arg(band->Length_Of_Service_Months())
                   .arg(band->Full_Pay_Entitlement())
                   .arg(band->ReducedPay1_Entitlement())
                   .arg(band->ReducedPay2_Entitlement());
    return out;
}

class PlanCacheTest : public DbTest {
protected:
    // Saves a sick plan under the given name through the shared helper and returns its id; the
    // test requires the id to be positive.
    qint32 addPlan(const QString& name)
    {
        clsPlanTemplate plan;
        plan.setServer(&server());
        return test::saveSickPlan(name, &plan);
    }
    // Inserts the assignment directly by SQL, always from 1 January 2020, and returns true only
    // when the server answers "Success".
    bool assign(int masterId, qint32 planId, const QString& type)
    {
        return server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, Start_Date) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {Value(masterId), Value(int(planId)), Value(type), Value::date(QDate(2020, 1, 1))})
            == QStringLiteral("Success");
    }
};

TEST_P(PlanCacheTest, TheEmployeesTemplatesComeWithTheReadsAndAreAsTheirOwnLoads)
{
    const qint32 sick = addPlan(QStringLiteral("Sick scheme"));
    const qint32 holiday = addPlan(QStringLiteral("Holiday scheme"));
    const qint32 other = addPlan(QStringLiteral("Someone else's"));
    // Its bands are given a Null full-pay entitlement below, which its own load refuses.
    const qint32 broken = addPlan(QStringLiteral("Broken band"));
    ASSERT_TRUE(sick > 0 && holiday > 0 && other > 0 && broken > 0);
    // A band its own load refuses: the template is not taken from the rows either.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_ENTITLEMENT_BANDS SET Full_Pay_Entitlement = NULL "
                                                 "WHERE Plan_Id = ?"),
                                  {Value(int(broken))}),
              QStringLiteral("Success"));
    // Employee 5 gets three assignments of different types and employee 6 gets the fourth plan.
    // The read for employee 5 must therefore bring only 5's templates.
    ASSERT_TRUE(assign(5, sick, QStringLiteral("Sick")));
    ASSERT_TRUE(assign(5, holiday, QStringLiteral("Holiday")));
    ASSERT_TRUE(assign(5, broken, QStringLiteral("Other")));
    ASSERT_TRUE(assign(6, other, QStringLiteral("Sick")));

    PlanCache cache(server());
    // On Postgres, the count query and the employee's templates must come back in a single round
    // trip; other backends are not held to that.
    const qint64 trips = server().roundTripCount();
    const Result<std::vector<RecordsetPtr>> read = cache.fetchWithEmployeeTemplates(
        5, {{QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_PLANS WHERE Master_Id = ?"), {Value(5)}}});
    ASSERT_TRUE(read) << server().lastError().toStdString();
    if (isPostgres()) {
        EXPECT_EQ(server().roundTripCount() - trips, 1);
    }
    ASSERT_EQ(read.value().size(), 1u);
    // The count is three, the rows inserted for employee 5.
    EXPECT_EQ(read.value()[0]->value(QStringLiteral("N")).toLong(), 3);

    // From here on, byId for these two ids must be answered from the cache. The only statements
    // counted are those of the two loads used for comparison, two statements each.
    const qint64 statements = server().statementCount();
    for (const qint32 id : {sick, holiday}) {
        const PlanTemplatePtr cached = cache.byId(id);
        ASSERT_TRUE(cached) << id;
        clsPlanTemplate own;
        own.setServer(&server());
        ASSERT_TRUE(own.LoadPlanFromDB(id));
        EXPECT_EQ(cached->Plan_Name(), own.Plan_Name());
        EXPECT_EQ(cached->Plan_Type(), own.Plan_Type());
        EXPECT_EQ(cached->Fixed_Year_Start_Month(), own.Fixed_Year_Start_Month());
        EXPECT_EQ(bandsOf(*cached), bandsOf(own));
        EXPECT_FALSE(cached->Dirty());
    }
    EXPECT_EQ(server().statementCount() - statements, 2 * 2) << "only the two loads to compare with read anything";

    // Not the employee's: read when asked. Refused by its own load: refused here too.
    EXPECT_TRUE(cache.byId(other));
    // The template for other is read when it is asked for. The template for broken is refused just
    // as its own load refuses it.
    EXPECT_FALSE(cache.byId(broken));
}

OSP_INSTANTIATE_DB_TESTS(PlanCacheTest);

} // namespace
} // namespace osp
