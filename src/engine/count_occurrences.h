#pragma once

#include "plans/absence_row_views.h"
#include "util/oadate.h"

#include <QString>
#include <vector>

namespace osp {

class ClsServerExe;

// Absences of the type that end between the two dates (inclusive) and are not
// linked to the absence before them.
qint32 countOccurrences(const std::vector<AbsenceRowView>& absences, OADate fromDate, OADate toDate,
                        const QString& absenceType);

// The same over the employee's stored absences; 0 when none can be read.
qint32 CountOccurrences(ClsServerExe& server, qint32 MasterId, OADate fromDate, OADate toDate, const QString& absenceType);

} // namespace osp
