// The memory of a threaded log scan — the blocks' buffers and the chains of record offsets
// found in them — kept from one scan to the next.
//
// A scan of a large log on every core needs tens of megabytes of buffers. Mapped afresh for
// each report, the memory cost the kernel's zeroing of every page a block first touched, and
// unmapping it at the end stopped every core that had used it (a TLB shoot-down an unmap):
// measured, the first blocks of a run took several times as long as the others and a run ended
// milliseconds after its last block. The console runs report after report, so the memory of
// the last scan is kept for the next one of the same kind (at most one of each kind is kept:
// blocks read whole, in large pages; block heads only, in small pages). A scan that finds the
// kept memory in use (another scan runs at the same time) or too small maps its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::reports {

class ScanMemory {
public:
    enum class Kind {
        WholeBlocks,  // every slot's buffer is filled: large pages
        BlockHeads,   // only the first page or so of a slot's buffer as a rule: small pages
    };

    // `slots` buffers of `slotBytes` and chains of `chainEntries` offsets, and `scratchBytes`
    // more for the scan's workers.
    ScanMemory(Kind kind, size_t slots, size_t slotBytes, size_t chainEntries,
               size_t scratchBytes = 0);
    ~ScanMemory();  // keeps the memory for the next scan of its kind
    ScanMemory(const ScanMemory&) = delete;
    ScanMemory& operator=(const ScanMemory&) = delete;

    uint8_t* Bytes(size_t slot) const { return bytes_ + slot * slotBytes_; }
    uint32_t* Chain(size_t slot) const { return chains_ + slot * chainEntries_; }
    uint8_t* Scratch() const { return bytes_ + slots_ * slotBytes_; }

    // One mapping of anonymous memory (not made present).
    struct Mapping {
        void* at = nullptr;
        size_t size = 0;
    };

private:
    Kind kind_;
    Mapping bytesMapping_, chainsMapping_;
    uint8_t* bytes_ = nullptr;
    uint32_t* chains_ = nullptr;
    size_t slots_ = 0, slotBytes_ = 0, chainEntries_ = 0;
};

}  // namespace qx::reports
