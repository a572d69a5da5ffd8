#include "engine/yearly_breakdown.h"
#include "engine_fixture.h"
#include "plans/cls_osp_plan.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class YearlyBreakdownTest : public EngineTest {
public:
    // Start dates of the stored plan years, with their full entitlement and full pay taken.
    std::vector<std::tuple<long, double, double>> years()
    {
        std::vector<std::tuple<long, double, double>> out;
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN ORDER BY Start_Date"));
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out.emplace_back(rs->value(QStringLiteral("Start_Date")).toDate().day(),
                             rs->value(QStringLiteral("Full_Entitlement")).toDouble(),
                             rs->value(QStringLiteral("Full_Taken")).toDouble());
        return out;
    }
    OSPPlanPtr assignment()
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS ORDER BY Ndx DESC"));
        auto plan = std::make_shared<clsOSPPlan>();
        plan->setSession(&session());
        plan->readRow(*rs);
        return plan;
    }
};

TEST_P(YearlyBreakdownTest, YearsFollowTheAssignmentAndTheAbsences)
{
    auto plan = savePlan(QStringLiteral("April"), QStringLiteral("Holiday"), {{0, 0, 20, 0, 0}}, [](clsPlanTemplate& p) {
        p.setFixed_Year_Start_Month(4);
        p.setFixed_Year_Overlap_Behaviour(OldYear);
    });
    assign(plan, D(2019, 6, 1));
    // Assigning builds every year from the assignment's to the current one (today is 31 Dec 2020).
    EXPECT_EQ(years().size(), 2u);
    EXPECT_EQ(std::get<0>(years().front()), D(2019, 4, 1).day());

    // An absence years ahead builds the years up to its own and the one after;
    // its days are taken in its own.
    create(QStringLiteral("Holiday"), D(2022, 5, 2), D(2022, 5, 3));
    auto built = years();
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(std::get<0>(built[3]), D(2022, 4, 1).day());
    EXPECT_DOUBLE_EQ(std::get<1>(built[3]), 20);
    EXPECT_DOUBLE_EQ(std::get<2>(built[3]), 2);
    EXPECT_DOUBLE_EQ(std::get<2>(built[4]), 0);

    // Ending the assignment in the middle of a year keeps that year and drops the later ones.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_PLANS SET End_Date = ?"), {Value(D(2020, 9, 30))}),
              QStringLiteral("Success"));
    ASSERT_EQ(RebuildYearlyBreakdown(session(), *assignment(), 0, OADate()), QString());
    built = years();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(std::get<0>(built.back()), D(2020, 4, 1).day());
}

TEST_P(YearlyBreakdownTest, YearsCanFollowTheServiceDate)
{
    auto plan = savePlan(QStringLiteral("Anniversary"), QStringLiteral("Holiday"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setFixed_Year_By_Service_Date(eYes); });
    assign(plan, D(2020, 2, 1));
    // Service began on 4 January 2010.
    const auto built = years();
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(std::get<0>(built.front()), D(2020, 1, 4).day());
}

OSP_INSTANTIATE_DB_TESTS(YearlyBreakdownTest);

} // namespace
