#pragma once

#include "facade/absence_entry_options.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace osp {
class OSPModule;
}

namespace osp::ui {

// The component's screens, one per ShowScreen... method of OSPModule.
enum class ScreenKind {
    PlanSetup,
    PublicHolidaySetup,
    WorkingPatternSetup,
    PersonWorkingPattern,
    AbsenceSummary,
    AbsenceEntry,
    YearEnd,
};
constexpr ScreenKind kAllScreenKinds[] = {ScreenKind::PlanSetup,          ScreenKind::PublicHolidaySetup,
                                          ScreenKind::WorkingPatternSetup, ScreenKind::PersonWorkingPattern,
                                          ScreenKind::AbsenceSummary,     ScreenKind::AbsenceEntry,
                                          ScreenKind::YearEnd};

// How many windows a kind has: one kept and brought forward again, one new
// window per call, or one new modal window per call.
enum class ScreenSharing { Shared, OnePerCall, ModalPerCall };
ScreenSharing sharingOf(ScreenKind kind);
// The screen's English name for menus and file names ("Plan Setup").
QString screenTitle(ScreenKind kind);
// A short name for files and command lines ("plan_setup").
QString screenSlug(ScreenKind kind);

// What a screen is opened with.
struct ScreenRequest {
    OSPModule* module = nullptr;
    QWidget* frame = nullptr;     // the host's frame: the parent of the window
    qint32 masterId = 0;          // ShowScreenAbsenceEntry's employee
    std::shared_ptr<clsAbsenceEntryOptions> settings;
};

// A screen plugs in with a factory. `create` makes the window with the frame as
// parent and does not show it. `show` (optional) shows it — ShowMe — each time
// the screen is asked for, the shared window included; without it the window is
// shown, raised and activated (a modal kind's QDialog is run with exec()).
// What a screen does each time it is asked for belongs in `show`: the summary
// screen, for one, forgets its remembered filter and dates there.
struct ScreenFactory {
    std::function<QWidget*(const ScreenRequest&)> create;
    std::function<void(QWidget* window, const ScreenRequest&)> show;
};

// The process-wide table of screens that exist. A kind without a factory is a
// screen not built yet: opening it does nothing.
void registerScreen(ScreenKind kind, ScreenFactory factory);
void unregisterScreen(ScreenKind kind);
const ScreenFactory* screenFactory(ScreenKind kind);
bool isScreenAvailable(ScreenKind kind);

// Registers every screen of the widget library (once; later calls do nothing).
// Each screen adds its line to this function when it is built.
void registerBuiltInScreens();

} // namespace osp::ui
