/*
 * Waits for a span of milliseconds while letting the rest of the system run.
 */
#include "net/console_wait.h"

#include "qxclock.h"

namespace qx::net {

void WaitTicks(uint32_t milliseconds, bool runningUnderOS2, const NetWareEntries& nw,
               WindowHooks& hooks) {
    const uint32_t start = QxClock_TickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps past zero.
    while (static_cast<uint32_t>(QxClock_TickCount() - start) < milliseconds) {
        if (runningUnderOS2)
            hooks.PumpOneMessage();
        else
            nw.IPX_RelinquishControl();
        QxClock_Yield();
    }
}

}  // namespace qx::net
