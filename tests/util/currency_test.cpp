/*
 * Tests Currency, a fixed-point amount stored as a 64-bit count of ticks, where 10000 ticks make
 * one unit (125000 ticks print as "12.5"), and the free rounding helpers. Amounts come from text,
 * doubles, ticks or units. Every path that rounds names its rule or defaults to half-even.
 * Cleaning a double through its fifteen-digit decimal is checked bit for bit against printf and
 * strtod. Values beyond the 64-bit tick range must throw CurrencyOverflow, and parse must return
 * false for them.
 */
#include "util/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace osp {
namespace {

TEST(Currency, ParseReadsDecimalTextAndRoundsTheFifthDecimalHalfEven)
{
    struct Case {
        const char* text;
        std::int64_t ticks;
    };
    // Worked ties: "1.23455" is 12345.5 ticks, and 12345 is odd, so it goes up to 12346. "1.23445"
    // is 12344.5 and stays at the even 12344. "1.234451" is above the half and becomes 12345.
    // "0.99995" carries up to a whole unit, 10000.
    const Case cases[] = {
        {"12.34", 123400},   {"-0.5", -5000},      {"1234", 12340000},  {"+1.5", 15000},
        {".5", 5000},        {"5.", 50000},        {" 7 ", 70000},      {"0", 0},
        {"1.23455", 12346},  {"1.23445", 12344},   {"1.234451", 12345}, {"1.23446", 12345},
        {"0.99995", 10000},  {"-1.23455", -12346}, {"0.00004", 0},      {"1.2345000", 12345},
        {"-.5", -5000},      {"007.50", 75000},    {"1.2344500000001", 12345}, {"-0", 0},
    };
    // Text of both widths (typed, and as a database hands it over) reads alike.
    for (const Case& c : cases) {
        Currency value;
        ASSERT_TRUE(Currency::parse(QString::fromLatin1(c.text), &value)) << c.text;
        EXPECT_EQ(value.ticks(), c.ticks) << c.text;
        Currency fromBytes;
        ASSERT_TRUE(Currency::parse(QLatin1String(c.text), &fromBytes)) << c.text;
        EXPECT_EQ(fromBytes.ticks(), c.ticks) << c.text;
    }
}

TEST(Currency, ParseRejectsAnythingElseAndLeavesTheTarget)
{
    // Thousands separators, exponents, repeated signs or points, an inner space and a non-ASCII
    // leading character are all refused. The target is preset to 77 ticks so any write on failure
    // would show.
    for (const char* text : {"", ".", "abc", "1,234.50", "1.2.3", "--1", "1e3", "12 34", "\u00A312"}) {
        Currency value = Currency::fromTicks(77);
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(text), &value)) << text;
        EXPECT_EQ(value.ticks(), 77) << text;
        EXPECT_FALSE(Currency::parse(QLatin1String(text), &value)) << text;
        EXPECT_EQ(value.ticks(), 77) << text;
    }
}

TEST(Currency, FromDoubleNamesItsRounding)
{
    struct Case {
        double value;
        Rounding rounding;
        std::int64_t ticks;
    };
    // 1.00005 is 10000.5 ticks; half-even gives 10000 and half-away gives 10001. 0.1 + 0.2 is a
    // hair above 0.3 as a double but still gives exactly 3000.
    const Case cases[] = {
        {1.00005, Rounding::HalfEven, 10000},
        {1.00015, Rounding::HalfEven, 10002},
        {-0.00005, Rounding::HalfEven, 0},
        {1.00005, Rounding::HalfAwayFromZero, 10001},
        {-1.00005, Rounding::HalfAwayFromZero, -10001},
        {1.00009, Rounding::Truncate, 10000},
        {0.1 + 0.2, Rounding::HalfEven, 3000},
        {12.3456, Rounding::HalfEven, 123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value, c.rounding).ticks(), c.ticks) << c.value;
}

