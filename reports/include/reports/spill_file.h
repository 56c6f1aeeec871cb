// A temporary file that the engine's worker threads write and read back at offsets of their
// own: each write reserves its space at the end at once (no lock, no shared position), so a
// worker holds back what it found in a block without the calling thread copying it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qx::reports {

class SpillFile {
public:
    // `directory`: where the file goes ("" = $TMPDIR or /tmp); it is unlinked at once.
    explicit SpillFile(std::string directory = {});
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // False once the file could not be created, written or read.
    bool Ok() const { return ok_.load(std::memory_order_relaxed); }
    // Writes `size` bytes at the end; answers where they went. Any thread.
    uint64_t Write(const void* data, size_t size);
    // Reads back `size` bytes written at `offset`; false when they cannot be read. Any thread.
    bool Read(uint64_t offset, void* data, size_t size);

private:
    int fd_ = -1;
    std::atomic<uint64_t> end_{0};
    std::atomic<bool> ok_{true};
};

}  // namespace qx::reports
