#pragma once

namespace osp::ui {

// Shows the hourglass while it lives; nesting is safe (Qt keeps a stack).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_ = false;
};

} // namespace osp::ui
