/*
 * Holds one person as a host adds it to a clsListOfPeople. It has plain getters and setters with
 * no checks. Numbers start at 0 and texts start empty.
 */
#pragma once

#include "util/oadate.h"

#include <QString>

namespace osp {

// One employee in a list of people supplied by the host.
class clsPerson {
public:
    qint32 Master_Id() const { return masterId_; }
    void setMaster_Id(qint32 value) { masterId_ = value; }

    // The field is singular, though clsListOfPeople::Add takes an argument named Forenames and
    // copies it here.
    QString Forename() const { return forename_; }
    void setForename(const QString& value) { forename_ = value; }

    QString Surname() const { return surname_; }
    void setSurname(const QString& value) { surname_ = value; }

    // Kept apart from Forename and Surname; nothing here builds it from them, so it holds whatever
    // the host supplies.
    QString Full_Name() const { return fullName_; }
    void setFull_Name(const QString& value) { fullName_ = value; }

    qint32 LocationID() const { return locationId_; }
    void setLocationID(qint32 value) { locationId_ = value; }

    QString LocationName() const { return locationName_; }
    void setLocationName(const QString& value) { locationName_ = value; }

    OADate StartDate() const { return startDate_; }
    void setStartDate(OADate value) { startDate_ = value; }

    // 0 while open.
    OADate EndDate() const { return endDate_; }
    void setEndDate(OADate value) { endDate_ = value; }

private:
    // Stays 0 until set; nothing here checks it against other people in the list.
    qint32 masterId_ = 0;
    QString forename_;
    QString surname_;
    QString fullName_;
    // The location id and name are held as plain values and are not linked to a clsLocation
    // object.
    qint32 locationId_ = 0;
    QString locationName_;
    OADate startDate_;
    OADate endDate_;
};

} // namespace osp
