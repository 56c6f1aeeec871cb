/*
 * Keeps a small table of repeating timers, each known by its owner window and id. It has no clock:
 * the caller passes in the tick count, asks how long to wait, and calls FireDue to run the
 * handlers.
 */
#include "ui/timers.h"

#include <algorithm>

namespace qx::ui {

bool TimerTable::Set(WindowId owner, int timerId, unsigned milliseconds, std::uint32_t now,
                     std::function<void()> fire) {
    // Setting a known timer re-arms it in place, which works even when the table is full.
    for (auto& t : timers_)
        if (t.owner == owner && t.id == timerId) {
            t.interval = milliseconds;
            t.due = now + milliseconds;
            t.fire = std::move(fire);
            return true;
        }
    if (Count() >= kMaxTimers) return false;
    timers_.push_back(Timer{owner, timerId, milliseconds, now + milliseconds, std::move(fire)});
    return true;
}

void TimerTable::Kill(WindowId owner, int timerId) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner && t.id == timerId; });
}

void TimerTable::KillAll(WindowId owner) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner; });
}

namespace {
// Whether due has been reached at now, across the 2^32 wrap of the tick count.
bool Reached(std::uint32_t due, std::uint32_t now) {
    // With due 0xFFFFFFF0 and now 5 the difference is 21, so it is reached. This holds while the
    // two are less than 2^31 ticks apart.
    return static_cast<std::int32_t>(now - due) >= 0;
}
}  // namespace

int TimerTable::FireDue(std::uint32_t now) {
    // Collect first: a handler may set or kill timers.
    std::vector<std::pair<WindowId, int>> due;
    for (auto& t : timers_)
        if (Reached(t.due, now)) {
            due.emplace_back(t.owner, t.id);
            // Counts from now, so a late call fires once and does not catch up.
            t.due = now + t.interval;
        }
    int fired = 0;
    for (const auto& [owner, id] : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.owner == owner && t.id == id; });
        // An earlier handler in this round may have killed it.
        if (it == timers_.end()) continue;
        auto fire = it->fire;  // the handler may kill this very timer
        ++fired;
        if (fire) fire();
    }
    return fired;
}

// Returns 0 if a timer is already due and -1 if there are none.
long TimerTable::NextDue(std::uint32_t now) const {
    long best = -1;
    for (const auto& t : timers_) {
        const long left = Reached(t.due, now) ? 0 : static_cast<long>(t.due - now);
        if (best < 0 || left < best) best = left;
    }
    return best;
}

}  // namespace qx::ui
