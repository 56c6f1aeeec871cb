// The scans' reads of a METER.LOG file (ReadLogAt: the sequential loop's reader and the
// threaded scan's blocks), and, in the test build of the library only (QX_FAULT_INJECTION:
// qxreports_fault_injection, linked by the engine's tests), a read failure on purpose: once
// armed, every read that reaches a given offset fails, as a disk with a bad stretch there would.
// The product's libraries and programs carry none of it: there ReadLogAt is the file's own read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/file_access.h"

namespace qx::reports {

#ifdef QX_FAULT_INJECTION

// Reads of the log that reach `offset` (that would return a byte at or after it) fail.
void FailLogReadsFrom(uint64_t offset);
// Back to reads that never fail on purpose.
void ClearLogReadFault();

// files::File::ReadAt for the log: the bytes read, 0 at the end, -1 on an error (also one the
// fault above makes).
long ReadLogAt(const files::File& file, uint64_t offset, void* buffer, size_t size);

#else

// files::File::ReadAt for the log: the bytes read, 0 at the end, -1 on an error.
[[gnu::always_inline]] inline long ReadLogAt(const files::File& file, uint64_t offset, void* buffer,
                                             size_t size) {
    return file.ReadAt(offset, buffer, size);
}

#endif

}  // namespace qx::reports
