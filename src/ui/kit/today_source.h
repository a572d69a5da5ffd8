#pragma once

#include "util/oadate.h"

#include <functional>

namespace osp::ui {

// Where the widgets read "today" (the "t" key of a date box, the date picker's
// default). Screens point it at the host's point in time; until then it is the
// machine's date.
using TodaySource = std::function<OADate()>;
void setTodaySource(TodaySource source);
OADate kitToday();

// Installs a source for one scope and puts the previous one back.
class ScopedTodaySource {
public:
    explicit ScopedTodaySource(TodaySource source);
    ~ScopedTodaySource();
    ScopedTodaySource(const ScopedTodaySource&) = delete;
    ScopedTodaySource& operator=(const ScopedTodaySource&) = delete;

private:
    TodaySource previous_;
};

} // namespace osp::ui
