// What the console's core needs from the window system besides message boxes: the hourglass
// cursor, one turn of the message queue (for waits under OS/2) and the beep. The window system's
// hosts implement it; tests record it (net/testing).
#pragma once

namespace qx::net {

class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    // Hourglass cursor on (true) or back to the arrow (false).
    virtual void SetHourglass(bool on) = 0;
    // Removes one pending message from the console's queue, if any, and dispatches it.
    virtual void PumpOneMessage() = 0;
    // Sounds the default beep.
    virtual void Beep() = 0;
};

// Shows the hourglass for the lifetime of the object.
class HourglassScope {
public:
    explicit HourglassScope(WindowHooks& hooks) : hooks_(hooks) { hooks_.SetHourglass(true); }
    ~HourglassScope() { hooks_.SetHourglass(false); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;

private:
    WindowHooks& hooks_;
};

}  // namespace qx::net
