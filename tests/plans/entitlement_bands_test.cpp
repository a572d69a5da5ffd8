/*
 * Unit tests for clsEntitlementBands. They pick the most appropriate band for a length of service,
 * cover the all-zero fallback band, the tie rules and unordered lists, and check
 * GetBandsInPeriod's strict limits and copies. The last test covers Item and Remove. bandsOf
 * builds a list in which each band's reduced entitlements are half and a quarter of its full pay.
 */
#include "plans/cls_entitlement_bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace osp {
namespace {

// One band's qualifying service and its full-pay entitlement.
struct BandSpec {
    qint32 years;
    qint32 months;
    double full;
};

clsEntitlementBands bandsOf(const std::vector<BandSpec>& specs)
{
    clsEntitlementBands bands;
    qint32 ndx = 1;
    for (const BandSpec& b : specs)
        bands.Add(ndx++, 7, b.years, b.months, b.full, b.full / 2, b.full / 4);
    return bands;
}

TEST(GetMostAppropriateBand, PicksTheLongestServiceNotAboveTheEmployees)
{
    const clsEntitlementBands bands = bandsOf({{0, 0, 10}, {1, 0, 20}, {2, 6, 30}, {5, 0, 40}});
    struct Case {
        qint32 years, months;
        double expectedFull;
    };
    const Case cases[] = {
        {2, 5, 20}, {2, 6, 30}, {0, 3, 10}, {10, 0, 40}, {5, 0, 40}, {4, 11, 30}, {1, 0, 20}, {0, 0, 10},
        {2, 11, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << "y" << c.months << "m");
        const EntitlementBandPtr band = bands.GetMostAppropriateBand(c.years, c.months);
        ASSERT_TRUE(band);
        EXPECT_EQ(band->Full_Pay_Entitlement(), c.expectedFull);
    }
}

TEST(GetMostAppropriateBand, WithoutAQualifyingBandGivesANewAllZeroBand)
{
    const clsEntitlementBands bands = bandsOf({{1, 0, 20}, {2, 6, 30}});
    // 0y3m is below the shortest band of 1y0m, so the result is a new band with Ndx 0 and all
    // entitlements zero.
    const EntitlementBandPtr band = bands.GetMostAppropriateBand(0, 3);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->Ndx(), 0);
    EXPECT_EQ(band->Full_Pay_Entitlement(), 0.0);
    EXPECT_EQ(band->ReducedPay1_Entitlement(), 0.0);
    EXPECT_EQ(band->ReducedPay2_Entitlement(), 0.0);
    EXPECT_EQ(bands.Count(), 2) << "the zero band is not added to the list";

    // An empty list also gives a band rather than null.
    const clsEntitlementBands none;
    ASSERT_TRUE(none.GetMostAppropriateBand(3, 0));
}

TEST(GetMostAppropriateBand, TiesGoToTheLastBandInTheEmployeesYearAndTheFirstBandInAnEarlierYear)
{
    // Two equal bands of 1y3m (Ndx 2 and 3) and two of 2y0m (Ndx 4 and 5).
    clsEntitlementBands bands;
    bands.Add(1, 7, 0, 0, 5);
    bands.Add(2, 7, 1, 3, 11);
    bands.Add(3, 7, 1, 3, 12);
    bands.Add(4, 7, 2, 0, 21);
    bands.Add(5, 7, 2, 0, 22);
    struct Case {
        qint32 years, months, expectedNdx;
    };
    // For 1y3m to 1y11m the employee's year equals the pair's year, so the later band wins (Ndx
    // 3). From 3y0m on, the 2y0m pair lies in an earlier year, so the first of it wins (Ndx 4).
    const Case cases[] = {
        {1, 3, 3},  // own year: the later of the equal bands
        {1, 8, 3},  // own year, more months
        {2, 0, 5},  // own year again
        {2, 5, 5},
        {3, 0, 4},  // later years: the first of the equal bands
        {1, 2, 1},  // below both 1y3m bands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << "y" << c.months << "m");
        EXPECT_EQ(bands.GetMostAppropriateBand(c.years, c.months)->Ndx(), c.expectedNdx);
    }
    // With only the 1y3m pair below it, a later year also takes the first of them.
    clsEntitlementBands pair;
    pair.Add(2, 7, 1, 3, 11);
    pair.Add(3, 7, 1, 3, 12);
    // The same rule holds with no other bands: at 4y0m the 1y3m pair is in an earlier year, so Ndx
    // 2 is chosen.
    EXPECT_EQ(pair.GetMostAppropriateBand(4, 0)->Ndx(), 2);
}

