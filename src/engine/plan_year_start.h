#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

namespace osp {

// The start of the fixed plan year, beginning each year on startDay/startMonth,
// that contains the date: that day of the date's year when the date is on or
// after it, else that day of the year before.
OADate GetPlanYearStart(qint32 startDay, qint32 startMonth, OADate absenceStart);
// The same for the Start_Date of the record set's current absence; 0 when
// there is no current absence.
OADate GetPlanYearStart(qint32 startDay, qint32 startMonth, const RecordsetPtr& absence);

} // namespace osp
