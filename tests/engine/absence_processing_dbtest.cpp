#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

struct ExpectedDay {
    OADate date;
    int working;
    int payType;
    double full, reduced1, reduced2, noPay;
    double cost;
    int waiting = 0;
    int excluded = 0;
};

void expectDays(const RecordsetPtr& rows, const std::vector<ExpectedDay>& expected)
{
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), long(expected.size()));
    rows->MoveFirst();
    for (const ExpectedDay& e : expected) {
        const std::string day = formatIsoDate(e.date).toStdString();
        EXPECT_EQ(rows->value(QStringLiteral("Start_Date")).toDate().day(), e.date.day()) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Working_Day")).toLong(), e.working) << day;
        EXPECT_EQ(rows->value(QStringLiteral("OSP_Pay_Type")).toLong(), e.payType) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Full_Pay_Ratio")).toDouble(), e.full) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Reduced_Pay1_Ratio")).toDouble(), e.reduced1) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Reduced_Pay2_Ratio")).toDouble(), e.reduced2) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("No_Pay_Ratio")).toDouble(), e.noPay) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Cost")).toCurrency(), Currency::fromDouble(e.cost)) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Waiting_Day")).toLong(), e.waiting) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Excluded_Day")).toLong(), e.excluded) << day;
        rows->MoveNext();
    }
}

class AbsenceProcessingTest : public EngineTest {};

// 7.5 basic hours a day at 10 an hour: a full day costs 75. Full pay 3 days,
// reduced pay 1 two days at 50%, reduced pay 2 one day at 25%, then no pay.
TEST_P(AbsenceProcessingTest, DaysFillTheBandsInTurn)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 3, 2, 1}}, [](clsPlanTemplate& p) {
        p.setReducedPay1_Percentage(50);
        p.setReducedPay2_Percentage(25);
    });
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 10));
    ASSERT_GT(id, 0);
    expectDays(days(id), {
                             {D(2020, 3, 2), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 3), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 4), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 5), 1, 1, 0, 1, 0, 0, 37.5},
                             {D(2020, 3, 6), 1, 1, 0, 1, 0, 0, 37.5},
                             {D(2020, 3, 7), 0, 4, 0, 0, 0, 0, 0},
                             {D(2020, 3, 8), 0, 4, 0, 0, 0, 0, 0},
                             {D(2020, 3, 9), 1, 2, 0, 0, 1, 0, 18.75},
                             {D(2020, 3, 10), 1, 3, 0, 0, 0, 1, 0},
                         });
    RecordsetPtr row = absence(id);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("ReducedPay1_Pay_Days_In_Period")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("ReducedPay2_Pay_Days_In_Period")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Working_Days_Lost")).toDouble(), 7);
    EXPECT_EQ(row->value(QStringLiteral("Absence_Cost_In_Period")).toCurrency(), Currency::fromDouble(318.75));
    EXPECT_EQ(row->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Sick pay"));
    EXPECT_EQ(row->value(QStringLiteral("Service_Date")).toString(), QStringLiteral("04 January 2010"));
    EXPECT_EQ(row->value(QStringLiteral("Absence_Cost_Currency")).toString(), QStringLiteral("£"));
    EXPECT_EQ(row->value(QStringLiteral("OSP_Sick_Start_Date")).toDate().day(), D(2020, 3, 2).day());
}

OSP_INSTANTIATE_DB_TESTS(AbsenceProcessingTest);

} // namespace
