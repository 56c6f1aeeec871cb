// Whether a read of the engine's temporary files (SpillFile, RecordSpill) may go ahead, and, in
// the test build of the library only (QX_FAULT_INJECTION: qxreports_fault_injection, linked by
// the engine's tests), a read failure on purpose: once armed, the reads fail as soon as more
// than a given number of bytes has been read back from them (counted over all threads), as a
// failing disk would. The engine then reads the rest of a license's records from the log. The
// product's libraries and programs carry none of it: there every read goes ahead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::reports {

#ifdef QX_FAULT_INJECTION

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

#else

namespace detail {
[[gnu::always_inline]] inline bool SpillReadAllowed(size_t) { return true; }
}  // namespace detail

#endif

}  // namespace qx::reports
