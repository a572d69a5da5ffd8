#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace osp {
class OSPModule;
class ClsServerExe;
}

namespace osp::refhost::scenario {

// How a step's argument is written in the scenario.
enum class ArgType {
    Date,     // "YYYY-MM-DD"
    Int,      // whole number
    Double,   // number
    Bool,     // true / false
    Text,     // text
    HalfDay,  // a member name of eOSPHalfDaySetting
    Absence,  // {DB_OSP_ABSENCE columns}
    Match,    // {"Master_Id", "Reason", "Start_Date"}: names one saved absence
    File,     // a path, relative to the scenario file's folder
};

struct ArgSpec {
    QString name;
    ArgType type;
    bool required = false;
};

// What a step runs with.
struct StepContext {
    OSPModule& module;
    ClsServerExe& server;
    QString baseDir; // the scenario file's folder
};

// A step's outcome: its result as JSON, or an error that stops the run.
struct StepOutcome {
    QJsonValue result;
    QString error;
};

struct OpSpec {
    QString name;
    QList<ArgSpec> args;
    // Exactly one of these arguments must be given (empty: no such rule).
    QStringList oneOf;
    // Why the operation cannot run in this build; "" when it can.
    QString unavailable;
    StepOutcome (*run)(StepContext& context, const QJsonObject& step) = nullptr;
};

// Every operation a step may name, in a fixed order.
const QList<OpSpec>& operations();
const OpSpec* findOperation(const QString& name);

// Checks one step's arguments; "" when they fit, else the problem with the
// path of the bad element (path is the step's own, as "steps[3]").
QString validateStep(const QJsonObject& step, const QString& path);
} // namespace osp::refhost::scenario
