/*
 * Turns the database options into a target and opens a logged-on module on it, with a reference
 * host attached. openSession checks --today and the target before Session::open runs.
 * takeErrorEvent and takeError then report only Error events raised since their previous call,
 * tracked by seenEvents_.
 */
#include "cli_session.h"

#include "database_file_check.h"
#include "host/session.h"
#include "reference_host/host_schema.h"

#include <QFileInfo>
#include <QProcessEnvironment>

namespace osp::cli {

QStringList databaseOptions()
{
    return {QStringLiteral("db"), QStringLiteral("server"), QStringLiteral("database"), QStringLiteral("user"),
            QStringLiteral("today")};
}

bool databaseTarget(const Args& args, bool mustExist, refhost::scenario::DatabaseTarget* target, QString* why)
{
    // The server form rejects --db alongside it and requires --database and --user. The password
    // is empty when OSP_DB_PASSWORD is unset.
    if (args.has(QStringLiteral("server"))) {
        if (args.has(QStringLiteral("db"))) {
            *why = QStringLiteral("give either --db or --server, not both");
            return false;
        }
        target->dataSource = args.value(QStringLiteral("server"));
        if (!args.text(QStringLiteral("database"), &target->databaseName, why)
            || !args.text(QStringLiteral("user"), &target->user, why))
            return false;
        target->password = QProcessEnvironment::systemEnvironment().value(QStringLiteral("OSP_DB_PASSWORD"));
        return true;
    }
    if (!args.text(QStringLiteral("db"), &target->databaseName, why))
        return false;
    // Only when mustExist is set is the path required to be a file and checked as a component
    // database; otherwise a new path is accepted.
    if (mustExist && !QFileInfo(target->databaseName).isFile()) {
        *why = QStringLiteral("no database file %1 (create it with: osp schema --db PATH)").arg(target->databaseName);
        return false;
    }
    if (mustExist && !isComponentDatabaseFile(target->databaseName, why))
        return false;
    target->dataSource = QStringLiteral("sqlite");
    return true;
}

bool openSession(const Args& args, Session* session, QString* why)
{
    refhost::scenario::DatabaseTarget target;
    OADate today;
    // --today is optional, but a malformed value fails before the database is checked.
    if (!args.date(QStringLiteral("today"), &today, why, false) || !databaseTarget(args, true, &target, why))
        return false;
    // Without --today, nullopt is passed to the host.
    return session->open(target, args.has(QStringLiteral("today")) ? std::optional<OADate>(today) : std::nullopt, why);
}

ClsServerExe& Session::server() { return module_->engineSession().server(); }

bool Session::open(const refhost::scenario::DatabaseTarget& target, std::optional<OADate> today, QString* why)
{
    // The host schema is registered before the module and host are created.
    refhost::registerHostSchema();
    module_ = std::make_unique<OSPModule>();
    host_ = std::make_unique<refhost::ReferenceHost>(*module_);
    host_->setToday(today);
    QString source = target.dataSource, database = target.databaseName, user = QStringLiteral("osp");
    QString account = target.user, password = target.password, office;
    if (!module_->Initialise(source, database, user, account, password, office)) {
        // On a failed log-on, the cause of the first Error event raised is appended to the
        // message.
        const refhost::HostEvent failure = takeErrorEvent();
        *why = QStringLiteral("could not log onto the database %1").arg(target.databaseName);
        if (!failure.cause.isEmpty())
            *why += QStringLiteral(": ") + failure.cause;
        return false;
    }
    host_->clearEvents();
    return true;
}

refhost::HostEvent Session::takeErrorEvent()
{
    refhost::HostEvent first;
    const auto& events = host_->events();
    // Only the first Error is returned, but seenEvents_ moves past every event, so later Errors in
    // the same batch are not reported.
    for (int i = seenEvents_; i < events.size(); ++i)
        if (first.name.isEmpty() && events.at(i).name == QLatin1String("Error"))
            first = events.at(i);
    seenEvents_ = int(events.size());
    return first;
}

QString Session::takeError()
{
    const refhost::HostEvent error = takeErrorEvent();
    if (error.name.isEmpty())
        return QString();
    // simplified collapses line breaks and runs of spaces, which keeps the message on one line.
    QString text = error.text.simplified();
    if (!error.cause.isEmpty())
        text += QStringLiteral(": ") + error.cause.simplified();
    return text;
}

} // namespace osp::cli
