#pragma once

#include <QString>
#include <memory>

namespace osp {

// A unit of the organisation, as the host names it.
class clsLocation {
public:
    qint32 LocationID() const { return locationId_; }
    void setLocationID(qint32 value) { locationId_ = value; }

    QString LocationName() const { return locationName_; }
    void setLocationName(const QString& value) { locationName_ = value; }

private:
    qint32 locationId_ = 0;
    QString locationName_;
};

} // namespace osp
