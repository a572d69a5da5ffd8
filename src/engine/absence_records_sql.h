#pragma once

#include "util/oadate.h"
#include "util/value.h"

#include <QList>
#include <QString>

namespace osp {

// A statement and the values bound to its "?" marks, in order.
struct BoundSql {
    QString sql;
    QList<Value> params;
};

// The employee's absences, earliest first (the latest-added first among those
// starting on the same day). `types` is "ALL" or empty for every type, a single
// type, or several quoted types separated by commas ("'Sick','Holiday'");
// With a from date above 0 only absences
// starting on or after it are read.
BoundSql GetAbsenceRecordsSQL(qint32 MasterId, const QString& types, OADate fromDate = OADate());

// The types a types text names; empty for every type.
QStringList absenceTypesOf(const QString& types);

} // namespace osp
