#pragma once

#include "util/result.h"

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

// The same over the employee's stored absences; the database's reason when
// they cannot be read.
Result<qint32> CountOccurrences(ClsServerExe& server, qint32 MasterId, OADate fromDate, OADate toDate, const QString& absenceType);

} // namespace osp
