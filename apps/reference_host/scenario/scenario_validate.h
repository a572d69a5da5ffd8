#pragma once

#include <QJsonObject>
#include <QString>

namespace osp::refhost::scenario {

// Checks a whole scenario before anything runs: every key, column, operation,
// argument, enumeration value, date and time. "" when it may run; otherwise the
// first problem, starting with the path of the bad element
// (as "employees[0].ServiceDate: bad date \"2024-02-30\" ...").
QString validateScenario(const QJsonObject& scenario);

// The columns a scenario object may carry for a table: every column but the
// identity and the ones kept by the database, and but the named owner columns.
bool isWritableColumn(const QString& table, const QString& column, const QStringList& ownerColumns = {});

} // namespace osp::refhost::scenario