TEST(Currency, TextForms)
{
    EXPECT_EQ(Currency::fromTicks(125000).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::fromUnits(-3).toString(), QStringLiteral("-3"));
    EXPECT_EQ(Currency::fromTicks(1).toString(), QStringLiteral("0.0001"));
    EXPECT_EQ(Currency::fromTicks(-5000).toString(), QStringLiteral("-0.5"));
    EXPECT_EQ(Currency().toString(), QStringLiteral("0"));

    struct Case {
        std::int64_t ticks;
        int decimals;
        const char* text;
    };
    // toFixed rounds ties away from zero: 10050 ticks is 1.005, which gives "1.01". A small
    // negative amount that rounds to zero prints without a sign ("0.00"). 999950 carries to
    // "100.00".
    const Case cases[] = {
        {10050, 2, "1.01"},  {-10050, 2, "-1.01"}, {25000, 0, "3"},         {123000, 2, "12.30"},
        {12346, 6, "1.234600"}, {-40, 2, "0.00"},  {999950, 2, "100.00"}, {5, 3, "0.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromTicks(c.ticks).toFixed(c.decimals), QString::fromLatin1(c.text))
            << c.ticks << " to " << c.decimals;
}

TEST(Currency, RoundedToDecimals)
{
    struct Case {
        std::int64_t ticks;
        int decimals;
        Rounding rounding;
        std::int64_t expected;
    };
    // 1250 ticks is 0.125, a tie at two decimals: half-even gives 0.12 (1200) and half-away gives
    // 0.13 (1300). A negative decimal count rounds to tens: 15 units become 20.
    const Case cases[] = {
        {1250, 2, Rounding::HalfEven, 1200},           {1350, 2, Rounding::HalfEven, 1400},
        {-1250, 2, Rounding::HalfEven, -1200},         {1250, 2, Rounding::HalfAwayFromZero, 1300},
        {-1250, 2, Rounding::HalfAwayFromZero, -1300}, {1290, 2, Rounding::Truncate, 1200},
        {-1290, 2, Rounding::Truncate, -1200},         {1251, 2, Rounding::HalfEven, 1300},
        {150000, -1, Rounding::HalfAwayFromZero, 200000}, {12345, 4, Rounding::HalfEven, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromTicks(c.ticks).rounded(c.decimals, c.rounding).ticks(), c.expected)
            << c.ticks << " to " << c.decimals;
}

TEST(Currency, ArithmeticAndScaling)
{
    const Currency a = Currency::fromTicks(100000);
    const Currency b = Currency::fromTicks(2500);
    EXPECT_EQ((a + b).ticks(), 102500);
    EXPECT_EQ((a - b).ticks(), 97500);
    EXPECT_EQ((-b).ticks(), -2500);
    EXPECT_LT(b, a);
    EXPECT_EQ(a.multiplied(1.5).ticks(), 150000);
    // The default rule of multiplied is half-even: 0.5 tick becomes 0 and 1.5 ticks become 2.
    EXPECT_EQ(Currency::fromTicks(1).multiplied(0.5).ticks(), 0);
    EXPECT_EQ(Currency::fromTicks(3).multiplied(0.5).ticks(), 2);
    EXPECT_EQ(Currency::fromTicks(3).multiplied(0.5, Rounding::Truncate).ticks(), 1);
    // 7.5 hours at 12.3456 an hour: 92.592 exactly.
    EXPECT_EQ(Currency::fromTicks(123456).multiplied(7.5).ticks(), 925920);
    EXPECT_DOUBLE_EQ(Currency::fromTicks(123456).toDouble(), 12.3456);
}

TEST(Currency, AProductRoundsAsItsFifteenDigitDecimalDoes)
{
    // Products a hair from a half or a whole tick round as the fifteen-digit
    // decimal of the product (what a user would write), not as the binary value.
    const double belowHalf = 0.49999999999999994; // the largest double below 0.5
    const double belowOne = 0.99999999999999989;  // the largest double below 1
    struct Case {
        const char* what;
        qint64 ticks;
        double factor;
        qint64 halfEven, halfAway, truncated;
    };
    // Trace: 1 tick times belowHalf is 0.49999999999999994 as a double but 0.5 at fifteen digits.
    // Half-even then gives 0 and half-away gives 1. Likewise 3 times belowOne reads as 3, so even
    // Truncate gives 3 and not 2.
    const Case cases[] = {
        {"a hair below half a tick reads as a half", 1, belowHalf, 0, 1, 0},
        {"the same below zero", -1, belowHalf, 0, -1, 0},
        {"a hair below a whole tick reads as the whole", 3, belowOne, 3, 3, 3},
        {"the same below zero", -3, belowOne, -3, -3, -3},
        {"an exact half", 5, 0.5, 2, 3, 2},
        {"an exact half, odd below", 7, 0.5, 4, 4, 3},
        {"a whole product", 250000, 7.25, 1812500, 1812500, 1812500},
        {"an ordinary product", 100001, 0.3, 30000, 30000, 30000},
        {"an ordinary product below zero", -100001, 0.3, -30000, -30000, -30000},
        {"above half a tick", 3, 0.25, 1, 1, 0},
        {"above half a tick below zero", -3, 0.25, -1, -1, 0},
    };
    for (const Case& c : cases) {
        const Currency money = Currency::fromTicks(c.ticks);
        EXPECT_EQ(money.multiplied(c.factor, Rounding::HalfEven).ticks(), c.halfEven) << c.what;
        EXPECT_EQ(money.multiplied(c.factor, Rounding::HalfAwayFromZero).ticks(), c.halfAway) << c.what;
        EXPECT_EQ(money.multiplied(c.factor, Rounding::Truncate).ticks(), c.truncated) << c.what;
    }
}

TEST(Rounding, DoublesRoundByTheNamedRule)
{
    EXPECT_EQ(roundWith(2.5, Rounding::HalfEven), 2.0);
    EXPECT_EQ(roundWith(3.5, Rounding::HalfEven), 4.0);
    EXPECT_EQ(roundWith(-2.5, Rounding::HalfAwayFromZero), -3.0);
    EXPECT_EQ(roundWith(-2.7, Rounding::Truncate), -2.0);
    // The binary value of 2.675 is just below the tie, yet it rounds up to 2.68, because the value
    // is first cleaned to fifteen digits.
    EXPECT_DOUBLE_EQ(roundTo(2.675, 2, Rounding::HalfAwayFromZero), 2.68);
    EXPECT_DOUBLE_EQ(roundTo(1.005, 2, Rounding::HalfAwayFromZero), 1.01);
    EXPECT_DOUBLE_EQ(roundTo(2.665, 2, Rounding::HalfEven), 2.66);
    EXPECT_DOUBLE_EQ(roundTo(-0.125, 2, Rounding::HalfAwayFromZero), -0.13);
    EXPECT_DOUBLE_EQ(roundTo(7.49, 0, Rounding::HalfAwayFromZero), 7.0);
}

// Money and rounding clean a double through its 15-digit text; whatever way that
// is done, it must give exactly what printf and strtod give, bit for bit.
TEST(Rounding, FifteenDigitsAreWhatPrintfAndStrtodGive)
{
    // Reference value: formatted with %.15g, then parsed back.
    auto reference = [](double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        return std::strtod(buffer, nullptr);
    };
    // Hand-picked edges: signed zeros (memcmp tells them apart), the smallest subnormal, the
    // largest double and values with more than fifteen significant digits.
    std::vector<double> values = {0.0, -0.0, 2.675, 1.005, 0.1 + 0.2, 1e-300, -1e300, 5e-324, 1.7976931348623157e308,
                                  123456789012345.678, 0.000123456789012345678, 37.5 / 7.0, 10.0 / 3.0 * 7.5};
    // A fixed seed makes the random values the same on every run.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> money(-1e6, 1e6);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(money(random));
        values.push_back(money(random) / 7.0 * std::pow(10.0, exponent(random)));
        values.push_back(double(i) / 100.0 * 7.5); // hours and rates as the days make them
    }
    for (const double value : values) {
        const double expected = reference(value);
        const double got = nearestFifteenDigits(value);
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << std::hexfloat << value;
        // Stops at the first mismatch, so one fault does not print tens of thousands of failures.
        if (std::memcmp(&expected, &got, sizeof got) != 0)
            break;
    }
    EXPECT_TRUE(std::isnan(nearestFifteenDigits(std::nan(""))));
    EXPECT_EQ(nearestFifteenDigits(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(nearestFifteenDigits(-HUGE_VAL), -HUGE_VAL);
}

} // namespace
} // namespace osp

namespace osp {
namespace {

// Beyond about 922 trillion a tick count no longer fits 64 bits: arithmetic must
// refuse the amount, never carry on with a figure that wrapped round.
TEST(Currency, ArithmeticOutOfRangeThrowsInsteadOfWrapping)
{
    const Currency top = Currency::fromTicks(INT64_MAX);
    const Currency bottom = Currency::fromTicks(INT64_MIN);
    const Currency tick = Currency::fromTicks(1);
    // fromUnits multiplies by 10000, so INT64_MAX / 1000 units cannot fit. 1e15 units would be
    // 1e19 ticks, above about 9.22e18. 5e13 times 200 is 1e16 units, also too large.
    const std::function<Currency()> overflowing[] = {
        [&] { return top + tick; },
        [&] { return bottom - tick; },
        [&] { Currency c = top; c += tick; return c; },
        [&] { Currency c = bottom; c -= tick; return c; },
        [&] { return -bottom; },
        [&] { return Currency::fromUnits(INT64_MAX / 1000); },
        [&] { return Currency::fromDouble(1e15); },
        [&] { return Currency::fromDouble(-1e15); },
        [&] { return Currency::fromDouble(std::nan("")); },
        [&] { return Currency::fromDouble(5e13).multiplied(200.0); },
    };
    for (std::size_t i = 0; i < std::size(overflowing); ++i)
        EXPECT_THROW(overflowing[i](), CurrencyOverflow) << "case " << i;

    // The edges themselves still work.
    EXPECT_EQ((top - tick + tick).ticks(), INT64_MAX);
    // Negating the top fits, because the lowest int64 lies one below -INT64_MAX; negating the
    // bottom is what throws.
    EXPECT_EQ((-top).ticks(), -INT64_MAX);
    // 9e14 units is 9e18 ticks, just inside the range; 5e13 times 7.5 is 3.75e14 units, which also
    // fits.
    EXPECT_EQ(Currency::fromDouble(9e14).ticks(), 9000000000000000000LL);
    EXPECT_EQ(Currency::fromDouble(5e13).multiplied(7.5).ticks(), 3750000000000000000LL);
}

TEST(Currency, ParseRefusesAmountsThatDoNotFit)
{
    // "922337203685477.58076" rounds to one tick above the maximum. "-922337203685477.5808" is
    // refused even though it equals the lowest int64 tick count.
    for (const char* text : {"922337203685478", "-922337203685478", "99999999999999999999", "922337203685477.58076",
                             "-922337203685477.5808", "92233720368547758070000"}) {
        Currency value = Currency::fromTicks(77);
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(text), &value)) << text;
        EXPECT_FALSE(Currency::parse(QLatin1String(text), &value)) << text;
        EXPECT_EQ(value.ticks(), 77) << text;
    }
    Currency largest;
    ASSERT_TRUE(Currency::parse(QStringLiteral("922337203685477.5807"), &largest));
    EXPECT_EQ(largest.ticks(), INT64_MAX);
}

} // namespace
} // namespace osp
