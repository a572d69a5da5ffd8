#pragma once

#include "facade/absence_entry_options.h"

#include <QtGlobal>
#include <memory>

namespace osp {

// The screens live in the widget library, which the core does not link; it
// installs this service so that OSPModule can open and close them. Without one
// the screen methods do nothing.
class ScreenService {
public:
    virtual ~ScreenService() = default;
    virtual void ShowScreenPlanSetup() = 0;
    virtual void ShowScreenPublicHolidaySetup() = 0;
    virtual void ShowScreenWorkingPatternSetup() = 0;
    virtual void ShowScreenPersonWorkingPattern() = 0;
    virtual void ShowScreenAbsenceSummary() = 0;
    virtual void ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions> Settings) = 0;
    virtual void ShowScreenYearEnd() = 0;
    // Unloads every open screen.
    virtual void CloseAllForms() = 0;
};

void setScreenService(std::shared_ptr<ScreenService> service);
// None while no widget library has installed one.
ScreenService* screenService();

} // namespace osp
