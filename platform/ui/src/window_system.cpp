/*
 * Supplies the parts of the window system that need no display: timers, window construction,
 * lookup by class, fixed system colours and the clock. Windows register timers here under their
 * own id, which lets one owner's timers be killed together. Both time functions read the QxClock
 * layer, so a clock installed there also drives the timers.
 */
#include "ui/window_system.h"

#include "qxclock.h"

namespace qx::ui {

bool WindowSystem::SetTimer(WindowId owner, int timerId, unsigned milliseconds,
                            std::function<void()> fire) {
    return timers_.Set(owner, timerId, milliseconds, TickCount(), std::move(fire));
}

void WindowSystem::KillTimer(WindowId owner, int timerId) { timers_.Kill(owner, timerId); }

std::unique_ptr<Window> WindowSystem::MakeWindow(const WindowSpec& spec,
                                                 WindowProcedure& procedure) {
    // Stays empty when the spec names no menu or the resources don't have it; the window is made
    // either way.
    Menu menu;
    if (!spec.menuName.empty())
        if (const MenuTemplate* m = Resources().FindMenu(spec.menuName)) menu = Menu(*m);
    return std::make_unique<Window>(spec, procedure, *this, NewWindowId(), std::move(menu));
}

Window* WindowSystem::OpenWindowOfClass(const std::vector<std::unique_ptr<Window>>& windows,
                                        const std::string& className) {
    for (const auto& w : windows)
        if (!w->Closed() && w->ClassName() == className) return w.get();
    return nullptr;
}

Color WindowSystem::SysColor(SystemColor which) const {
    switch (which) {
        case SystemColor::Window: return Rgb(255, 255, 255);
        case SystemColor::WindowText: return Rgb(0, 0, 0);
        case SystemColor::Highlight: return Rgb(0, 0, 128);
        case SystemColor::HighlightText: return Rgb(255, 255, 255);
    }
    // Reached only by a value outside the four cases above.
    return Rgb(0, 0, 0);
}

std::string WindowSystem::AskSaveFileName(WindowId, const std::string&, const std::string&,
                                          const std::vector<std::string>&) {
    return {};
}

std::uint32_t WindowSystem::TickCount() { return QxClock_TickCount(); }

std::int64_t WindowSystem::Now() { return QxClock_Now(); }

}  // namespace qx::ui
