/*
 * Checks three small facade pieces. PointInTime keeps a date and spells it as "day month-name
 * year", and PointAt builds a new one for a date. FormatAppVersion strips leading zeros from each
 * version part. ProcessingScope sets the shared processing flag and, on exit, puts back the value
 * it found.
 */
#include "facade/app_version.h"
#include "facade/module_state.h"
#include "host/point_in_time.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(PointInTime, GivesBackTheDateItWasSetTo)
{
    PointInTime point;
    // A freshly built point holds the zero date until SetPoint is called.
    EXPECT_TRUE(point.PointDate().isZero());
    OADate date = DateSerial(2020, 3, 5);
    qint16 flag = 0;
    point.SetPoint(date, flag);
    EXPECT_EQ(point.PointDate(), date);
    // The text pads the day to two digits, so the 5th reads "05".
    EXPECT_EQ(point.PointText(), QStringLiteral("05 March 2020"));

    const auto made = PointAt(DateSerial(2021, 12, 31));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PointDate(), DateSerial(2021, 12, 31));
    EXPECT_EQ(made->PointText(), QStringLiteral("31 December 2021"));
    // This compares the returned pointers, not their dates, so two calls for the same date must
    // give two distinct objects.
    EXPECT_NE(PointAt(date), PointAt(date)) << "each call makes a new object";
}

TEST(AppVersion, DropsLeadingZerosOfEachPart)
{
    EXPECT_EQ(FormatAppVersion(QStringLiteral("4"), QStringLiteral("06"), QStringLiteral("0068")),
              QStringLiteral("4.6.68"));
    EXPECT_EQ(FormatAppVersion(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("000")),
              QStringLiteral("10.0.0"));
    EXPECT_EQ(ComponentVersion(), QStringLiteral("4.6.68"));
}

TEST(ModuleState, ProcessingScopeRestoresThePreviousValue)
{
    // The flag is process-wide, so it is reset here and the outer scope starts from false whatever
    // earlier tests left.
    setProcessingInProgress(false);
    {
        ProcessingScope outer;
        EXPECT_TRUE(ProcessingInProgress());
        {
            ProcessingScope inner;
            EXPECT_TRUE(ProcessingInProgress());
        }
        // The inner scope found the flag already true, so on exit it restores true rather than
        // clearing it.
        EXPECT_TRUE(ProcessingInProgress()) << "the inner scope must not clear the outer one's flag";
    }
    // Only when the outermost scope ends does the flag return to the false set above.
    EXPECT_FALSE(ProcessingInProgress());
}

} // namespace
} // namespace osp
