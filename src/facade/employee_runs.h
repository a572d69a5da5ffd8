#pragma once

// What a program needs to start the module's whole-population runs on part of
// the population: the shard (EmployeeShard, parseShard, shardText, kMaxShards)
// and the typed employee-id list that GetAccruedRst and the recalculation take.
#include "engine/employee_shard.h"

#include <QList>
#include <QString>
#include <optional>

namespace osp {

// The ids of a typed list ("12, 40,7" or one a line), ascending and without
// repeats; none when the list is empty or anything in it is not a whole number
// above 0. The module reads a list it cannot parse as nobody, so a program that
// reports to a person checks the list first.
std::optional<QList<qint32>> ReadEmployeeIdList(const QString& employeeIds);

} // namespace osp
