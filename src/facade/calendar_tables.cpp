/*
 * Drops the cached working calendar so it is read again.
 */
#include "facade/calendar_tables.h"

#include "calendar/working_calendar.h"

namespace osp {

void CalendarTablesWritten()
{
    invalidateWorkingCalendar();
}

} // namespace osp
