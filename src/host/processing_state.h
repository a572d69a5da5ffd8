#pragma once

#include <QtGlobal>

namespace osp {

// Whether a session is busy. Busy is the sum of holds: each worker takes one
// and gives it back, so a worker that ends out of order (a window closed in the
// middle of its work) can neither leave the flag set for the others nor clear
// it under them. Everything runs on the host's user-interface thread, so none
// of it is locked.
class ProcessingState {
public:
    bool inProgress() const { return manual_ || holds_ > 0; }
    // A plain switch beside the holds, for code that marks the session busy or
    // idle by hand (tests, a host resetting after a failure).
    void setInProgress(bool busy)
    {
        const bool wasBusy = inProgress();
        manual_ = busy;
        noteBusy(wasBusy);
    }
    void acquire()
    {
        const bool wasBusy = inProgress();
        ++holds_;
        noteBusy(wasBusy);
    }
    // Gives back one hold; more releases than holds are ignored.
    void release()
    {
        if (holds_ > 0)
            --holds_;
    }
    // Counts the times processing began. The host's data cannot change while
    // the component works on the host's thread, so a host may keep its answers
    // for as long as this stays the same and the session is busy.
    quint64 generation() const { return generation_; }

private:
    void noteBusy(bool wasBusy)
    {
        if (!wasBusy && inProgress())
            ++generation_;
    }

    bool manual_ = false;
    int holds_ = 0;
    quint64 generation_ = 0;
};

// Holds a processing state busy for a scope.
class ProcessingHold {
public:
    explicit ProcessingHold(ProcessingState& state) : state_(state) { state_.acquire(); }
    ~ProcessingHold() { state_.release(); }
    ProcessingHold(const ProcessingHold&) = delete;
    ProcessingHold& operator=(const ProcessingHold&) = delete;

private:
    ProcessingState& state_;
};

} // namespace osp
