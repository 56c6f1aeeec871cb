// The timers of the window system: at most 32 at a time, as on Windows 3.x, measured on the
// platform clock so that tests move them by moving the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/message_box.h"

namespace qx::ui {

class TimerTable {
public:
    static constexpr int kMaxTimers = 32;

    // Starts (or restarts) the timer (owner, id); false when all 32 are in use.
    bool Set(WindowId owner, int timerId, unsigned milliseconds, std::uint32_t now,
             std::function<void()> fire);
    void Kill(WindowId owner, int timerId);
    void KillAll(WindowId owner);
    int Count() const { return static_cast<int>(timers_.size()); }
    // Fires every timer that is due at now (each at most once per call); answers how many fired.
    int FireDue(std::uint32_t now);
    // Milliseconds until the next timer is due (0 when one is due; −1 when there is none).
    long NextDue(std::uint32_t now) const;

private:
    struct Timer {
        WindowId owner;
        int id;
        unsigned interval;
        std::uint32_t due;
        std::function<void()> fire;
    };
    std::vector<Timer> timers_;
};

}  // namespace qx::ui
