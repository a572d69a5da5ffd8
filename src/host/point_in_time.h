#pragma once

#include "util/oadate.h"

#include <QString>
#include <memory>

namespace osp {

// A point in time handed to and from the host: a date in, the same date back,
// and a text form of it.
class PointInTime {
public:
    PointInTime() = default;

    OADate PointDate() const { return date_; }
    // "05 March 2020".
    QString PointText() const { return formatLongDate(date_); }
    // The flag is accepted for the host's sake; the component always passes 0.
    void SetPoint(OADate& date, qint16& flag);

private:
    OADate date_;
};

using PointInTimePtr = std::shared_ptr<PointInTime>;

// A new point in time standing for the date.
PointInTimePtr PointAt(OADate date);

} // namespace osp
