#pragma once

namespace osp::ui {

class AbsenceEntryWindow;

// Puts the absence calendar and plan assignment tabs into the entry window and
// keeps them in step with it: each loads when it is shown, under the window's
// employee and type filter; the calendar follows the absence record set and
// leads back to an absence; the window's bar pages through the plans.
void attachAbsenceEntryTabs(AbsenceEntryWindow& window);

} // namespace osp::ui
