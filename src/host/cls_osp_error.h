#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

// Error and warning codes carried by clsOSPError. The host may also put codes of
// its own into clsEmployeeExternalData::Error, so any 32-bit value is allowed.
enum eOSPError : qint32 {
    UnspecifiedError = 0,
    ClearWarnings = 1,
    CouldNotReadLocalXMLFile = 100,
    CouldNotOpenSpecifiedFile = 101,
    CouldNotLogOntoDatabase = 102,
    WarningFullPayDays = 103,
    WarningOccurances = 104,
    CouldNotOpenOSPAuditLog = 105,
    CouldNotObtainJOBInfo = 200,
    CouldNotObtainCAREERInfo = 201,
    CouldNotObtainPERSONALInfo = 202,
    CouldNotObtainPAYInfo = 202, // shares its value with the one before
    CouldNotObtainSTATUSDate = 203,
};

enum eOSPErrorLevel : qint32 {
    ErrFatal = 0,
    ErrNonFatal = 1,
    ErrMessage = 2,
};

// An error or warning passed to the host through the Error event, or put by the
// host into employee data it cannot supply.
class clsOSPError {
public:
    eOSPError Number() const { return number_; }
    void setNumber(qint32 number) { number_ = eOSPError(number); }

    eOSPErrorLevel Level() const { return level_; }
    void setLevel(qint32 level) { level_ = eOSPErrorLevel(level); }

    // Never empty when read: an unset text reads as a generic message.
    QString Description() const;
    void setDescription(const QString& description) { description_ = description; }

    // Why, when the fixed text cannot say it: the database's or the system's own
    // words ("the server refused the account or password (...)"). Empty when the
    // Description says it all. Never holds a password.
    QString Cause() const { return cause_; }
    void setCause(const QString& cause) { cause_ = cause; }

private:
    eOSPError number_ = UnspecifiedError;
    eOSPErrorLevel level_ = ErrFatal;
    QString description_;
    QString cause_;
};

} // namespace osp
