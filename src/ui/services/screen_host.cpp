/*
 * Opens the component's screens inside a host frame and keeps track of them. open finds the
 * factory for a kind, reuses the stored window of a shared kind or creates one, parents it to the
 * frame as a top-level window, and tracks it so it deletes itself when closed. A per-call modal
 * screen is run and then deleted once hidden. The tracked windows are weak pointers, pruned on
 * each open. CloseAllForms, also run by the destructor, closes and disposes of every one left.
 */
#include "ui/services/screen_host.h"

#include "facade/osp_module.h"
#include "ui/kit/busy_cursor.h"

#include <QDialog>

namespace osp::ui {
namespace {

void showDefault(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ScreenHost::ScreenHost(OSPModule& module, QWidget* frame) : module_(module), frame_(frame) {}

ScreenHost::~ScreenHost() { CloseAllForms(); }

QWidget* ScreenHost::open(ScreenKind kind, qint32 masterId, std::shared_ptr<clsAbsenceEntryOptions> settings)
{
    const ScreenFactory* factory = screenFactory(kind);
    // Without a factory for the kind, nothing is opened and the result is null.
    if (!factory)
        return nullptr; // not built yet
    prune();
    const ScreenRequest request{&module_, frame_.data(), masterId, std::move(settings)};
    const ScreenSharing sharing = sharingOf(kind);

    QWidget* window = nullptr;
    if (sharing == ScreenSharing::Shared)
        window = shared_[kind].data();
    // A shared kind builds a new window only when its stored one is empty; every other kind builds
    // one on each call.
    if (!window) {
        window = factory->create(request);
        if (!window)
            return nullptr;
        if (window->parentWidget() != frame_.data())
            window->setParent(frame_.data(), window->windowFlags() | Qt::Window);
        track(window);
        if (sharing == ScreenSharing::Shared)
            shared_[kind] = window;
    }

    if (sharing == ScreenSharing::ModalPerCall) {
        // Running the screen may close it, and delete-on-close then destroys it. The QPointer
        // reads null in that case, so it is never touched after deletion.
        QPointer<QWidget> modal = window;
        window->setWindowModality(Qt::ApplicationModal);
        if (factory->show)
            factory->show(window, request);
        else if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->exec();
        else
            showDefault(window);
        // A dialog that has been answered is gone; a modeless stand-in stays tracked.
        if (modal && !modal->isVisible()) {
            // A modal window that is no longer visible is deleted here and null returned; one
            // still showing is returned to the caller.
            delete modal.data();
            return nullptr;
        }
        return modal.data();
    }
    if (factory->show)
        factory->show(window, request);
    else
        showDefault(window);
    return window;
}

void ScreenHost::track(QWidget* window)
{
    // A closed window deletes itself, its QPointer in windows_ turns null, and the next prune
    // drops it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.append(window);
}

void ScreenHost::prune()
{
    windows_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}

QList<QWidget*> ScreenHost::openWindows() const
{
    QList<QWidget*> open;
    for (const QPointer<QWidget>& w : windows_)
        if (w && w->isVisible())
            open.append(w.data());
    return open;
}

void ScreenHost::CloseAllForms()
{
    // Works on a copy, and clears both lists first, because closing a window can delete it while
    // the loop runs.
    const QList<QPointer<QWidget>> windows = windows_;
    windows_.clear();
    shared_.clear();
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        w->close();
        // Unloading is not a question: a window that refused to close goes all the same.
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
}

void ScreenHost::ShowHourglass(bool busy)
{
    // Each busy call pushes a cursor and each release pops one, so nested calls unwind in order;
    // an extra release does nothing.
    if (busy)
        hourglass_.push_back(std::make_unique<BusyCursor>());
    else if (!hourglass_.empty())
        hourglass_.pop_back();
}

std::shared_ptr<ScreenHost> installScreens(OSPModule& module, QWidget* hostFrame)
{
    // The built-in screen factories are registered before the host exists. The module gets the
    // host as its screen service, and the caller receives the same shared pointer.
    registerBuiltInScreens();
    auto host = std::make_shared<ScreenHost>(module, hostFrame);
    module.setScreenService(host);
    return host;
}

} // namespace osp::ui
