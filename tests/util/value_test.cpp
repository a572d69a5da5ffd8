/*
 * Checks Value, which holds Empty, Null, a boolean, an Integer or Long whole number, a single or
 * double, Currency, OADate, text or bytes, and converts between those types. Each toX conversion
 * takes an optional ok flag. The tables preset that flag to the opposite of the expected result,
 * so each case proves the call writes it. compare and == follow different rules, and QVariant
 * conversion maps typed nulls and wide integers.
 */
#include "util/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace osp {
namespace {

TEST(Value, EmptyAndNullReadAsZeroButStayApart)
{
    // Empty and Null read the same through every conversion. Only isEmpty, isNull, == and
    // isNumeric tell them apart, and Empty counts as numeric while Null does not.
    for (const Value& v : {Value(), Value::null()}) {
        bool ok = false;
        EXPECT_EQ(v.toDouble(&ok), 0.0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(v.toString(), QString());
        EXPECT_FALSE(v.toBool());
        EXPECT_TRUE(v.toDate().isZero());
        EXPECT_TRUE(v.isEmptyOrNull());
        EXPECT_FALSE(v.flag());
    }
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_FALSE(Value() == Value::null());
    EXPECT_TRUE(Value::null() == Value::null());
    EXPECT_TRUE(Value().isNumeric());
    EXPECT_FALSE(Value::null().isNumeric());
}

TEST(Value, ToDoubleReadsNumbersDatesTextsAndBooleans)
{
    struct Case {
        Value value;
        bool ok;
        double expected;
    };
    // True reads as -1, a Currency as its ticks divided by 10000 (12345 ticks is 1.2345), and a
    // date as its serial. Texts are trimmed and may be numbers with exponents, date texts read as
    // their serial, or True/False in any case. Empty text and byte arrays fail.
    const Case cases[] = {
        {Value(true), true, -1},
        {Value(false), true, 0},
        {Value::integer(-7), true, -7},
        {Value(42), true, 42},
        {Value::single(1.5f), true, 1.5},
        {Value(Currency::fromTicks(12345)), true, 1.2345},
        {Value(OADate(43895.5)), true, 43895.5},
        {Value("12.5"), true, 12.5},
        {Value(" 3 "), true, 3},
        {Value("-1e3"), true, -1000},
        {Value("2020-03-05"), true, 43895},
        {Value("True"), true, -1},
        {Value("false"), true, 0},
        {Value("abc"), false, 0},
        {Value(""), false, 0},
        {Value(QByteArray("12")), false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(c.value.toDouble(&ok), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
    }
}

TEST(Value, WholeNumberConversionsRoundHalfEvenAndCheckTheRange)
{
    struct Case {
        Value value;
        bool ok;
        qint32 expected;
    };
    // Exact halves round to the even neighbour, and the range check comes after rounding. So
    // 2147483647.5 rounds to the even 2147483648, one past the 32-bit maximum, and fails, while
    // 2147483647.4 passes.
    const Case longs[] = {
        {Value(2.5), true, 2},
        {Value(3.5), true, 4},
        {Value(-2.5), true, -2},
        {Value("7.5"), true, 8},
        {Value(2147483647.4), true, 2147483647},
        {Value(-2147483648.0), true, -2147483647 - 1},
        {Value(2147483647.5), false, 0},
        {Value(2147483648.0), false, 0},
        {Value(-2147483649.0), false, 0},
        {Value("x"), false, 0},
    };
    for (const Case& c : longs) {
        bool ok = !c.ok;
        EXPECT_EQ(c.value.toLong(&ok), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
    }

    // The same rule holds in the 16-bit range: 32766.5 rounds down to the even 32766, while
    // 32767.5 rounds to 32768 and fails.
    const Case integers[] = {
        {Value(32767), true, 32767},
        {Value(-32768), true, -32768},
        {Value(32766.5), true, 32766},
        {Value(32767.5), false, 0},
        {Value(40000), false, 0},
        {Value(-32769), false, 0},
    };
    for (const Case& c : integers) {
        bool ok = !c.ok;
        EXPECT_EQ(c.value.toInteger(&ok), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
    }
}

TEST(Value, ToBoolIsTrueForAnyNonZero)
{
    EXPECT_TRUE(Value(5).toBool());
    EXPECT_TRUE(Value(-1).toBool());
    EXPECT_TRUE(Value("True").toBool());
    EXPECT_FALSE(Value(0).toBool());
    EXPECT_FALSE(Value("False").toBool());
    bool ok = true;
    EXPECT_FALSE(Value("maybe").toBool(&ok));
    EXPECT_FALSE(ok);
    // flag() counts 0.5 as set.
    EXPECT_TRUE(Value(0.5).flag());
    EXPECT_FALSE(Value(0).flag());
}

TEST(Value, ToCurrencyKeepsDecimalTextExact)
{
    // Currency keeps four decimal places. The text 1.23455 rounds up to 12346 ticks, while the
    // double 1.00005 yields 10000. True becomes -1, which is -10000 ticks.
    EXPECT_EQ(Value("1.23455").toCurrency().ticks(), 12346);
    EXPECT_EQ(Value(" 12.5 ").toCurrency().ticks(), 125000);
    EXPECT_EQ(Value(1.00005).toCurrency().ticks(), 10000);
    EXPECT_EQ(Value(true).toCurrency().ticks(), -10000);
    EXPECT_EQ(Value("1e3").toCurrency().ticks(), 10000000);
    bool ok = true;
    EXPECT_EQ(Value("abc").toCurrency(&ok).ticks(), 0);
    EXPECT_FALSE(ok);
    ok = true;
    // 1e300 is far past what ticks can hold, so ok is cleared.
    Value(1e300).toCurrency(&ok);
    EXPECT_FALSE(ok) << "far beyond the range of money";
}

TEST(Value, ToDateReadsDateTextsAndSerials)
{
    struct Case {
        Value value;
        bool ok;
        double serial;
    };
    const Case cases[] = {
        {Value("05 March 2020"), true, 43895},
        {Value("43895"), true, 43895},
        {Value(43895.5), true, 43895.5},
        {Value(OADate(12.25)), true, 12.25},
        {Value("abc"), false, 0},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(c.value.toDate(&ok).serial(), c.serial) << c.value.toString().toStdString();
        EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
    }
}

TEST(Value, ToStringOfEachType)
{
    struct Case {
        Value value;
        const char* text;
    };
    // Doubles print with up to 15 significant digits and no trailing zeros, and negative zero
    // prints as 0. Dates print as day/month/year, with the time added only when the fraction isn't
    // zero. A date whose day part is zero prints as the time alone.
    const Case cases[] = {
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(42), "42"},
        {Value::integer(-3), "-3"},
        {Value(0.1), "0.1"},
        {Value(3.0), "3"},
        {Value(-0.0), "0"},
        {Value(1.0 / 3.0), "0.333333333333333"},
        {Value::single(1.5f), "1.5"},
        {Value(Currency::fromTicks(125000)), "12.5"},
        {Value(OADate(43895)), "05/03/2020"},
        {Value(OADate(43895.5)), "05/03/2020 12:00:00"},
        {Value(OADate(0.5)), "12:00:00"},
        {Value("text"), "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toString(), QString::fromLatin1(c.text)) << c.text;
}

TEST(Value, IsNumericAndIsDateLike)
{
    EXPECT_TRUE(Value("12").isNumeric());
    EXPECT_TRUE(Value(" -1.5e2 ").isNumeric());
    EXPECT_TRUE(Value(true).isNumeric());
    EXPECT_FALSE(Value("").isNumeric());
    EXPECT_FALSE(Value("12a").isNumeric());
    EXPECT_FALSE(Value(OADate(5)).isNumeric());
    EXPECT_TRUE(Value(OADate(5)).isDateLike());
    EXPECT_TRUE(Value("5 Mar 2020").isDateLike());
    EXPECT_FALSE(Value("12").isDateLike());
}

TEST(Value, ConvertedToChangesTypeOrReportsFailure)
{
    bool ok = false;
    Value v = Value("12").convertedTo(ValueType::Long, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(v.type(), ValueType::Long);
    EXPECT_EQ(v.toLong(), 12);

    // 40000 is outside the 16-bit range, so the conversion fails and v keeps its Long type.
    v = Value(40000).convertedTo(ValueType::Integer, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(v.type(), ValueType::Long) << "unchanged on failure";

    v = Value("abc").convertedTo(ValueType::Double, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(v.type(), ValueType::String);

    // Null converts to any type as itself, with ok set to true.
    v = Value::null().convertedTo(ValueType::Long, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(v.isNull());

    // Conversion to Long rounds half to even, so 2.5 gives 2.
    v = Value(2.5).convertedTo(ValueType::Long, &ok);
    EXPECT_EQ(v.toLong(), 2);
    v = Value(1.5).convertedTo(ValueType::String, &ok);
    EXPECT_EQ(v.toString(), QStringLiteral("1.5"));
    v = Value("12.34").convertedTo(ValueType::Currency, &ok);
    EXPECT_EQ(v.type(), ValueType::Currency);
    EXPECT_EQ(v.toCurrency().ticks(), 123400);
}

TEST(Value, CompareOrdersNullFirstNumbersByMagnitudeTextsWithoutCase)
{
    // Null and Empty sort before any number and compare equal to each other, though == keeps them
    // apart. Texts compare without case unless Qt::CaseSensitive is given.
    EXPECT_LT(Value::compare(Value::null(), Value(-5)), 0);
    EXPECT_EQ(Value::compare(Value(), Value::null()), 0);
    EXPECT_EQ(Value::compare(Value("abc"), Value("ABC")), 0);
    EXPECT_NE(Value::compare(Value("abc"), Value("ABC"), Qt::CaseSensitive), 0);
    EXPECT_GT(Value::compare(Value("10"), Value(9)), 0) << "a numeric text against a number compares as numbers";
    // Two texts compare character by character, so "10" sorts before "9".
    EXPECT_LT(Value::compare(Value("10"), Value("9")), 0) << "two texts compare as texts";
    EXPECT_LT(Value::compare(Value(Currency::fromTicks(1)), Value(Currency::fromTicks(2))), 0);
    EXPECT_LT(Value::compare(Value(OADate(1)), Value(OADate(2))), 0);
}

TEST(Value, EqualityKeepsTextsApartFromNumbers)
{
    // Numbers are equal by value across types, and true equals -1. Unlike compare, == never
    // matches a text with a number, and texts match only in the same case.
    EXPECT_TRUE(Value(1) == Value(1.0));
    EXPECT_TRUE(Value(true) == Value(-1));
    EXPECT_FALSE(Value("1") == Value(1));
    EXPECT_FALSE(Value("a") == Value("A"));
    EXPECT_TRUE(Value(QByteArray("ab")) == Value(QByteArray("ab")));
    EXPECT_FALSE(Value(QByteArray("ab")) == Value(1));
}

TEST(Value, VariantRoundTrips)
{
    // A whole-day date becomes a QDate variant, and one with a time becomes a QDateTime.
    EXPECT_EQ(Value(OADate(43895)).toVariant(), QVariant(QDate(2020, 3, 5)));
    EXPECT_EQ(Value(OADate(43895.5)).toVariant().toDateTime(), QDateTime(QDate(2020, 3, 5), QTime(12, 0)));
    EXPECT_TRUE(Value::fromVariant(QVariant()).isNull());
    EXPECT_TRUE(Value::fromVariant(Value::null().toVariant()).isNull());
    // A QVariant with a type but no value maps to Null, while an empty QString stays a String.
    EXPECT_TRUE(Value::fromVariant(QVariant(QMetaType(QMetaType::Int))).isNull()) << "a typed SQL Null";
    EXPECT_EQ(Value::fromVariant(QVariant(QString())).type(), ValueType::String);
    EXPECT_EQ(Value::fromVariant(QVariant(qlonglong(7))).type(), ValueType::Long);
    // 2 to the 40th is past the 32-bit range, so it becomes a Double, while 7 fits and stays Long.
    EXPECT_EQ(Value::fromVariant(QVariant(qlonglong(1) << 40)).type(), ValueType::Double);
    EXPECT_EQ(Value::fromVariant(QVariant(QDate(2020, 3, 5))), Value(OADate(43895)));
    // A QTime maps to its fraction of a day, so 06:00 is 0.25.
    EXPECT_EQ(Value::fromVariant(QVariant(QTime(6, 0))).toDouble(), 0.25);
    EXPECT_EQ(Value::fromVariant(QVariant(true)), Value(true));
}

} // namespace
} // namespace osp
