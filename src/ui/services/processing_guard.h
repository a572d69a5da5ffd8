#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace osp::ui {

// A window's share of the component's busy flag (ProcessingInProgress). The
// window holds the flag while its own work runs across events (the time line
// moving, a bulk run with a progress panel) and gives it back when the work
// ends — or when the window is closed, hidden or destroyed first, so that a
// window shut in the middle of its work never leaves the flag set for the
// screens that remain.
class ProcessingGuard : public QObject {
public:
    explicit ProcessingGuard(QWidget* window);
    ~ProcessingGuard() override;

    void begin();   // takes the window's hold (once; a second begin does nothing)
    void end();     // gives it back (nothing when not holding)
    bool isHolding() const { return holding_; }

    // begin() for a scope.
    class Scope {
    public:
        explicit Scope(ProcessingGuard& guard) : guard_(guard) { guard_.begin(); }
        ~Scope() { guard_.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ProcessingGuard& guard_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool holding_ = false;
};

} // namespace osp::ui
