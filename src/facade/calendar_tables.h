#pragma once

namespace osp {

// A host that writes the calendar's tables itself (patterns and their days,
// override days, holiday plans and dates, sessions, day defaults) rather than
// through the module calls this afterwards, so that every session reads them
// again instead of answering from what it read before.
void CalendarTablesWritten();

} // namespace osp
