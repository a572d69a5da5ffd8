#pragma once

#include <QJsonObject>
#include <QString>

namespace osp::refhost::scenario {

// The readable form of a run's tables: each absence (by employee and start)
// with its day-by-day breakdown — date, weekday, working day, hours, the four
// band ratios, cost and flags — and its totals, then the plan years.
QString breakdownReport(const QJsonObject& tables);

} // namespace osp::refhost::scenario
