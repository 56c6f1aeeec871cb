// The console's waits: the time is measured on the platform clock's tick count, and while it
// runs the console keeps other programs going — under OS/2 by dispatching one pending message
// of its own queue per turn, elsewhere by IPX_RelinquishControl. Each turn also yields on the
// platform clock, so a test clock advances and the wait never spins on a real processor.
#pragma once

#include <cstdint>

#include "net/service_entries.h"
#include "net/window_hooks.h"

namespace qx::net {

// Waits `milliseconds` of the platform clock (tick count; wrap-around safe).
void WaitTicks(uint32_t milliseconds, bool runningUnderOS2, const NetWareEntries& nw,
               WindowHooks& hooks);

}  // namespace qx::net
