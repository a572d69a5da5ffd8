/*
 * Works out the start of the fixed plan year that holds a date, given directly or taken from the
 * record set's current absence.
 */
#include "engine/plan_year_start.h"

namespace osp {

OADate GetPlanYearStart(qint32 startDay, qint32 startMonth, OADate absenceStart)
{
    const OADate s = absenceStart.dateOnly();
    const int month = s.month();
    const int day = s.dayOfMonth();
    // Example with a 1 April start: 15 May 2023 gives 1 April 2023, 10 Feb 2023 gives 1 April
    // 2022, and 1 April 2023 gives itself.
    if (month > startMonth || (month == startMonth && day > startDay))
        return DateSerial(s.year(), startMonth, startDay);
    if (month == startMonth && day == startDay)
        return s;
    return DateSerial(s.year() - 1, startMonth, startDay);
}

OADate GetPlanYearStart(qint32 startDay, qint32 startMonth, const RecordsetPtr& absence)
{
    // No current row, or an empty or Null Start_Date, gives the zero date.
    if (!absence || absence->BOF() || absence->EOF_())
        return OADate();
    const Value start = absence->value(QStringLiteral("Start_Date"));
    if (start.isEmptyOrNull())
        return OADate();
    return GetPlanYearStart(startDay, startMonth, start.toDate());
}

} // namespace osp
