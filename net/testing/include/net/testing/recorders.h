// Recording stand-ins for the window system: message boxes that remember what they showed and
// answer as told, and window hooks that count hourglass switches, message pumps and beeps.
#pragma once

#include <functional>
#include <vector>

#include "net/window_hooks.h"
#include "ui/message_box.h"

namespace qx::net::testing {

class RecordingMessageBoxes : public ui::MessageBoxes {
public:
    ui::MessageAnswer Show(const ui::MessageBoxRequest& request) override;

    std::vector<ui::MessageBoxRequest> shown;
    ui::MessageAnswer answer = ui::MessageAnswer::Ok;
};

class RecordingWindowHooks : public WindowHooks {
public:
    void SetHourglass(bool on) override;
    void PumpOneMessage() override;
    void Beep() override { ++beeps; }

    int hourglassOn = 0;
    int hourglassOff = 0;
    bool hourglassShown = false;
    int pumps = 0;
    int beeps = 0;
    std::function<void()> onPump;  // runs on every pump (a test may advance its clock here)
};

}  // namespace qx::net::testing
