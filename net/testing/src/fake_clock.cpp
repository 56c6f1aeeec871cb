/*
 * Serves the platform clock from a FakeClock, which the captureless callbacks find again through
 * the source's context pointer.
 */
#include "net/testing/fake_clock.h"

namespace qx::net::testing {

FakeClock::FakeClock(uint32_t startTicks, int64_t nowSeconds, uint32_t step)
    : ticks(startTicks), now(nowSeconds), stepOnYield(step) {
    source_.context = this;
    source_.tickCount = [](void* c) { return static_cast<FakeClock*>(c)->ticks; };
    source_.now = [](void* c) { return static_cast<FakeClock*>(c)->now; };
    source_.yield = [](void* c) {
        auto* clock = static_cast<FakeClock*>(c);
        ++clock->yields;
        clock->ticks += clock->stepOnYield;
    };
    QxClock_Install(&source_);
}

// The installed source is a member of this object, so it must be replaced before the object goes.
FakeClock::~FakeClock() { QxClock_Install(nullptr); }

}  // namespace qx::net::testing
