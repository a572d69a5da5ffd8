#pragma once

#include "util/oadate.h"

#include <QString>

namespace osp {

class Session;

class clsOSPPlan;

// Keeps an assignment's plan years complete and current: drops the years
// outside it, creates the missing ones and recomputes them (with a from-date,
// the plan year of that date and the one after; otherwise every year from the
// assignment's first to the latest needed). Rolling plans keep no years.
// Returns "" on success, otherwise what failed (then nothing was written).
QString RebuildYearlyBreakdown(Session& session, const clsOSPPlan& assignment, qint32 year, OADate fromDate);

} // namespace osp
