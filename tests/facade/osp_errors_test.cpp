/*
 * Checks that BuildOSPError turns a code and up to three texts into an error object with the
 * expected number, level and description. It also checks the empty text of ClearWarnings and the
 * order in which placeholders are substituted.
 */
#include "facade/osp_errors.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(OSPErrors, TextAndLevelOfEveryCode)
{
    struct Case {
        qint32 code;
        const char* text1;
        const char* text2;
        const char* expected;
        eOSPErrorLevel level;
    };
    // Codes without their own text get the generic unknown-error text at fatal level. These
    // include named ones such as CouldNotObtainJOBInfo as well as 300 and -1. Of these cases, only
    // the two warnings are at message level.
    const Case cases[] = {
        {UnspecifiedError, "", "", "An unspecified error occured in the OSP module.", ErrFatal},
        {CouldNotReadLocalXMLFile, "", "", "The local XML file could not be read.", ErrFatal},
        {CouldNotOpenSpecifiedFile, "C:\\Imports\\days.csv", "",
         "Could not open the specified file: \r\n\r\nC:\\Imports\\days.csv", ErrFatal},
        {CouldNotLogOntoDatabase, "", "", "Could not log onto the database.", ErrFatal},
        {WarningFullPayDays, "Jane Smith", "2", "Jane Smith now has 2 full entitlement day(s) remaining.",
         ErrMessage},
        {WarningOccurances, "Jane Smith", "4", "Jane Smith has now had 4 absence record(s) in the last year.",
         ErrMessage},
        {CouldNotOpenOSPAuditLog, "", "", "Could not open the LOG_OSP_AUDIT Table.", ErrFatal},
        {CouldNotObtainJOBInfo, "", "", "An unknown error occured in the OSP module.", ErrFatal},
        {CouldNotObtainSTATUSDate, "", "", "An unknown error occured in the OSP module.", ErrFatal},
        {300, "", "", "An unknown error occured in the OSP module.", ErrFatal},
        {-1, "", "", "An unknown error occured in the OSP module.", ErrFatal},
    };
    for (const Case& c : cases) {
        const auto error =
            BuildOSPError(c.code, QString::fromLatin1(c.text1), QString::fromLatin1(c.text2), QString());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(qint32(error->Number()), c.code);
        EXPECT_EQ(error->Level(), c.level) << c.code;
        EXPECT_EQ(error->Description(), QString::fromLatin1(c.expected)) << c.code;
    }
}

TEST(OSPErrors, ClearWarningsHasNoTextOfItsOwn)
{
    EXPECT_EQ(OSPErrorText(ClearWarnings), QString());
    const auto error = BuildOSPError(ClearWarnings, QString(), QString(), QString());
    EXPECT_EQ(error->Number(), ClearWarnings);
    // No stored text still gives a fatal level rather than a message.
    EXPECT_EQ(error->Level(), ErrFatal);
    // An empty stored text reads as the generic one.
    EXPECT_EQ(error->Description(), QStringLiteral("An error has occurred."));
}

TEST(OSPErrors, PlaceholdersAreReplacedEverywhereOneAfterTheOther)
{
    struct Case {
        const char* text1;
        const char* text2;
        const char* text3;
        const char* expected;
    };
    // Code 103: "%1 now has %2 full entitlement day(s) remaining."
    const Case cases[] = {
        {"%2", "5", "", "5 now has 5 full entitlement day(s) remaining."},
        {"A", "%1", "", "A now has %1 full entitlement day(s) remaining."},
        {"%3", "1", "Zoe", "Zoe now has 1 full entitlement day(s) remaining."},
        {"", "", "", " now has  full entitlement day(s) remaining."},
        {"O'Neil", "0.5", "unused", "O'Neil now has 0.5 full entitlement day(s) remaining."},
    };
    // Placeholders are replaced in turn, so text inserted for an earlier one is substituted again.
    // A first text of %2 becomes 5 along with the real %2, while a second text of %1 stays because
    // %1 was already replaced. %3 is replaced even though the template has none, and empty texts
    // leave their surrounding spaces.
    for (const Case& c : cases)
        EXPECT_EQ(BuildOSPError(WarningFullPayDays, QString::fromLatin1(c.text1), QString::fromLatin1(c.text2),
                                QString::fromLatin1(c.text3))
                      ->Description(),
                  QString::fromLatin1(c.expected));
}

} // namespace
} // namespace osp
