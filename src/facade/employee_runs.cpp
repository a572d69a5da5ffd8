/*
 * Forwards a typed employee-id list to the engine's parser and returns its result unchanged.
 */
#include "facade/employee_runs.h"

#include "engine/recalculate_absence_data.h"

namespace osp {

std::optional<QList<qint32>> ReadEmployeeIdList(const QString& employeeIds)
{
    return ParseEmployeeIdList(employeeIds);
}

} // namespace osp
