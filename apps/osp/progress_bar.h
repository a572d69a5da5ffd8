#pragma once

#include <QString>

namespace osp::cli {

// A one-line progress bar on standard error, drawn only when standard error is
// a terminal; silent otherwise, so that pipes and logs get no control codes.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    // percent 0..100; -1 ends the bar.
    void show(int percent, const QString& caption);

private:
    bool enabled_;
    bool drawn_ = false;
};

} // namespace osp::cli
