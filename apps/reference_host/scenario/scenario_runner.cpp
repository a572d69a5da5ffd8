/*
 * Reads a scenario from a JSON file and runs it against a database, returning either a single
 * error line or the combined output. runScenario validates the whole scenario first. It then
 * builds a module and a reference host, logs on, writes the scenario's world, and runs each step's
 * operation in order through one shared StepContext. The first step that reports an error ends the
 * run. Otherwise the step results, the events the host collected and the reported tables together
 * make up the output.
 */
#include "reference_host/scenario/scenario_runner.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "reference_host/host_schema.h"
#include "reference_host/reference_host.h"
#include "reference_host/scenario/json_duplicate_keys.h"
#include "reference_host/scenario/scenario_ops.h"
#include "reference_host/scenario/scenario_output.h"
#include "reference_host/scenario/scenario_setup.h"
#include "reference_host/scenario/scenario_validate.h"
#include "reference_host/scenario/scenario_values.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace osp::refhost::scenario {
namespace {

// Builds a RunResult with ok left false and only the error set, so its output stays empty.
RunResult failure(const QString& why)
{
    RunResult r;
    r.error = why;
    return r;
}

// An Error event carries its number, level, description and an optional cause. Every other event
// is written as progress, with its number as FloodPercent and its text as strCaption.
QJsonArray eventsJson(const QList<HostEvent>& events)
{
    QJsonArray list;
    for (const HostEvent& e : events) {
        QJsonObject o;
        o.insert(QStringLiteral("event"), e.name);
        if (e.name == QLatin1String("Error")) {
            o.insert(QStringLiteral("Number"), e.number);
            o.insert(QStringLiteral("Level"), e.level);
            o.insert(QStringLiteral("Description"), e.text);
            if (!e.cause.isEmpty())
                o.insert(QStringLiteral("Cause"), e.cause);
        } else {
            o.insert(QStringLiteral("FloodPercent"), e.number);
            o.insert(QStringLiteral("strCaption"), e.text);
        }
        list.append(o);
    }
    return list;
}

} // namespace

bool readScenarioFile(const QString& path, QJsonObject* scenario, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1: cannot read the file (%2)").arg(path, file.errorString());
        return false;
    }
    QJsonParseError error;
    const QByteArray text = file.readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = QStringLiteral("%1: not JSON at offset %2: %3").arg(path).arg(error.offset).arg(error.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *why = QStringLiteral("%1: a scenario is a JSON object").arg(path);
        return false;
    }
    // Duplicate keys are looked for in the raw text, because a parsed JSON object can hold only
    // one value per key and so cannot show them.
    if (const QString duplicate = firstDuplicateKey(text); !duplicate.isEmpty()) {
        *why = QStringLiteral("%1: %2: the key is given twice").arg(path, duplicate);
        return false;
    }
    *scenario = doc.object();
    return true;
}

RunResult runScenario(const QJsonObject& scenario, const DatabaseTarget& target, const QString& baseDir,
                      const RunOptions& options)
{
    const QString problem = validateScenario(scenario);
    if (!problem.isEmpty())
        return failure(problem);

    registerHostSchema();
    OSPModule module;
    ReferenceHost host(module);
    // The today value is read here without checking isoDate's result, since the scenario was
    // validated above.
    if (scenario.contains(QStringLiteral("today"))) {
        OADate today;
        isoDate(scenario.value(QStringLiteral("today")), &today, nullptr);
        host.setToday(today);
    }
    host.setProgressListener(options.progress);

    // The module user is fixed as osp, the target's user is passed as the account, and office
    // starts empty.
    QString source = target.dataSource, database = target.databaseName, user = QStringLiteral("osp");
    QString account = target.user, password = target.password, office;
    if (!module.Initialise(source, database, user, account, password, office))
        return failure(QStringLiteral("could not log onto the database %1").arg(target.databaseName));
    // Events raised while logging on are discarded, so the output lists only the events raised
    // after log-on.
    host.clearEvents();
    ClsServerExe* server = &module.session()->server();

    QString why;
    if (!writeScenarioWorld(*server, scenario, &why))
        return failure(why);

    StepContext context{module, *server, baseDir};
    QJsonArray steps;
    const QJsonArray stepList = scenario.value(QStringLiteral("steps")).toArray();
    // Steps run in list order against the same module and server. An error names the step's index
    // and operation, for example steps[2] (AssignPlan): followed by the reason.
    for (int i = 0; i < stepList.size(); ++i) {
        const QJsonObject step = stepList.at(i).toObject();
        const OpSpec* op = findOperation(step.value(QStringLiteral("op")).toString());
        const StepOutcome outcome = op->run(context, step);
        if (!outcome.error.isEmpty())
            return failure(QStringLiteral("steps[%1] (%2): %3").arg(i).arg(op->name, outcome.error));
        QJsonObject done;
        done.insert(QStringLiteral("op"), op->name);
        done.insert(QStringLiteral("result"), outcome.result);
        steps.append(done);
    }

    // The tables are read only after every step has run, so they show the final state of the
    // database.
    QJsonObject tables = tablesJson(*server, &why);
    if (!why.isEmpty())
        return failure(why);
    RunResult result;
    result.ok = true;
    result.output.insert(QStringLiteral("steps"), steps);
    result.output.insert(QStringLiteral("events"), eventsJson(host.events()));
    result.output.insert(QStringLiteral("tables"), tables);
    return result;
}

} // namespace osp::refhost::scenario
