#pragma once

#include "facade/absence_entry_options.h"

#include <QtGlobal>
#include <memory>

namespace osp {

// The screens live in the widget library, which the core does not link; a host
// that shows them installs this service on its OSPModule so that the module can
// open and close them. Without one the screen methods do nothing and the module
// runs headless.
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
    // The mouse pointer as the hourglass (true) or back to normal (false), as
    // Initialise asks while it logs on. Calls nest.
    virtual void ShowHourglass(bool /*busy*/) {}
};

} // namespace osp
