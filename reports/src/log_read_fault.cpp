#include "reports/log_read_fault.h"

#ifndef QX_FAULT_INJECTION
#error \
    "the read faults are built into the test build of the library only (qxreports_fault_injection)"
#endif

#include <atomic>

namespace qx::reports {
namespace {

std::atomic<bool> armed{false};
std::atomic<uint64_t> failFrom{0};

}  // namespace

void FailLogReadsFrom(uint64_t offset) {
    failFrom = offset;
    armed = true;
}

void ClearLogReadFault() { armed = false; }

long ReadLogAt(const files::File& file, uint64_t offset, void* buffer, size_t size) {
    // With failFrom at 100, 50 bytes at offset 50 still pass; 51 fail.
    if (armed.load(std::memory_order_relaxed) && size > 0 && offset + size > failFrom.load())
        return -1;
    return file.ReadAt(offset, buffer, size);
}

}  // namespace qx::reports
