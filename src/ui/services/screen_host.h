#pragma once

#include "facade/screen_service.h"
#include "ui/services/screen_registry.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

namespace osp {
class OSPModule;
}

namespace osp::ui {

class BusyCursor;

// The screen service a desktop host installs on its module: each ShowScreen...
// opens the registered window of its kind with the host's frame as parent —
// shared kinds once (asked again, the same window comes forward), the absence
// entry screen anew each time, the year end anew and modal. A kind that is not
// built yet opens nothing and raises nothing. CloseAllForms unloads them all.
class ScreenHost : public ScreenService {
public:
    ScreenHost(OSPModule& module, QWidget* frame);
    ~ScreenHost() override;

    void ShowScreenPlanSetup() override { open(ScreenKind::PlanSetup); }
    void ShowScreenPublicHolidaySetup() override { open(ScreenKind::PublicHolidaySetup); }
    void ShowScreenWorkingPatternSetup() override { open(ScreenKind::WorkingPatternSetup); }
    void ShowScreenPersonWorkingPattern() override { open(ScreenKind::PersonWorkingPattern); }
    void ShowScreenAbsenceSummary() override { open(ScreenKind::AbsenceSummary); }
    void ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings) override
    {
        open(ScreenKind::AbsenceEntry, lMasterId, std::move(Settings));
    }
    void ShowScreenYearEnd() override { open(ScreenKind::YearEnd); }
    void CloseAllForms() override;
    void ShowHourglass(bool busy) override;

    // Opens a screen of the kind; the window, or none when the kind is not built
    // yet (or, for a modal kind, once it has been closed again).
    QWidget* open(ScreenKind kind, qint32 masterId = 0, std::shared_ptr<clsAbsenceEntryOptions> settings = nullptr);
    // The component's windows that are open now, in the order they were made.
    QList<QWidget*> openWindows() const;
    QWidget* frame() const { return frame_; }

private:
    void track(QWidget* window);
    void prune();

    OSPModule& module_;
    QPointer<QWidget> frame_;
    std::map<ScreenKind, QPointer<QWidget>> shared_;
    QList<QPointer<QWidget>> windows_;
    std::vector<std::unique_ptr<BusyCursor>> hourglass_;
};

// Makes a ScreenHost over the frame and installs it on the module (which keeps
// it); returns it for the host's own use. A module without one stays headless.
std::shared_ptr<ScreenHost> installScreens(OSPModule& module, QWidget* hostFrame);

} // namespace osp::ui
