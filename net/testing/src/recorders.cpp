/*
 * Notes what the window system was asked to do and returns at once.
 */
#include "net/testing/recorders.h"

namespace qx::net::testing {

ui::MessageAnswer RecordingMessageBoxes::Show(const ui::MessageBoxRequest& request) {
    shown.push_back(request);
    return answer;
}

void RecordingWindowHooks::SetHourglass(bool on) {
    (on ? hourglassOn : hourglassOff)++;
    // The counters count calls, while this keeps the latest state.
    hourglassShown = on;
}

void RecordingWindowHooks::PumpOneMessage() {
    ++pumps;
    if (onPump) onPump();
}

}  // namespace qx::net::testing
