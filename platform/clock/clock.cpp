// The platform clock: the system's monotonic and calendar clocks unless a source is installed.
#include "qxclock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Null means the system clocks. Only the pointer is kept, never a copy of the source.
std::atomic<const QxClockSource*> g_source{nullptr};

}  // namespace

extern "C" uint32_t QxClock_TickCount(void) {
    // The pointer is loaded once, so the check and the call use the same source even if another is
    // installed in between.
    if (const QxClockSource* s = g_source.load()) return s->tickCount(s->context);
    using namespace std::chrono;
    // The cast keeps the low 32 bits: 4294967297 ms gives 1.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

extern "C" int64_t QxClock_Now(void) {
    if (const QxClockSource* s = g_source.load()) return s->now(s->context);
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

extern "C" void QxClock_Yield(void) {
    if (const QxClockSource* s = g_source.load()) {
        // A source without yield returns at once, with no sleep.
        if (s->yield) s->yield(s->context);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

extern "C" void QxClock_Install(const QxClockSource* source) { g_source.store(source); }
