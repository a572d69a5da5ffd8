#pragma once

#include "engine/day_row.h"
#include "plans/absence_row_views.h"

namespace osp {

// The view period totals read of one of the workspace's typed daily rows of the absence.
DailyRowView dailyRowViewOf(const DayRow& row, qint32 absenceId);

} // namespace osp
