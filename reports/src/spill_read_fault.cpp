/*
 * Makes spill reads fail on demand: FailSpillReadsAfter sets a byte limit, SpillReadAllowed counts
 * reads against it, and SpillReadFaultMet tells whether one was refused.
 */
#include "reports/spill_read_fault.h"

#ifndef QX_FAULT_INJECTION
#error \
    "the read faults are built into the test build of the library only (qxreports_fault_injection)"
#endif

#include <atomic>

namespace qx::reports {
namespace {

std::atomic<bool> armed{false};
std::atomic<bool> met{false};
std::atomic<uint64_t> limit{0};
std::atomic<uint64_t> readBack{0};

}  // namespace

void FailSpillReadsAfter(uint64_t bytes) {
    limit = bytes;
    readBack = 0;
    met = false;
    armed = true;
}

void ClearSpillReadFault() {
    armed = false;
    met = false;
}

bool SpillReadFaultMet() { return met; }

namespace detail {

bool SpillReadAllowed(size_t size) {
    if (!armed.load(std::memory_order_relaxed)) return true;
    // A refused read is counted too: with limit 100, sizes 60, 60, 10 give true, false, false.
    const uint64_t before = readBack.fetch_add(size);
    if (before + size <= limit.load()) return true;
    met = true;
    return false;
}

}  // namespace detail
}  // namespace qx::reports
