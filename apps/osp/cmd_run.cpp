// osp run FILE.json [--db PATH | --server ...] [--json]
#include "cli_args.h"
#include "cli_output.h"
#include "cli_session.h"
#include "commands.h"
#include "progress_bar.h"
#include "reference_host/scenario/breakdown_report.h"
#include "reference_host/scenario/scenario_runner.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace osp::cli {

// Returns 0 after printing the result. Every parse, scenario, database or run error goes through
// fail, which decides its own exit code.
int cmdRun(const QStringList& words)
{
    Args args;
    QString why;
    QStringList options = databaseOptions();
    options.removeAll(QStringLiteral("today")); // the scenario says what today is
    if (!args.parse(words, options, {QStringLiteral("json")}, &why))
        return fail(why);
    if (args.positional().size() != 1)
        return fail(QStringLiteral("run needs one scenario file: osp run FILE.json [--db PATH] [--json]"));
    const QString file = args.positional().first();

    QJsonObject scenario;
    if (!refhost::scenario::readScenarioFile(file, &scenario, &why))
        return fail(why);

    // A fresh temporary SQLite file unless a database is named.
    QTemporaryDir scratch;
    refhost::scenario::DatabaseTarget target;
    // scratch is declared at function scope, so the temporary database outlives the run and the
    // report. QTemporaryDir deletes it when the function returns. With --db or --server the
    // directory is made but not used.
    if (args.has(QStringLiteral("db")) || args.has(QStringLiteral("server"))) {
        if (!databaseTarget(args, false, &target, &why))
            return fail(why);
    } else {
        if (!scratch.isValid())
            return fail(QStringLiteral("no temporary directory for the database"));
        target.dataSource = QStringLiteral("sqlite");
        target.databaseName = scratch.filePath(QStringLiteral("scenario.sqlite"));
    }

    ProgressBar bar;
    refhost::scenario::RunOptions runOptions;
    runOptions.progress = [&bar](int percent, const QString& caption) { bar.show(percent, caption); };
    const refhost::scenario::RunResult result =
        refhost::scenario::runScenario(scenario, target, QFileInfo(file).absolutePath(), runOptions);
    // The bar is erased before either the error or the report is written, so neither text starts
    // on the same line as a half-drawn bar.
    bar.show(-1, QString());
    if (!result.ok)
        return fail(QStringLiteral("%1: %2").arg(file, result.error));
    if (args.has(QStringLiteral("json")))
        out() << QString::fromUtf8(QJsonDocument(result.output).toJson(QJsonDocument::Indented));
    else
        out() << refhost::scenario::breakdownReport(result.output.value(QStringLiteral("tables")).toObject());
    out().flush();
    return 0;
}

} // namespace osp::cli
