#pragma once

#include <QString>

// Brackets the timed part of a run for a profiler started disabled, as with
// `perf record -D -1 --control fifo:CTL,ACK`: OSP_BENCH_PERF_CTL names the
// control fifo and OSP_BENCH_PERF_ACK the acknowledgement fifo. Without them
// it does nothing, so the figures are the same with or without a profiler.
class ProfileWindow {
public:
    ProfileWindow();
    ~ProfileWindow();
    ProfileWindow(const ProfileWindow&) = delete;
    ProfileWindow& operator=(const ProfileWindow&) = delete;

private:
    static void send(const char* command);
    bool active_ = false;
};
