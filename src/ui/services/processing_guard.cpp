#include "ui/services/processing_guard.h"

#include "facade/module_state.h"

#include <QEvent>

namespace osp::ui {

ProcessingGuard::ProcessingGuard(QWidget* window) : QObject(window), window_(window)
{
    if (window)
        window->installEventFilter(this);
}

ProcessingGuard::~ProcessingGuard() { end(); }

void ProcessingGuard::begin()
{
    if (holding_)
        return;
    acquireProcessingHold();
    holding_ = true;
}

void ProcessingGuard::end()
{
    if (!holding_)
        return;
    holding_ = false;
    releaseProcessingHold();
}

bool ProcessingGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A hide the program asked for (close() included) ends the window's work; a
    // spontaneous one (minimised by the window system) does not.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
        end();
    return QObject::eventFilter(watched, event);
}

} // namespace osp::ui
