/*
 * Opens the session's database from parsed options. When no database was named, the demo file is
 * created or reused. Then the schema is registered, the module and a reference host built on it
 * are created, and the module logs on. host_ is constructed from *module_, so the module is
 * created first.
 */
#include "desktop_session.h"

#include "reference_host/host_schema.h"

#include <QFileInfo>

namespace osp::desktop {

bool DesktopSession::open(const DesktopOptions& options, QString* why)
{
    refhost::scenario::DatabaseTarget target = options.target;
    std::optional<OADate> today = options.today;
    if (options.useDemo) {
        target.dataSource = QStringLiteral("sqlite");
        target.databaseName = demoDatabasePath();
        demo_ = ensureDemoDatabase(target.databaseName, why);
        if (demo_ == DemoOutcome::Failed)
            return false;
        // The demo's story is told as at the examples' today.
        if (!today)
            today = OADate::fromQDate(QDate(2024, 6, 28));
    }
    refhost::registerHostSchema();
    module_ = std::make_unique<OSPModule>();
    host_ = std::make_unique<refhost::ReferenceHost>(*module_);
    host_->setToday(today);
    // The logon user is the USER environment variable, or "desktop" when that is unset; the
    // account and password come from the options.
    QString source = target.dataSource, database = target.databaseName, user = qEnvironmentVariable("USER");
    QString account = target.user, password = target.password, office;
    if (user.isEmpty())
        user = QStringLiteral("desktop");
    if (!module_->Initialise(source, database, user, account, password, office)) {
        *why = QStringLiteral("could not log onto the database %1").arg(target.databaseName);
        return false;
    }
    host_->clearEvents();
    // A file shows only its name, e.g. demo.sqlite; a server shows database@server, e.g.
    // osp@dbhost:5432.
    label_ = target.dataSource == QLatin1String("sqlite") || target.dataSource.isEmpty()
        ? QFileInfo(target.databaseName).fileName()
        : QStringLiteral("%1@%2").arg(target.databaseName, target.dataSource);
    return true;
}

OADate DesktopSession::today() const
{
    // Uses the host's today when one is set, otherwise the system date; the system date is also
    // used before open() has created the host.
    return host_ && host_->today() ? *host_->today() : OADate::today();
}

} // namespace osp::desktop
