#include "facade/osp_module.h"
#include "engine/engine_hooks.h"

#include "data/cls_server_exe.h"
#include "facade/app_version.h"
#include "facade/module_state.h"
#include "facade/screen_service.h"
#include "settings_xml/cls_osp_initialise.h"

namespace osp {
namespace {

// The instance whose log-on installed the module-wide data server.
const OSPModule* g_serverOwner = nullptr;

} // namespace

OSPModule::OSPModule(QObject* parent)
    : QObject(parent), permissions_(std::make_shared<clsOSPPermissions>())
{
    registerEngineHooks();
}

OSPModule::~OSPModule()
{
    CloseAllForms();
    if (CurrentModule() == this)
        setCurrentModule(nullptr);
    // Another instance may have logged on since; its connection is not ours to drop.
    if (g_serverOwner == this) {
        g_serverOwner = nullptr;
        setDataServer(nullptr);
    }
}

bool OSPModule::Initialise(QString& strDataSource, QString& strDatabaseName, QString& strLoginUsername,
                           QString& strSQLUserName, QString& strSQLPassword, QString& strOfficeType)
{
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

    // The new server replaces the module-wide one only once it is logged on, so
    // a failed log-on leaves a working earlier connection usable.
    bool loggedOn = false;
    QString cause;
    try {
        std::unique_ptr<ClsServerExe> server = CreateDataServer();
        if (!server) {
            cause = QStringLiteral("the data server could not be created");
        } else if (server->LoginDB(settings.DataSource(), settings.DatabaseName(), settings.LoginAcc(), strSQLPassword)
                   == QLatin1String("Failure")) {
            cause = server->lastError();
        } else if (!server->EnsureSchema()) {
            cause = QStringLiteral("the tables could not be created or upgraded: ") + server->lastError();
        } else {
            setDataServer(std::move(server));
            g_serverOwner = this;
            loggedOn = true;
        }
    } catch (...) {
        cause = QStringLiteral("unexpected failure");
    }

    if (loggedOn) {
        setCurrentModule(this);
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
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenPlanSetup(); });
}

void OSPModule::ShowScreenPublicHolidaySetup()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenPublicHolidaySetup(); });
}

void OSPModule::ShowScreenWorkingPatternSetup()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenWorkingPatternSetup(); });
}

void OSPModule::ShowScreenPersonWorkingPattern()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenPersonWorkingPattern(); });
}

void OSPModule::ShowScreenAbsenceSummary()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenAbsenceSummary(); });
}

void OSPModule::ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings)
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenAbsenceEntry(lMasterId, Settings); });
}

void OSPModule::ShowScreenYearEnd()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->ShowScreenYearEnd(); });
}

Value OSPModule::CloseAllForms()
{
    if (ScreenService* screens = screenService())
        raiseToHost([&] { screens->CloseAllForms(); });
    return Value();
}

} // namespace osp
