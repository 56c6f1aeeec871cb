#include "ui/window_system.h"

#include "qxclock.h"

namespace qx::ui {

bool WindowSystem::SetTimer(WindowId owner, int timerId, unsigned milliseconds, std::function<void()> fire) {
    return timers_.Set(owner, timerId, milliseconds, TickCount(), std::move(fire));
}

void WindowSystem::KillTimer(WindowId owner, int timerId) { timers_.Kill(owner, timerId); }

std::uint32_t WindowSystem::TickCount() { return QxClock_TickCount(); }

std::int64_t WindowSystem::Now() { return QxClock_Now(); }

}  // namespace qx::ui
