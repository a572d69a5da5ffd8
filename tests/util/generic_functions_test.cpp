/*
 * Tests clsGenericFunctions: a replaceable set of bad characters that falls back to its default
 * when emptied, listing the bad characters found in a text, the NI number check (which uppercases
 * the caller's string in place), the sort code format and AsymUp's step rounding.
 * GenericFunctions() hands out one shared instance whose settings last from call to call.
 */
#include "util/generic_functions.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(BadChars, DefaultSetIsTheTwentyThreeCharactersInOrder)
{
    clsGenericFunctions functions;
    const QString expected = QStringLiteral(u"'#;!\u00A3$%^&*()+=<>,./?\\|\"");
    EXPECT_EQ(functions.BadChars(), expected);
    EXPECT_EQ(functions.BadChars().size(), 23);
}

TEST(BadChars, ReadingWhileEmptyRestoresTheDefault)
{
    clsGenericFunctions functions;
    functions.setBadChars(QStringLiteral("xyz"));
    EXPECT_EQ(functions.BadChars(), QStringLiteral("xyz"));
    // Setting an empty set does not switch checking off; reading the set afterwards gives the
    // default again.
    functions.setBadChars(QString());
    EXPECT_EQ(functions.BadChars(), clsGenericFunctions::defaultBadChars());
}

TEST(BadChars, CheckReturnsEveryOffendingCharacterInInputOrder)
{
    struct Case {
        const char16_t* input;
        const char16_t* expected;
    };
    // Each occurrence is reported in input order, repeats included ("a..b" gives ".."); tabs,
    // hyphens and underscores are not in the default set.
    const Case cases[] = {
        {u"O'Brien & Co.", u"'&."},
        {u"Mary Jane Smith", u""},
        {u"", u""},
        {u"a..b", u".."},
        {u"\"quoted\"", u"\"\""},
        {u"back\\slash|pipe", u"\\|"},
        {u"cost \u00A35 (approx)", u"\u00A3()"},
        {u"tab\tand-dash_under", u""},
    };
    clsGenericFunctions functions;
    for (const Case& c : cases)
        EXPECT_EQ(functions.CheckForBadChars(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.input).toStdString();
}

TEST(BadChars, CheckUsesACustomSet)
{
    clsGenericFunctions functions;
    functions.setBadChars(QStringLiteral("-_"));
    EXPECT_EQ(functions.CheckForBadChars(QStringLiteral("O'Brien-Smith_x.")), QStringLiteral("-_"));
}

TEST(NINumber, ChecksFormAndSuffix)
{
    struct Case {
        const char* input;
        const char* upper; // the caller's text afterwards
        const char* expected;
    };
    // The number is taken by reference and uppercased even when invalid. Accepted suffixes depend
    // on the prefix: AB takes A, C and D but not E, while TN takes M and F but not A or D. Spaces
    // are not stripped.
    const Case cases[] = {
        {"ab123456c", "AB123456C", "AB123456C"},
        {"AB123456D", "AB123456D", "AB123456D"},
        {"AB123456A", "AB123456A", "AB123456A"},
        {"AB123456E", "AB123456E", "Invalid NI Number"},
        {"tn123456m", "TN123456M", "TN123456M"},
        {"TN123456F", "TN123456F", "TN123456F"},
        {"TN123456A", "TN123456A", "Invalid NI Number"},
        {"TN123456D", "TN123456D", "Invalid NI Number"},
        {"AB12345C", "AB12345C", "Invalid NI Number"},
        {"AB1234567C", "AB1234567C", "Invalid NI Number"},
        {"A1234567C", "A1234567C", "Invalid NI Number"},
        {"AB123456", "AB123456", "Invalid NI Number"},
        {"AB 12 34 56 C", "AB 12 34 56 C", "Invalid NI Number"},
        {"", "", "Invalid NI Number"},
    };
    clsGenericFunctions functions;
    for (const Case& c : cases) {
        QString number = QString::fromLatin1(c.input);
        EXPECT_EQ(functions.CheckIfValidNINumber(number), QString::fromLatin1(c.expected)) << c.input;
        EXPECT_EQ(number, QString::fromLatin1(c.upper)) << c.input;
    }
}

TEST(SortCode, AcceptsHyphenatedPairsOrSixNumericCharacters)
{
    struct Case {
        const char* input;
        bool valid;
    };
    // A valid sort code gives an empty string. Only two-digit pairs joined by hyphens or six
    // characters with no separators pass.
    const Case cases[] = {
        {"12-34-56", true},  {"123456", true},    {"12 34 56", false}, {"12-3456", false},
        {"1234567", false},  {"12345", false},    {"12345a", false},   {"ab-cd-ef", false},
        {"", false},         {"12-34-5", false},  {"012-34-56", false},
    };
    clsGenericFunctions functions;
    for (const Case& c : cases)
        EXPECT_EQ(functions.CheckIfValidSortCode(QString::fromLatin1(c.input)),
                  c.valid ? QString() : QStringLiteral("Invalid Sort Code"))
            << c.input;
}

TEST(AsymUp, RoundsUpToTheNextStepAndKeepsWholesAndHalves)
{
    struct Case {
        double x;
        double factor;
        double expected;
    };
    // AsymUp rounds up to the next multiple of 1/factor and leaves exact multiples alone. With
    // factor 2, 2.1 becomes 2.5 and 1.6 becomes 2. Negative values move toward zero: -1.2 becomes
    // -1.
    const Case cases[] = {
        {2.1, 2, 2.5},  {2.5, 2, 2.5},   {3, 2, 3},     {1.2, 2, 1.5},  {1.6, 2, 2},
        {0.01, 2, 0.5}, {-1.2, 2, -1},   {-1.5, 2, -1.5}, {2.3, 1, 3},  {7, 1, 7},
        {0, 2, 0},      {4.75, 2, 5},
    };
    clsGenericFunctions functions;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(functions.AsymUp(c.x, c.factor), c.expected) << c.x << " factor " << c.factor;
    EXPECT_DOUBLE_EQ(functions.AsymUp(2.3), 3.0) << "factor defaults to 1";
}

TEST(GenericFunctions, SharedInstanceKeepsItsBadChars)
{
    GenericFunctions().setBadChars(QStringLiteral("!"));
    EXPECT_EQ(GenericFunctions().CheckForBadChars(QStringLiteral("a!b#")), QStringLiteral("!"));
    // Emptying the shared set restores the default, so '#' is reported again and later users of
    // the instance see the default set.
    GenericFunctions().setBadChars(QString());
    EXPECT_EQ(GenericFunctions().CheckForBadChars(QStringLiteral("a!b#")), QStringLiteral("!#"));
}

} // namespace
} // namespace osp
