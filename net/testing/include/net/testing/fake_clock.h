// A platform clock for tests: installed for the lifetime of the object; its tick count moves
// only when the test advances it or when a wait yields (by `stepOnYield` milliseconds).
#pragma once

#include <cstdint>

#include "qxclock.h"

namespace qx::net::testing {

class FakeClock {
public:
    explicit FakeClock(uint32_t startTicks = 5000, int64_t now = 852076800 /* 1 Jan 1997 */,
                       uint32_t stepOnYield = 1);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint32_t milliseconds) { ticks += milliseconds; }

    uint32_t ticks;
    int64_t now;
    uint32_t stepOnYield;
    unsigned yields = 0;

private:
    QxClockSource source_;
};

}  // namespace qx::net::testing
