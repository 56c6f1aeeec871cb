// The window hooks of the console core, served by the window system.
#pragma once

#include "net/window_hooks.h"
#include "ui/window_system.h"

namespace qx::console::startup {

class WindowSystemHooks final : public net::WindowHooks {
public:
    explicit WindowSystemHooks(ui::WindowSystem& system) : system_(system) {}
    void SetHourglass(bool on) override { system_.SetHourglass(on); }
    void PumpOneMessage() override { system_.DispatchOnePending(); }
    void Beep() override { system_.Beep(); }

private:
    ui::WindowSystem& system_;
};

}  // namespace qx::console::startup
