// The osp command: runs scenarios and does everyday work on a component
// database, with the reference host answering the component's events.
#include "cli_output.h"
#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The help text goes to standard output and is flushed at once, so it is written before main
// returns.
void usage()
{
    osp::cli::out()
        << "usage: osp COMMAND [options]\n"
           "\n"
           "  run FILE.json [--json]                     run a scenario (a fresh temporary SQLite database\n"
           "                                             unless one is named) and print the breakdown\n"
           "  schema                                     create or upgrade the schema\n"
           "  demo                                       create the schema in a fresh temporary database\n"
           "  absence add --employee ID --type T --from D --to D [--reason TEXT] [--certification TEXT]\n"
           "              [--certificate-expiry D] [--unpaid] [--full-pay] [--exclude] [--notes TEXT]\n"
           "  absence list --employee ID\n"
           "  absence remove --employee ID --type T --from D --to D\n"
           "  breakdown --employee ID --type T --from D  the day-by-day breakdown of an absence\n"
           "  years --employee ID [--type T]             plan years\n"
           "  audit [--type T]                           the audit log\n"
           "  assign --employee ID --plan NAME --from D  put an employee on a plan\n"
           "  import-overrides FILE [--employee ID] [--log]\n"
           "  recalc --plan NAME | --employee ID [--from D] [--type T]\n"
           "         | --all [--clear-breakdown] [--rebuild-half-days]\n"
           "         --plan and --all take one of:\n"
           "           --workers N   split the employees over N processes, each with its own\n"
           "                         connection (PostgreSQL only; up to 64)\n"
           "           --shard I/N   recalculate only part I of N (one machine of several; with\n"
           "                         --clear-breakdown part 1 also removes the daily rows of\n"
           "                         employees without absences)\n"
           "  year-end --plan NAME [--end-brought-forward D]\n"
           "  accrued --date D [--type T] [--employees IDS]\n"
           "\n"
           "Database options: --db PATH (an SQLite file), or --server HOST[:PORT] --database NAME --user USER\n"
           "with the password in the environment variable OSP_DB_PASSWORD. --today D sets the host's today.\n"
           "Dates are YYYY-MM-DD.\n";
    osp::cli::out().flush();
}

// The database drivers talk through Qt's message log ("QPSQLDriver::...", a
// server's "FATAL: terminating connection"). The command reports each failure
// itself, as one line with its cause, so their words stay off standard error
// unless OSP_DEBUG asks for them.
void quietDriverMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Fatal messages are always written, because Qt ends the process after a fatal message and
    // this line is then the only trace of the cause. Every other message needs OSP_DEBUG to be set
    // to anything non-empty.
    if (type == QtFatalMsg || !qEnvironmentVariableIsEmpty("OSP_DEBUG"))
        QTextStream(stderr) << message << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    // The handler is installed before QCoreApplication exists, so messages raised while the
    // application starts up are quieted as well.
    qInstallMessageHandler(quietDriverMessages);
    // The server's notices (a table that already exists, say) are not the
    // command's to print: standard error carries one line per failure only.
    if (qEnvironmentVariableIsEmpty("PGOPTIONS"))
        qputenv("PGOPTIONS", "-c client_min_messages=warning");
    // PGOPTIONS is set only when the user has not set it, so their own value wins. It is in the
    // process environment before any connection opens. Recalc workers inherit it, because they are
    // started with a copy of the system environment.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        usage();
        // With no words at all the help is a usage error and exits with 2. Asking for it with
        // --help, -h or help exits with 0.
        return args.isEmpty() ? 2 : 0;
    }
    using Command = int (*)(const QStringList&);
    // The table is searched in order with exact, case-sensitive names. The first match gets the
    // words after the command name, for example "osp absence list" calls cmdAbsence with "list"
    // and what follows.
    const QList<QPair<QString, Command>> commands{
        {QStringLiteral("run"), &osp::cli::cmdRun},
        {QStringLiteral("schema"), &osp::cli::cmdSchema},
        {QStringLiteral("demo"), &osp::cli::cmdDemo},
        {QStringLiteral("absence"), &osp::cli::cmdAbsence},
        {QStringLiteral("breakdown"), &osp::cli::cmdBreakdown},
        {QStringLiteral("years"), &osp::cli::cmdYears},
        {QStringLiteral("audit"), &osp::cli::cmdAudit},
        {QStringLiteral("assign"), &osp::cli::cmdAssign},
        {QStringLiteral("import-overrides"), &osp::cli::cmdImportOverrides},
        {QStringLiteral("recalc"), &osp::cli::cmdRecalc},
        {QStringLiteral("year-end"), &osp::cli::cmdYearEnd},
        {QStringLiteral("accrued"), &osp::cli::cmdAccrued},
    };
    for (const auto& command : commands)
        if (command.first == args.first())
            return command.second(args.mid(1));
    // Anything not in the table, including options placed before a command, ends up here.
    return osp::cli::fail(QStringLiteral("unknown command: %1 (osp --help lists the commands)").arg(args.first()));
}
