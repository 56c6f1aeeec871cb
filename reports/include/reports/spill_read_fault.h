// A read failure of the engine's temporary files on purpose, for tests: once armed, the reads
// of every SpillFile and RecordSpill fail as soon as more than a given number of bytes has been
// read back from them (counted over all threads), as a failing disk would. The engine then
// reads the rest of a license's records from the log. Unarmed (the default) it costs one
// relaxed load per read and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::reports {

// Reads of the temporary files fail once more than `bytes` bytes have been read back.
void FailSpillReadsAfter(uint64_t bytes);
// Back to reads that never fail on purpose.
void ClearSpillReadFault();
// Whether a read has failed on purpose since the fault was armed.
bool SpillReadFaultMet();

namespace detail {
// A read of `size` bytes of a temporary file may go ahead (false: it fails).
bool SpillReadAllowed(size_t size);
}  // namespace detail

}  // namespace qx::reports
