// Time in the acceptance tests: nothing sleeps a fixed time. A test waits for what it expects —
// a window, a caption, a picture that changes, a file — by polling about every 20 ms until a
// deadline; the deadline only bounds how long a failing test takes, so it is generous.
#pragma once

#include <chrono>
#include <functional>

namespace qx::acceptance {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// How long the usual waits of the suite may take: a window to appear, a control to repaint.
inline constexpr std::chrono::milliseconds kWindowWait{20000};
inline constexpr std::chrono::milliseconds kReactionWait{5000};

inline Deadline After(std::chrono::milliseconds wait) { return Clock::now() + wait; }

// Polls `done` every 20 ms until it answers true (true) or the deadline passes (false); it is
// asked once more at the deadline.
bool WaitUntil(const std::function<bool()>& done, Deadline deadline);

}  // namespace qx::acceptance
