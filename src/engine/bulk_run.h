#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace osp {

class EmployeeWorkspace;
class EmployeeCalculation;
class PlanCache;
class ProgressSink;
class Session;
class HostGateway;

// What a run over many employees did. Each employee is committed on its own:
// a failure leaves that employee as it was and the run goes on.
struct BulkRunResult {
    int employees = 0;        // employees worked on, failed ones included
    QStringList failures;     // one line each: "<Master_Id>: <what failed>"
    QString message;          // why nothing ran, when nothing did

    bool ok() const { return failures.isEmpty() && message.isEmpty(); }
};

// Runs one employee's step of a run over many: a throw becomes that employee's
// failure ("unexpected failure" when it says nothing) and the run goes on with
// the next. The engine's only catch outside the calls into the host's code: the
// facade could only catch the whole run, which would leave the rest undone.
QString employeeStepGuarded(const std::function<QString()>& step);

// Loads one employee, lets `work` change the rows in memory (its text is a
// failure when not empty) and writes everything in one transaction. "" on
// success, otherwise what failed; then nothing of the employee was written. A
// throw is that employee's failure (employeeStepGuarded).
using EmployeeWork = std::function<QString(EmployeeWorkspace&, EmployeeCalculation&)>;
QString RunOnEmployee(Session& session, qint32 masterId, PlanCache& plans, const EmployeeWork& work);

// Records one employee's failure in the result and tells the progress sink.
void reportEmployeeFailure(HostGateway& host, BulkRunResult& result, ProgressSink* progress, int percent, qint32 masterId,
                           const QString& failure);

} // namespace osp
