// A read failure of the log on purpose, for tests: once armed, every read of a METER.LOG file by
// the scans (the sequential loop's reader and the threaded scan's blocks) that reaches a given
// offset fails, as a disk with a bad stretch there would. Unarmed (the default) it costs one
// relaxed load per read and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/file_access.h"

namespace qx::reports {

// Reads of the log that reach `offset` (that would return a byte at or after it) fail.
void FailLogReadsFrom(uint64_t offset);
// Back to reads that never fail on purpose.
void ClearLogReadFault();

// files::File::ReadAt for the log: the bytes read, 0 at the end, -1 on an error (also one the
// fault above makes).
long ReadLogAt(const files::File& file, uint64_t offset, void* buffer, size_t size);

}  // namespace qx::reports
