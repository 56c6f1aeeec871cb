// One block of the log in a threaded scan (ParallelScan): its bytes, the chain of records its
// worker guessed, and the records the calling thread took from it.
//
// Where the records of a block begin depends on the record before it, so the worker guesses:
// it takes the first offset from which kResyncRecords well-formed records follow one another
// (FindGuess) and follows that chain of lengths to the end of the block (FollowChain). The
// calling thread later stitches the block to the one before it and takes its records.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "files/file_access.h"
#include "reports/log_reader.h"
#include "reports/log_scan.h"
#include "reports/usage_record.h"

namespace qx::reports {

// The bytes read beyond a block: the longest record, so a record starting in the block is
// whole in its buffer; the buffer has kReadAhead more (the fixed-size record copy).
inline constexpr size_t kScanOverlap = kMaxRecordLength;

namespace detail {

// Why a chain of records ends in a block.
enum class ChainEnd {
    BlockEnd,    // the next record starts in the next block
    Short,       // fewer than 2 bytes left: the end of the file
    Invalid,     // a length word out of range: damage (or a wrong guess)
    Incomplete,  // a valid length whose body is cut off: the end of the file
};

// (A cache line or more each: the worker of one slot and the calling thread at another do not
// share lines.)
struct alignas(64) ScanSlot {
    enum class State { Free, Reading, Read, Processing, Done };
    std::atomic<State> state{State::Free};
    const files::File* file = nullptr;  // the file read
    uint64_t offset = 0;                // file offset of bytes[0]
    long got = 0;                       // bytes read; -1 on a read error
    uint8_t* bytes = nullptr;           // in the scan's ScanMemory
    // The worker's chain: record offsets in bytes (ascending), how and where it ends.
    // (Room for a block of the shortest records, left uninitialised: only the pages the chain
    // reaches are ever touched.)
    uint32_t* chain = nullptr;  // in the scan's ScanMemory
    size_t chainSize = 0;
    // A speculative work's block is read and worked on through its worker's own buffer: the
    // slot then holds only the first kScanHead bytes (as a rule the stitch needs no more) until
    // CompleteBlock reads the rest.
    bool partial = false;
    ChainEnd chainEnd = ChainEnd::BlockEnd;
    uint32_t chainStop = 0;
    // The records taken: `prefix` (found by the calling thread), then chain[from, from + count).
    std::vector<uint32_t> prefix;
    size_t from = 0, count = 0;

    bool InChain(uint32_t at) const { return std::binary_search(chain, chain + chainSize, at); }
    size_t Taken() const { return prefix.size() + count; }
    uint32_t TakenAt(size_t i) const {
        return i < prefix.size() ? prefix[i] : chain[from + (i - prefix.size())];
    }
    // Whether the records taken are the worker's whole chain, from its first record.
    bool TakenIsChain() const { return prefix.empty() && from == 0 && count == chainSize; }
    // Keeps the first `n` records taken (n <= Taken()).
    void KeepTaken(size_t n) {
        if (n < prefix.size()) {
            prefix.resize(n);
            count = 0;
        } else {
            count = n - prefix.size();
        }
    }
    // No chain yet: as for an empty block.
    void ClearChain() {
        chainSize = 0;
        chainEnd = ChainEnd::Short;
        chainStop = 0;
    }
};

// Follows record lengths from `at` while records start before `end`; answers how the chain
// ends and where (the offset of the record that ends it, or the first offset at or beyond
// `end`). `visit(offset)` is called for each whole record; it answers false to stop there
// (that offset is then answered with ChainEnd::BlockEnd).
template <typename Visit>
[[gnu::always_inline]] inline ChainEnd FollowChain(const uint8_t* bytes, uint32_t at, uint32_t end,
                                                   uint32_t dataEnd, uint32_t* stop,
                                                   Visit&& visit) {
    while (at < end) {
        if (at + 2 > dataEnd) {
            *stop = at;
            return ChainEnd::Short;
        }
        const int length = LengthWord(bytes + at);
        if (!ValidLength(length)) {
            *stop = at;
            return ChainEnd::Invalid;
        }
        if (at + static_cast<uint32_t>(length) > dataEnd) {
            *stop = at;
            return ChainEnd::Incomplete;
        }
        if (!visit(at)) {
            *stop = at;
            return ChainEnd::BlockEnd;
        }
        at += static_cast<uint32_t>(length);
    }
    *stop = at;
    return ChainEnd::BlockEnd;
}

// The first of the first kMaxRecordLength offsets of `bytes` (`have` of them read; the
// block's first blockBytes are its own) from which kResyncRecords records follow one another
// (fewer when the data ends first); false when there is none.
bool FindGuess(const uint8_t* bytes, uint32_t have, uint32_t blockBytes, uint32_t* guess);

// Reads the whole block of the slot (`blockBytes` and kScanOverlap more; the bytes after the
// end of the file read as zero, as records copy a fixed size) and guesses its chain: from
// FindGuess's offset to the end of the block.
void ReadWholeBlock(ScanSlot& slot, uint32_t blockBytes);

// Reads the whole of a partial block into its slot (the bytes its worker read, no more), for
// a stitch the head was not enough for (a wrong guess, damage) or records to work on again (a
// cancelled scan). Rare. The chain stays the one the worker followed. False when the read
// failed: the slot's `got` is then -1.
bool CompleteBlock(ScanSlot& slot, uint32_t blockBytes);

}  // namespace detail
}  // namespace qx::reports
