#pragma once

#include <Qt>

namespace osp::ui {

// Whether losing the focus for this reason is the user leaving a box for another
// control of the same window, which reads what was typed. Opening a drop-down,
// another window coming to the front, or the window closing is not.
inline bool leavesTheBox(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace osp::ui
