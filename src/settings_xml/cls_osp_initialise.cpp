/*
 * Loads and saves the initialisation settings as XML text through XMLPropertyBag, stored in
 * Windows-1252 files. The settings are the personnel flag, data source, database name, login
 * account and password, system type and server name. LoadObject reads the file and hands this
 * object to the bag's RestoreState. SaveObject hands it to SaveState and writes the bag's contents
 * with owner-only permissions. WriteProperties and ReadProperties use the same seven property
 * names, so a saved file loads back into the same fields.
 */
#include "settings_xml/cls_osp_initialise.h"

#include "settings_xml/ansi_text_file.h"
#include "settings_xml/xml_property_bag.h"

#include <QFileInfo>

namespace osp {

bool clsOSPInitialise::LoadObject(const QString& FileToOpen, const QString& strXMLname)
{
    // A missing or empty path fails before any read is attempted.
    if (FileToOpen.isEmpty() || !QFileInfo::exists(FileToOpen))
        return false;
    QString text;
    // An unreadable or empty file also fails before the bag is used, so the object's fields are
    // left untouched.
    if (!readAnsiTextFile(FileToOpen, &text) || text.isEmpty())
        return false;
    XMLPropertyBag bag;
    bag.setContents(text);
    bag.RestoreState(this, strXMLname);
    return true;
}

QString clsOSPInitialise::SaveObject(QString& strFileName, const QString& strXMLname, const QString& strForceExtension)
{
    if (strFileName.isEmpty())
        return QString();
    // The extension is added only when the name has none. With strForceExtension "xml", "osp"
    // becomes "osp.xml", but "osp.ini" stays as it is.
    if (QFileInfo(strFileName).suffix().isEmpty() && !strForceExtension.isEmpty())
        strFileName += QLatin1Char('.') + strForceExtension;

    XMLPropertyBag bag;
    bag.SaveState(this, strXMLname);
    if (!writePrivateAnsiTextFile(strFileName, bag.Contents()))
        return QString();
    // Returns the name actually written, which may now carry the added extension and is also
    // written back through strFileName. An empty result means nothing was saved.
    return strFileName;
}

QString clsOSPInitialise::SaveObject(const QString& strFileName, const QString& strXMLname,
                                     const QString& strForceExtension)
{
    // Works on a copy, so with a const name the caller sees any added extension only in the
    // returned value.
    QString fileName = strFileName;
    return SaveObject(fileName, strXMLname, strForceExtension);
}

void clsOSPInitialise::WriteProperties(XMLPropertyBag& PropertyBag)
{
    PropertyBag.WriteProperty(QStringLiteral("IsPersonnel"), isPersonnel_);
    PropertyBag.WriteProperty(QStringLiteral("DataSource"), dataSource_);
    PropertyBag.WriteProperty(QStringLiteral("DatabaseName"), databaseName_);
    PropertyBag.WriteProperty(QStringLiteral("LoginAcc"), loginAcc_);
    PropertyBag.WriteProperty(QStringLiteral("LoginPwrd"), loginPwrd_);
    PropertyBag.WriteProperty(QStringLiteral("SysType"), sysType_);
    PropertyBag.WriteProperty(QStringLiteral("COMServer"), comServer_);
}

void clsOSPInitialise::ReadProperties(XMLPropertyBag& PropertyBag)
{
    // A missing flag reads as True, and so does text that is not a Boolean.
    const Value personnel = PropertyBag.ReadProperty(QStringLiteral("IsPersonnel"), Value(true));
    bool readable = false;
    const bool flag = personnel.toBool(&readable);
    isPersonnel_ = readable ? flag : true;
    // A property missing from the file reads as an empty string.
    dataSource_ = PropertyBag.ReadProperty(QStringLiteral("DataSource"), Value(QString())).toString();
    databaseName_ = PropertyBag.ReadProperty(QStringLiteral("DatabaseName"), Value(QString())).toString();
    loginAcc_ = PropertyBag.ReadProperty(QStringLiteral("LoginAcc"), Value(QString())).toString();
    loginPwrd_ = PropertyBag.ReadProperty(QStringLiteral("LoginPwrd"), Value(QString())).toString();
    sysType_ = PropertyBag.ReadProperty(QStringLiteral("SysType"), Value(QString())).toString();
    comServer_ = PropertyBag.ReadProperty(QStringLiteral("COMServer"), Value(QString())).toString();
}

} // namespace osp
