#include "ui/absence_summary/absence_summary_registration.h"

#include "ui/absence_summary/absence_summary_window.h"
#include "ui/services/screen_registry.h"

namespace osp::ui {

void registerAbsenceSummaryScreen()
{
    ScreenFactory factory;
    factory.create = [](const ScreenRequest& request) -> QWidget* {
        clearSummaryMemory();
        return new AbsenceSummaryWindow(*request.module, request.frame);
    };
    factory.show = [](QWidget* window, const ScreenRequest&) {
        // Asked for again, the open window comes forward as it is; the next
        // window made starts from the defaults.
        clearSummaryMemory();
        window->show();
        window->raise();
        window->activateWindow();
    };
    registerScreen(ScreenKind::AbsenceSummary, std::move(factory));
}

} // namespace osp::ui
