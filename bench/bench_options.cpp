/*
 * Turns osp-bench's environment and command line into a BenchOptions. parseOptions fills the
 * PostgreSQL settings from OSP_BENCH_PG_* first, so the command line, read next, overrides them.
 * The first argument must name the command, and the rest are name-value pairs checked one at a
 * time. Defaults that depend on the command, and rules that link options, are applied only after
 * every argument is read. Any failure stops at once with a reason in *why and returns false,
 * leaving the options partly filled.
 */
#include "bench_options.h"

#include <QProcessEnvironment>

namespace osp::bench {
namespace {

// Accepts only text that parses as an int above zero; on failure *out keeps its old value, so the
// caller's default survives.
bool positive(const QString& text, int* out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return false;
    *out = value;
    return true;
}

} // namespace

QString usageText()
{
    return QStringLiteral(
        "usage: osp-bench recalc|save|scale|history|summary|entry [options]\n"
        "  --backend sqlite|postgres   database (default sqlite: a temporary file)\n"
        "  --employees N               population size (default 2000; scale runs N, 2N, 4N)\n"
        "  --years Y                   years of absences per employee (default 3)\n"
        "  --seed S                    generator seed (default 1)\n"
        "  --saves K                   save: timed saves per absence (default 200)\n"
        "  --absences A                history: one employee with A and 4A absences (default 500)\n"
        "  summary                     the absence summary over a unit of --employees (default 1000)\n"
        "                              for a year: open, filter, regroup\n"
        "  entry                       opening the absence entry screen for an employee with\n"
        "                              --years of history (default 10): its first tab, then each other tab\n"
        "  --workers N                 recalc (PostgreSQL): also run osp recalc --all --workers K for\n"
        "                              K = 1, 2, 4 .. N against the one server: throughput and CPU\n"
        "  --osp PATH                  the osp command for --workers (default: the one built beside)\n"
        "  --pg-host H --pg-port P --pg-user U --pg-password W\n"
        "                              PostgreSQL server (defaults from OSP_BENCH_PG_HOST, _PORT,\n"
        "                              _USER, _PASSWORD; else 127.0.0.1:5432, postgres). Each run\n"
        "                              creates a fresh database and drops it afterwards.\n"
        "The last line printed is one line of key=value figures.\n");
}

bool parseOptions(const QStringList& arguments, BenchOptions* options, QString* why)
{
    // An unset variable leaves the field's default in place, except the password, which is
    // overwritten here whether or not its variable is set.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains(QStringLiteral("OSP_BENCH_PG_HOST")))
        options->pgHost = env.value(QStringLiteral("OSP_BENCH_PG_HOST"));
    if (env.contains(QStringLiteral("OSP_BENCH_PG_PORT")) && !positive(env.value(QStringLiteral("OSP_BENCH_PG_PORT")), &options->pgPort)) {
        *why = QStringLiteral("OSP_BENCH_PG_PORT is not a port number");
        return false;
    }
    if (env.contains(QStringLiteral("OSP_BENCH_PG_USER")))
        options->pgUser = env.value(QStringLiteral("OSP_BENCH_PG_USER"));
    options->pgPassword = env.value(QStringLiteral("OSP_BENCH_PG_PASSWORD"));

    // The command is positional: the first argument is never read as an option, so "--backend
    // sqlite recalc" is refused as an unknown command.
    if (arguments.isEmpty()) {
        *why = QStringLiteral("no command given");
        return false;
    }
    options->command = arguments.first();
    if (options->command != QLatin1String("recalc") && options->command != QLatin1String("save")
        && options->command != QLatin1String("scale") && options->command != QLatin1String("history")
        && options->command != QLatin1String("summary") && options->command != QLatin1String("entry")) {
        *why = QStringLiteral("unknown command %1").arg(options->command);
        return false;
    }
    bool employeesGiven = false, yearsGiven = false;
    // A repeated option overrides its earlier value.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString name = arguments.at(i);
        // The only option without a value; every other name takes the next argument.
        if (name == QLatin1String("--skip-limit")) {
            options->skipLimit = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            *why = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // Consumes the value: for "--employees 500 --seed 7", i moves from 1 to 2 here and the
        // loop step brings it to 3, the next name.
        const QString value = arguments.at(++i);
        bool ok = true;
        if (name == QLatin1String("--backend")) {
            ok = value == QLatin1String("sqlite") || value == QLatin1String("postgres");
            // Stored even when unknown, but the ok check below then ends the parse.
            options->backend = value;
        } else if (name == QLatin1String("--employees")) {
            ok = positive(value, &options->employees);
            // Recorded whenever the option appears, even with the default's value, so summary
            // keeps an explicit 2000.
            employeesGiven = true;
        } else if (name == QLatin1String("--years")) {
            ok = positive(value, &options->years) && options->years <= 30;
            yearsGiven = true;
        } else if (name == QLatin1String("--seed")) {
            // Any unsigned value, zero included, is a valid seed.
            options->seed = value.toUInt(&ok);
        } else if (name == QLatin1String("--saves")) {
            ok = positive(value, &options->saves);
        } else if (name == QLatin1String("--absences")) {
            ok = positive(value, &options->absences);
        } else if (name == QLatin1String("--workers")) {
            // Capped at 64; zero cannot be given because positive refuses it, so 0 in the options
            // means the option was absent.
            ok = positive(value, &options->workers) && options->workers <= 64;
        } else if (name == QLatin1String("--osp")) {
            options->ospPath = value;
        } else if (name == QLatin1String("--pg-host")) {
            options->pgHost = value;
        } else if (name == QLatin1String("--pg-port")) {
            ok = positive(value, &options->pgPort);
        } else if (name == QLatin1String("--pg-user")) {
            options->pgUser = value;
        } else if (name == QLatin1String("--pg-password")) {
            options->pgPassword = value;
        } else {
            *why = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (!ok) {
            *why = QStringLiteral("bad value for %1").arg(name);
            return false;
        }
    }
    // The summary's unit is a thousand people unless asked otherwise.
    if (options->command == QLatin1String("summary") && !employeesGiven)
        options->employees = 1000;
    // The entry screen's employee has ten years of history unless asked otherwise.
    if (options->command == QLatin1String("entry") && !yearsGiven)
        options->years = 10;
    // Checked after the loop because --backend may come after --workers; any workers count above
    // zero needs recalc on PostgreSQL.
    if (options->workers > 0 && (options->command != QLatin1String("recalc") || !options->postgres())) {
        *why = QStringLiteral("--workers goes with recalc --backend postgres: workers share one server");
        return false;
    }
    return true;
}

} // namespace osp::bench
