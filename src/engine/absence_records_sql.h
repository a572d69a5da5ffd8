#pragma once

#include "util/oadate.h"
#include "util/value.h"

#include "data/sql_selection.h"

#include <QList>
#include <QString>

namespace osp {

// The employee's absences, earliest first (the latest-added first among those
// starting on the same day). `types` is "ALL" or empty for every type, a single
// type, or several quoted types separated by commas ("'Sick','Holiday'");
// With a from date above 0 only absences
// starting on or after it are read.
SqlSelection GetAbsenceRecordsSQL(qint32 MasterId, const QString& types, OADate fromDate = OADate());

// The types a types text names; empty for every type.
QStringList absenceTypesOf(const QString& types);

} // namespace osp
