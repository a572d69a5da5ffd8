#pragma once

#include "engine/bulk_run.h"
#include "engine/employee_shard.h"

#include <QList>
#include <QString>
#include <optional>

namespace osp {

class ProgressSink;
class Session;

// The admin recalculation: works out every absence of the chosen employees again
// from the absence records, employee by employee (each in its own transaction).
// Employees: all who have absences, those in LOG_BAD_ABSENCE_MASTERIDS, or
// those of `employeeIds` ("12, 40, 7"; whole numbers only). With deleteBreakdown
// the chosen employees' daily rows, hand-set overrides included, are built
// afresh; nobody else's are touched. With askFirst the user confirms first (a
// host without screens answers No). An empty or invalid id list changes nothing
// and the result says so.
// A shard recalculates only its part of the chosen employees (progress counts
// them) and leaves out the clean-up of all employees' daily rows: whoever splits
// the run calls RemoveDailyRowsWithoutAbsences once.
BulkRunResult RecalculateAbsenceData(Session& session, bool deleteBreakdown, bool RebuildHalfDays, bool allEmployees,
                                     const QString& employeeIds, bool useBadIdList, bool askFirst,
                                     ProgressSink* progress, const EmployeeShard& shard = {});

// Deletes the daily rows of employees who no longer have any absence (what
// clearing the whole table did to them); "" on success, else why not.
QString RemoveDailyRowsWithoutAbsences(Session& session);

// The ids of a typed list, ascending and without repeats; none when the list is
// empty or anything in it is not a whole number above 0.
std::optional<QList<qint32>> ParseEmployeeIdList(const QString& employeeIds);

} // namespace osp
