#include "ui/kit/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace osp::ui {

BusyCursor::BusyCursor()
{
    // No application object (a headless host): nothing to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        shown_ = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
}

} // namespace osp::ui
