#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>

namespace osp {
class ClsServerExe;
class clsPlanTemplate;
}

namespace osp::refhost::scenario {

// Writes a validated scenario's world into the database: holiday plans,
// working patterns (days, day defaults, sessions and breaks), plan templates
// with their bands, and employees with their careers, rates, jobs and override
// days. One transaction: on failure nothing is kept and why says what failed.
bool writeScenarioWorld(ClsServerExe& server, const QJsonObject& scenario, QString* why);

// The stored plan template of that name with its bands; none when there is none.
std::shared_ptr<clsPlanTemplate> loadPlanByName(ClsServerExe& server, const QString& planName);

} // namespace osp::refhost::scenario
