/*
 * Runs the module's log-on, holds its session and opens its screens. Initialise creates a data
 * server, logs it on and checks the schema; only when all three succeed does a new Session replace
 * the module's own, and the module becomes current with that session active. attachSession is the
 * only place session_ changes, and the destructor also goes through it. Screen calls reach the
 * installed ScreenService through raiseToHost, so with no service they do nothing and a throw is
 * dropped.
 */
#include "facade/osp_module.h"

#include "data/cls_server_exe.h"
#include "facade/app_version.h"
#include "facade/module_state.h"
#include "facade/screen_service.h"
#include "settings_xml/cls_osp_initialise.h"

namespace osp {
namespace {

// The pointer shows the hourglass while the module logs on.
class Hourglass {
public:
    // A throw here leaves screens_ null, so restore and the destructor then do nothing.
    explicit Hourglass(ScreenService* screens) : screens_(screens)
    {
        try {
            if (screens_)
                screens_->ShowHourglass(true);
        } catch (...) {
            screens_ = nullptr;
        }
    }
    ~Hourglass() { restore(); }
    // Nulls screens_ after the first call, so an explicit restore followed by the destructor
    // resets the pointer only once; a throw from the service is swallowed to keep this noexcept.
    void restore() noexcept
    {
        if (screens_) {
            try {
                screens_->ShowHourglass(false);
            } catch (...) {
            }
            screens_ = nullptr;
        }
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    ScreenService* screens_;
};

} // namespace

OSPModule::OSPModule(QObject* parent)
    : QObject(parent), permissions_(std::make_shared<clsOSPPermissions>())
{
}

OSPModule::~OSPModule()
{
    // Screens close first, while this instance is still current and still holds its session.
    CloseAllForms();
    if (CurrentModule() == this)
        setCurrentModule(nullptr);
    // Detaching through attachSession lets it take the session out of use and drop this module as
    // its host.
    attachSession(nullptr);
}

Session* OSPModule::workingSession() const { return session_ ? session_.get() : ActiveSession(); }

Session& OSPModule::engineSession() const
{
    if (Session* session = workingSession())
        return *session;
    return UnconnectedSession();
}

void OSPModule::attachSession(SessionPtr session)
{
    if (session_) {
        // The last owner takes its session out of use; one shared with its maker stays active.
        if (ActiveSession() == session_.get() && session_.use_count() == 1)
            setActiveSession(nullptr);
        // Clears the host only when it is this module, so another module hosting the same session
        // keeps it.
        if (session_->hasHost(this))
            session_->setHost(nullptr);
    }
    session_ = std::move(session);
    if (session_)
        session_->setHost(this);
}

quint64 OSPModule::ProcessingGeneration() const { return session_ ? session_->processing().generation() : 0; }

bool OSPModule::ProcessingInProgress() const { return session_ && session_->processing().inProgress(); }

bool OSPModule::Initialise(QString& strDataSource, QString& strDatabaseName, QString& strLoginUsername,
                           QString& strSQLUserName, QString& strSQLPassword, QString& strOfficeType)
{
    // Cleared first and set again only on success, so after a failed log-on no module is current.
    setCurrentModule(nullptr);
    userName_ = strLoginUsername;

    // Carries the log-on details only; never saved.
    clsOSPInitialise settings;
    settings.setDataSource(strDataSource);
    settings.setDatabaseName(strDatabaseName);
    settings.setLoginAcc(strSQLUserName);
    settings.setLoginPwrd(strSQLPassword);
    settings.setCOMServer(strDataSource);
    settings.setSysType(QStringLiteral("LOCAL"));

    setOfficeType(strOfficeType);

    // The new session replaces this instance's only once it is logged on, so a
    // failed log-on leaves a working earlier connection usable.
    bool loggedOn = false;
    Hourglass hourglass(screens_.get());
    QString cause;
    try {
        std::unique_ptr<ClsServerExe> server = CreateDataServer();
        if (!server) {
            cause = QStringLiteral("the data server could not be created");
        } else if (Status login = server->login(settings.DataSource(), settings.DatabaseName(), settings.LoginAcc(), strSQLPassword);
                   !login) {
            cause = login.error().text;
        } else if (Status schema = server->EnsureSchema(); !schema) {
            cause = QStringLiteral("the tables could not be created or upgraded: ") + schema.error().text;
        } else {
            attachSession(std::make_shared<Session>(std::move(server)));
            loggedOn = true;
        }
    } catch (...) {
        cause = QStringLiteral("unexpected failure");
    }
    // Reset before the result is reported, so the host's Error handler runs with the ordinary
    // pointer.
    hourglass.restore();

    if (loggedOn) {
        setCurrentModule(this);
        setActiveSession(session_.get());
        return true;
    }
    // The driver never repeats the password; this keeps it so should one ever do.
    if (strSQLPassword.size() >= 4)
        cause.replace(strSQLPassword, QStringLiteral("****"));
    RaiseOSPErrorBecause(CouldNotLogOntoDatabase, cause);
    return false;
}

QString OSPModule::AppVersion() const { return ComponentVersion(); }

// ---- screens -------------------------------------------------------------------

void OSPModule::ShowScreenPlanSetup()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenPlanSetup(); });
}

void OSPModule::ShowScreenPublicHolidaySetup()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenPublicHolidaySetup(); });
}

void OSPModule::ShowScreenWorkingPatternSetup()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenWorkingPatternSetup(); });
}

void OSPModule::ShowScreenPersonWorkingPattern()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenPersonWorkingPattern(); });
}

void OSPModule::ShowScreenAbsenceSummary()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenAbsenceSummary(); });
}

void OSPModule::ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings)
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenAbsenceEntry(lMasterId, Settings); });
}

void OSPModule::ShowScreenYearEnd()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->ShowScreenYearEnd(); });
}

// Returns an empty Value whether or not a service is installed or its call threw.
Value OSPModule::CloseAllForms()
{
    if (ScreenService* screens = screens_.get())
        raiseToHost([&] { screens->CloseAllForms(); });
    return Value();
}

} // namespace osp
