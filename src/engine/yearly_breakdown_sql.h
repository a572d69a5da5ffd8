#pragma once

#include "engine/absence_records_sql.h"
#include "util/oadate.h"

#include <QString>

namespace osp {

// The plan years of one plan assignment, earliest first (the newest row first
// among years starting on the same day), as the entry screen lists them.
// `planTypes` is "ALL" for every type, one type ("Sick"), or several quoted
// types separated by commas ("'Sick','Holiday'"); each type is bound on its own.
// With a leave date above 0 only years starting on or before it are read.
SqlSelection GetYearlyBreakdownSQL(qint32 MasterId, qint32 assignmentNdx, const QString& planTypes,
                               OADate leaveDate = OADate());

} // namespace osp
