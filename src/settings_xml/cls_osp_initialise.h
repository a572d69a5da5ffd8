#pragma once

#include "settings_xml/ixml_property_bag.h"

#include <QString>

namespace osp {

// The log-on settings of the component (server, database, SQL account), which can
// be kept in a small XML settings file. The file holds the password as plain text,
// as its format requires, so it is written readable by its owner only; the
// password is never put into a log or a message.
class clsOSPInitialise : public IXMLPropertyBag {
public:
    bool IsPersonnel() const { return isPersonnel_; }
    void setIsPersonnel(bool value) { isPersonnel_ = value; }
    QString DataSource() const { return dataSource_; }
    void setDataSource(const QString& value) { dataSource_ = value; }
    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& value) { databaseName_ = value; }
    QString LoginAcc() const { return loginAcc_; }
    void setLoginAcc(const QString& value) { loginAcc_ = value; }
    QString LoginPwrd() const { return loginPwrd_; }
    void setLoginPwrd(const QString& value) { loginPwrd_ = value; }
    QString SysType() const { return sysType_; }
    void setSysType(const QString& value) { sysType_ = value; }
    QString COMServer() const { return comServer_; }
    void setCOMServer(const QString& value) { comServer_ = value; }

    // Reads the settings saved under strXMLname (or the first saved, for ""). False
    // for no file name, a missing, unreadable or empty file; True otherwise, also
    // when the file holds no matching settings (they are then left unchanged).
    bool LoadObject(const QString& FileToOpen, const QString& strXMLname = QString());

    // Writes the settings to the file, under the name strXMLname when one is given,
    // replacing any existing file. A file name without an extension gets
    // "." + strForceExtension (in the caller's variable too). Returns the file name
    // used, or "" when there is no file name or the file cannot be written.
    QString SaveObject(QString& strFileName, const QString& strXMLname = QString(),
                       const QString& strForceExtension = QString());
    QString SaveObject(const QString& strFileName, const QString& strXMLname = QString(),
                       const QString& strForceExtension = QString());

    void WriteProperties(XMLPropertyBag& PropertyBag) override;
    void ReadProperties(XMLPropertyBag& PropertyBag) override;
    QString className() const override { return QStringLiteral("clsOSPInitialise"); }

private:
    bool isPersonnel_ = false;
    QString dataSource_;
    QString databaseName_;
    QString loginAcc_;
    QString loginPwrd_;
    QString sysType_;
    QString comServer_;
};

} // namespace osp
