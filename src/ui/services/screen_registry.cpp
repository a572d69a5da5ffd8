/*
 * Keeps one process-wide table from screen kind to the factory that builds its window, which the
 * screen host consults on each ShowScreen call. A kind with no entry counts as not built, so
 * opening it does nothing. Each kind's sharing rule and title are fixed here by switch, and the
 * slug is derived from the title. registerBuiltInScreens fills the table once with the widget
 * library's screens; registerScreen and unregisterScreen can change it afterwards.
 */
#include "ui/services/screen_registry.h"

#include "ui/absence_entry/absence_entry_tabs.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_summary/absence_summary_registration.h"
#include "ui/person_working_pattern/person_work_days_window.h"
#include "ui/plan_setup/plan_setup_window.h"
#include "ui/public_holidays/public_holidays_window.h"
#include "ui/session_settings/override_session_dialog.h"
#include "ui/year_end/year_end_window.h"
#include "ui/working_patterns/working_patterns_window.h"

#include <map>

namespace osp::ui {
namespace {

// A function-local static, so the table exists before the first registration whichever code calls
// first.
std::map<ScreenKind, ScreenFactory>& factories()
{
    static std::map<ScreenKind, ScreenFactory> table;
    return table;
}

} // namespace

ScreenSharing sharingOf(ScreenKind kind)
{
    // Only the absence entry and year end kinds differ. Every other kind, and any kind without its
    // own case, is shared.
    switch (kind) {
    case ScreenKind::AbsenceEntry:
        return ScreenSharing::OnePerCall;
    case ScreenKind::YearEnd:
        return ScreenSharing::ModalPerCall;
    default:
        return ScreenSharing::Shared;
    }
}

QString screenTitle(ScreenKind kind)
{
    switch (kind) {
    case ScreenKind::PlanSetup:
        return QStringLiteral("Plan Setup");
    case ScreenKind::PublicHolidaySetup:
        return QStringLiteral("Public Holidays");
    case ScreenKind::WorkingPatternSetup:
        return QStringLiteral("Working Patterns");
    case ScreenKind::PersonWorkingPattern:
        return QStringLiteral("Employee Work Days");
    case ScreenKind::AbsenceSummary:
        return QStringLiteral("Absence Summary");
    case ScreenKind::AbsenceEntry:
        return QStringLiteral("Absence Entry");
    case ScreenKind::YearEnd:
        return QStringLiteral("Year End");
    }
    // Reached only for a value outside the named kinds; its title is empty, and so is its slug.
    return QString();
}

QString screenSlug(ScreenKind kind)
{
    // "Employee Work Days" becomes "employee_work_days".
    return screenTitle(kind).toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void registerScreen(ScreenKind kind, ScreenFactory factory)
{
    // A factory without `create` counts as no screen, so registering one removes the kind.
    // Registering a kind again replaces its factory.
    if (factory.create)
        factories()[kind] = std::move(factory);
    else
        factories().erase(kind);
}

void unregisterScreen(ScreenKind kind) { factories().erase(kind); }

const ScreenFactory* screenFactory(ScreenKind kind)
{
    const auto found = factories().find(kind);
    // The pointer stays valid until the kind is erased; a later registerScreen for the same kind
    // changes the factory it points to.
    return found == factories().end() ? nullptr : &found->second;
}

bool isScreenAvailable(ScreenKind kind) { return screenFactory(kind) != nullptr; }

// A new window per call, loaded for the employee when made; asked for again
// (the host's choose-employee) it shows the employee it is given.
ScreenFactory absenceEntryScreen()
{
    // Builds the window, adds its tabs and loads the employee, without showing it; `show` below
    // then runs on the same request.
    return {[](const ScreenRequest& r) -> QWidget* {
                auto* window = new AbsenceEntryWindow(*r.module, r.frame);
                attachAbsenceEntryTabs(*window);
                window->loadEmployee(r.masterId);
                return window;
            },
            [](QWidget* window, const ScreenRequest& r) {
                auto* entry = static_cast<AbsenceEntryWindow*>(window);
                // A visible window, or one holding another employee, is handed the new employee
                // and settings through ShowMe. Only a hidden window already loaded for this
                // employee is just shown. A window just made for employee 5 and asked for employee
                // 5 takes that path.
                if (entry->isVisible() || entry->lMasterId() != r.masterId) {
                    entry->ShowMe(r.masterId, r.settings);
                    return;
                }
                entry->show();
                entry->raise();
                entry->activateWindow();
            }};
}

void registerBuiltInScreens()
{
    // Later calls return here, so the table is filled once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each screen of the component adds its registerScreen line here.
    registerScreen(ScreenKind::AbsenceEntry, absenceEntryScreen());
    // No `show`, so the host shows, raises and activates the window itself; override sessions are
    // edited in the session settings window.
    registerScreen(ScreenKind::PersonWorkingPattern,
                   {[](const ScreenRequest& r) -> QWidget* {
                        auto* window = new PersonWorkDaysWindow(*r.module, r.frame);
                        window->setOverrideSessionEditor(std::make_shared<SessionSettingsOverrideEditor>());
                        window->openScreen(r.masterId);
                        return window;
                    },
                    {}});
    // Modal per call: the host makes a new window each time. Unlike the others, this constructor
    // takes the frame before the module.
    registerScreen(ScreenKind::YearEnd, {[](const ScreenRequest& r) {
                       return new YearEndWindow(r.frame, r.module);
                   },
                   {}});
    registerScreen(ScreenKind::PublicHolidaySetup,
                   {[](const ScreenRequest& r) { return new PublicHolidaysWindow(*r.module, r.frame); }, {}});
    registerScreen(ScreenKind::PlanSetup,
                   {[](const ScreenRequest& r) -> QWidget* {
                        return new PlanSetupWindow(r.frame, r.module);
                    },
                    [](QWidget* w, const ScreenRequest&) { static_cast<PlanSetupWindow*>(w)->ShowMe(); }});
    // The absence summary registers through its own function.
    registerAbsenceSummaryScreen();
    registerScreen(ScreenKind::WorkingPatternSetup,
                   {[](const ScreenRequest& r) -> QWidget* { return new WorkingPatternsWindow(r.frame, r.module); }, {}});
}

} // namespace osp::ui
