#pragma once

#include <QtGlobal>
#include <memory>

class QWidget;

namespace osp::desktop {

// The absence calendar and plan assignment tabs of the absence entry screen,
// each in a plain frame of its own, loaded for the employee as the screen
// would load them (the window that hosts them comes separately).
std::unique_ptr<QWidget> absenceCalendarFrame(qint32 masterId, QWidget* parent);
std::unique_ptr<QWidget> planAssignmentsFrame(qint32 masterId, QWidget* parent);

} // namespace osp::desktop