TEST(GetMostAppropriateBand, BandsOutOfOrderStillGiveTheLongestQualifyingService)
{
    // The list is not sorted by service, yet 3y0m still gets the 2y6m band (30) and 0y11m gets the
    // 0y0m band (10).
    const clsEntitlementBands bands = bandsOf({{5, 0, 40}, {1, 0, 20}, {2, 6, 30}, {0, 0, 10}});
    EXPECT_EQ(bands.GetMostAppropriateBand(3, 0)->Full_Pay_Entitlement(), 30);
    EXPECT_EQ(bands.GetMostAppropriateBand(0, 11)->Full_Pay_Entitlement(), 10);
}

TEST(GetBandsInPeriod, CopiesTheBandsStrictlyBetweenTheLimitsInListOrder)
{
    const clsEntitlementBands bands = bandsOf({{0, 0, 10}, {1, 0, 20}, {2, 6, 30}, {5, 0, 40}});
    struct Case {
        qint32 fromYears, fromMonths, toYears, toMonths;
        std::vector<double> expectedFull;
    };
    // Both limits are exclusive. From 1y0m to 5y0m gives only the 2y6m band, and 0y0m to 1y0m is
    // empty because both bands sit on the limits. Equal or reversed limits also give nothing.
    const Case cases[] = {
        {1, 0, 5, 0, {30}},
        {1, 11, 10, 0, {30, 40}},
        {0, 0, 1, 0, {}},
        {-1, 0, 99, 0, {10, 20, 30, 40}},
        {2, 5, 2, 7, {30}},
        {2, 6, 2, 6, {}},
        {5, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromYears << "y" << c.fromMonths << "m to " << c.toYears << "y"
                                        << c.toMonths << "m");
        const auto inPeriod = bands.GetBandsInPeriod(c.fromYears, c.fromMonths, c.toYears, c.toMonths);
        // A list is always returned, even when it is empty.
        ASSERT_TRUE(inPeriod);
        std::vector<double> got;
        for (const EntitlementBandPtr& band : *inPeriod)
            got.push_back(band->Full_Pay_Entitlement());
        EXPECT_EQ(got, c.expectedFull);
    }
}

TEST(GetBandsInPeriod, GivesCopiesWithEveryValueNotTheBandsThemselves)
{
    clsEntitlementBands bands;
    // Every stored field differs from the default, so the copy check below can show that each
    // value was carried over.
    const EntitlementBandPtr source = bands.Add(12, 3, 2, 6, 30, 15, 7.5);
    const auto inPeriod = bands.GetBandsInPeriod(1, 0, 5, 0);
    ASSERT_EQ(inPeriod->Count(), 1);
    const EntitlementBandPtr copy = inPeriod->Item(1);
    // The band in the period list is a separate object carrying every value. Changing it leaves
    // the source band at 30.
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->Ndx(), 12);
    EXPECT_EQ(copy->Plan_Id(), 3);
    EXPECT_EQ(copy->Length_Of_Service_Years(), 2);
    EXPECT_EQ(copy->Length_Of_Service_Months(), 6);
    EXPECT_EQ(copy->Full_Pay_Entitlement(), 30);
    EXPECT_EQ(copy->ReducedPay1_Entitlement(), 15);
    EXPECT_EQ(copy->ReducedPay2_Entitlement(), 7.5);
    copy->setFull_Pay_Entitlement(1);
    EXPECT_EQ(source->Full_Pay_Entitlement(), 30);
}

TEST(ClsEntitlementBands, ItemAndRemoveArePositionalFromOne)
{
    clsEntitlementBands bands = bandsOf({{0, 0, 10}, {1, 0, 20}, {2, 0, 30}});
    // Positions run from 1 to Count(), so 0 and 4 give nothing.
    EXPECT_FALSE(bands.Item(0));
    EXPECT_FALSE(bands.Item(4));
    EXPECT_TRUE(bands.Remove(2));
    ASSERT_EQ(bands.Count(), 2);
    // Removing position 2 drops the 20 band and moves the 30 band down into position 2.
    EXPECT_EQ(bands.Item(2)->Full_Pay_Entitlement(), 30);
    // After the removal only two bands remain, so position 3 cannot be removed and Remove returns
    // false.
    EXPECT_FALSE(bands.Remove(3));
}

} // namespace
} // namespace osp
