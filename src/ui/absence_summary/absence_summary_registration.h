#pragma once

namespace osp::ui {

// Puts the absence summary into the screen table: one shared window; each
// ShowScreenAbsenceSummary forgets the remembered choices and dates first.
void registerAbsenceSummaryScreen();

} // namespace osp::ui
