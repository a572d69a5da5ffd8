/*
 * Turns an error code into its fixed text, its level and finally the clsOSPError the module
 * raises; BuildOSPError draws on the other two, so an unknown code still yields an error, with the
 * generic unknown text and fatal level.
 */
#include "facade/osp_errors.h"

namespace osp {

QString OSPErrorText(qint32 code)
{
    switch (code) {
    case UnspecifiedError:
        return QStringLiteral("An unspecified error occured in the OSP module.");
    case ClearWarnings:
        // An empty text, so the built description is empty whatever texts are passed.
        return QString();
    case CouldNotReadLocalXMLFile:
        return QStringLiteral("The local XML file could not be read.");
    case CouldNotOpenSpecifiedFile:
        return QStringLiteral("Could not open the specified file: \r\n\r\n%1");
    case CouldNotLogOntoDatabase:
        return QStringLiteral("Could not log onto the database.");
    case WarningFullPayDays:
        return QStringLiteral("%1 now has %2 full entitlement day(s) remaining.");
    case WarningOccurances:
        return QStringLiteral("%1 has now had %2 absence record(s) in the last year.");
    case CouldNotOpenOSPAuditLog:
        return QStringLiteral("Could not open the LOG_OSP_AUDIT Table.");
    default:
        return QStringLiteral("An unknown error occured in the OSP module.");
    }
}

eOSPErrorLevel OSPErrorLevel(qint32 code)
{
    // Only the two warnings are plain messages; every other code counts as fatal.
    return (code == WarningFullPayDays || code == WarningOccurances) ? ErrMessage : ErrFatal;
}

std::shared_ptr<clsOSPError> BuildOSPError(qint32 code, const QString& text1, const QString& text2,
                                           const QString& text3)
{
    auto error = std::make_shared<clsOSPError>();
    error->setNumber(code);
    error->setLevel(OSPErrorLevel(code));
    // Replaced one after the other, as plain text: a "%2" inside text1 is
    // therefore replaced by text2 as well.
    QString text = OSPErrorText(code);
    // WarningOccurances with text1 "Employee 12" and text2 "3" gives "Employee 12 has now had 3
    // absence record(s) in the last year."
    text.replace(QLatin1String("%1"), text1);
    text.replace(QLatin1String("%2"), text2);
    text.replace(QLatin1String("%3"), text3);
    error->setDescription(text);
    return error;
}

} // namespace osp
