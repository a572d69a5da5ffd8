#include "ui/services/screen_registry.h"

#include "ui/working_patterns/working_patterns_window.h"

#include <map>

namespace osp::ui {
namespace {

std::map<ScreenKind, ScreenFactory>& factories()
{
    static std::map<ScreenKind, ScreenFactory> table;
    return table;
}

} // namespace

ScreenSharing sharingOf(ScreenKind kind)
{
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
    return QString();
}

QString screenSlug(ScreenKind kind)
{
    return screenTitle(kind).toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void registerScreen(ScreenKind kind, ScreenFactory factory)
{
    if (factory.create)
        factories()[kind] = std::move(factory);
    else
        factories().erase(kind);
}

void unregisterScreen(ScreenKind kind) { factories().erase(kind); }

const ScreenFactory* screenFactory(ScreenKind kind)
{
    const auto found = factories().find(kind);
    return found == factories().end() ? nullptr : &found->second;
}

bool isScreenAvailable(ScreenKind kind) { return screenFactory(kind) != nullptr; }

void registerBuiltInScreens()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each screen adds its registerScreen line here.
    registerScreen(ScreenKind::WorkingPatternSetup,
                   {[](const ScreenRequest& r) -> QWidget* { return new WorkingPatternsWindow(r.frame); }, {}});
}

} // namespace osp::ui
