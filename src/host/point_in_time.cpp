/*
 * Builds a PointInTime for a given date; SetPoint ignores its flag argument.
 */
#include "host/point_in_time.h"

namespace osp {

void PointInTime::SetPoint(OADate& date, qint16& /*flag*/) { date_ = date; }

PointInTimePtr PointAt(OADate date)
{
    auto point = std::make_shared<PointInTime>();
    // SetPoint takes non-const references, so PointAt passes it local variables.
    qint16 flag = 0;
    point->SetPoint(date, flag);
    return point;
}

} // namespace osp
