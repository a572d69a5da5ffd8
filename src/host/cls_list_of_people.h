#pragma once

#include "host/cls_location.h"
#include "host/cls_person.h"
#include "util/collection.h"
#include "util/oadate.h"

#include <QString>
#include <memory>

namespace osp {

// The people of a unit over a period: the component states the question
// (Location, IncludeSubUnits, StartDate, EndDate), the host adds the people.
class clsListOfPeople {
public:
    std::shared_ptr<clsLocation> Location() const { return location_; }
    void setLocation(std::shared_ptr<clsLocation> value) { location_ = std::move(value); }

    bool IncludeSubUnits() const { return includeSubUnits_; }
    void setIncludeSubUnits(bool value) { includeSubUnits_ = value; }

    OADate StartDate() const { return startDate_; }
    void setStartDate(OADate value) { startDate_ = value; }

    OADate EndDate() const { return endDate_; }
    void setEndDate(OADate value) { endDate_ = value; }

    // Creates a person from the arguments and appends it, keyed when sKey is not
    // empty. None (and nothing added) when the key is already taken.
    std::shared_ptr<clsPerson> Add(qint32 Master_Id, const QString& Surname = QString(),
                                   const QString& Forenames = QString(), const QString& FullName = QString(),
                                   const QString& LocationName = QString(), qint32 LocationID = 0,
                                   OADate StartDate = OADate(), OADate EndDate = OADate(),
                                   const QString& sKey = QString());

    // By position (1 = first) or key; none when there is no such person.
    std::shared_ptr<clsPerson> Item(int position) const { return people_.Item(position); }
    std::shared_ptr<clsPerson> Item(const QString& key) const { return people_.Item(key); }
    qint32 Count() const { return people_.Count(); }

    auto begin() const { return people_.begin(); }
    auto end() const { return people_.end(); }

private:
    std::shared_ptr<clsLocation> location_;
    bool includeSubUnits_ = false;
    OADate startDate_;
    OADate endDate_;
    Collection<clsPerson> people_;
};

} // namespace osp
