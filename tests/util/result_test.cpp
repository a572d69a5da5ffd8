/*
 * Checks Result, which holds either a value or an Error with text and an optional numeric code,
 * and Status, its form without a value. Both build implicitly from a value or an Error, and ok()
 * alone tells success from failure. A false, empty or error-like value therefore still counts as
 * success.
 */
#include "util/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace osp {
namespace {

Result<int> parsePositive(int n)
{
    // Fails with both a text and code 7, which the first test reads back.
    if (n <= 0)
        return Result<int>::failure("not positive", 7);
    // A plain int converts implicitly into a successful Result.
    return n;
}

Status checkEven(int n)
{
    if (n % 2 != 0)
        return Error("odd");
    // Empty braces build a successful Status.
    return {};
}

TEST(Result, CarriesTheValueOrTheErrorNeverBoth)
{
    const Result<int> good = parsePositive(3);
    EXPECT_TRUE(good.ok());
    EXPECT_TRUE(static_cast<bool>(good));
    EXPECT_EQ(good.value(), 3);
    // On success error() still answers, with empty text and no code.
    EXPECT_TRUE(good.error().text.isEmpty());
    EXPECT_FALSE(good.error().code.has_value());
    EXPECT_EQ(good.valueOr(-1), 3);

    const Result<int> bad = parsePositive(0);
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(static_cast<bool>(bad));
    EXPECT_EQ(bad.error().text, "not positive");
    ASSERT_TRUE(bad.error().code.has_value());
    EXPECT_EQ(*bad.error().code, 7);
    EXPECT_EQ(bad.valueOr(-1), -1);
}

// A value that reads as "nothing" or "false" is still a success: the Result, not
// the value, says whether the operation worked. The legacy texts mixed the two.
TEST(Result, AFalseOrEmptyValueIsStillASuccess)
{
    const Result<bool> no = false;
    EXPECT_TRUE(no.ok());
    EXPECT_FALSE(no.value());

    const Result<QString> empty = QString();
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().isEmpty());

    const Result<QString> failureText = QStringLiteral("Failure");
    EXPECT_TRUE(failureText.ok()) << "a text is a value, never taken for an error";

    const Result<QString> failed = Error(QString());
    EXPECT_FALSE(failed.ok()) << "an error without words is still an error";
    EXPECT_FALSE(failed.error().code.has_value());
}

TEST(Result, StatusHasNoValue)
{
    const Status even = checkEven(2);
    EXPECT_TRUE(even.ok());
    EXPECT_TRUE(Status::success().ok());

    const Status odd = checkEven(3);
    EXPECT_FALSE(odd.ok());
    EXPECT_FALSE(static_cast<bool>(odd));
    EXPECT_EQ(odd.error().text, "odd");

    const Status numbered = Status::failure("log-on", 102);
    EXPECT_EQ(numbered.error().code.value_or(-1), 102);
}

TEST(Result, HoldsMoveOnlyValuesAndHandsThemOver)
{
    Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made.ok());
    // Calling value() on the moved Result hands the unique_ptr over, which a copy could not do.
    std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);

    const Result<std::unique_ptr<int>> none = Error("no memory for it");
    EXPECT_FALSE(none.ok());
}

// Nothing converts a Result to a number or a bool by accident.
static_assert(!std::is_convertible_v<Result<int>, bool>);
static_assert(!std::is_convertible_v<Status, bool>);
// Explicit conversion still works, so static_cast<bool> and if conditions accept a Status.
static_assert(std::is_constructible_v<bool, Status>);

} // namespace
} // namespace osp
