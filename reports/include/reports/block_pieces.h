// A speculative work's block read piece by piece (ReadPartialBlock): the worker reads its block
// a piece at a time into a buffer of its own that stays in the core's cache, guesses the chain
// in the first piece and works on each piece's records where they arrive, so the block's bytes
// are not written to memory and read back (a third of the memory traffic of a scan, and the
// traffic was what held the threads back). The slot keeps only the block's head, which is as a
// rule all the stitch needs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "reports/log_reader.h"
#include "reports/scan_slot.h"

namespace qx::reports::detail {

// The bytes a worker reads of its block at a time.
inline constexpr uint32_t kScanPiece = 128 * 1024;
// The bytes of a block kept in its slot for the stitch while the rest is not read.
inline constexpr uint32_t kScanHead = 4096;
// A worker's buffer: a piece, the record carried over from the piece before, the read-ahead.
inline constexpr size_t kPieceBufferBytes = kScanPiece + kMaxRecordLength + LogReader::kReadAhead;
static_assert(kScanPiece > (kResyncRecords + 1) * kMaxRecordLength && kScanPiece > kScanHead);

// A block of a slot read through a worker's buffer (kPieceBufferBytes). The buffer holds the
// block's bytes [Base(), Base() + Have()); Whole() once the block is in or the file (or a read)
// ended short of it, the bytes after the data then zero.
class BlockPieces {
public:
    BlockPieces(ScanSlot& slot, uint32_t blockBytes, uint8_t* buffer)
        : slot_(slot),
          blockBytes_(blockBytes),
          wanted_(blockBytes + static_cast<uint32_t>(kScanOverlap)),
          buffer_(buffer) {}

    // Reads the first piece and keeps the block's head in the slot (the bytes after it read
    // as zero). False when there are no records to follow: a read error (the slot's `got` is
    // then -1) or the end of the file (`got` 0).
    bool Start();
    // Moves the bytes from `stop` (a record not yet whole) to the front of the buffer and
    // reads the next piece after them.
    void Advance(uint32_t stop);
    // Reads the rest of the block (its length is what the stitch goes by) and sets the slot's
    // `got`. A read that failed on the way makes the block unreadable, as a failed read of a
    // whole block does: the rest of the file is unknown.
    void Finish();

    uint32_t Base() const { return base_; }
    uint32_t Have() const { return have_; }
    bool Whole() const { return whole_; }
    // The end of the block in the buffer's offsets.
    uint32_t BlockEnd() const { return blockBytes_ - base_; }
    // Records that start before this offset of the buffer are whole in it.
    uint32_t WholeRecordsEnd() const {
        return whole_
                   ? BlockEnd()
                   : std::min(BlockEnd(), have_ > kMaxRecordLength ? have_ - kMaxRecordLength : 0);
    }

private:
    // Reads a piece after the bytes the buffer holds; false on a read error.
    bool ReadPiece();

    ScanSlot& slot_;
    const uint32_t blockBytes_;
    const uint32_t wanted_;  // the block's bytes and the overlap
    uint8_t* const buffer_;
    uint32_t base_ = 0, have_ = 0;
    bool whole_ = false, failed_ = false;
};

// Reads the block of `slot` through `buffer` and guesses its chain as ReadWholeBlock does;
// `visit(bytes)` is called for each record of the chain with its bytes in the buffer. The slot
// keeps the block's first kScanHead bytes, `got` (the bytes of the block read, -1 when a read
// failed) and the chain, and is marked partial.
template <typename Visit>
void ReadPartialBlock(ScanSlot& slot, uint32_t blockBytes, uint8_t* buffer, Visit&& visit) {
    slot.ClearChain();
    slot.partial = true;
    BlockPieces pieces(slot, blockBytes, buffer);
    if (!pieces.Start()) return;
    uint32_t at = 0;  // in the buffer
    if (!FindGuess(buffer, pieces.Have(), blockBytes, &at)) {
        pieces.Finish();
        return;
    }
    // (The chain's count and the piece's base in locals: they stay in registers through the
    // record loop.)
    uint32_t* chain = slot.chain;
    size_t size = 0;
    for (;;) {
        const uint32_t base = pieces.Base();
        uint32_t stop = 0;
        const ChainEnd ended = FollowChain(
            buffer, at, pieces.WholeRecordsEnd(), pieces.Have(),
            &stop, [&](uint32_t record) __attribute__((always_inline)) {
                chain[size++] = base + record;
                visit(buffer + record);
                return true;
            });
        if (pieces.Whole() || ended != ChainEnd::BlockEnd || stop >= pieces.BlockEnd()) {
            slot.chainEnd = ended;
            slot.chainStop = base + stop;
            break;
        }
        pieces.Advance(stop);
        at = 0;
    }
    slot.chainSize = size;
    pieces.Finish();
}

}  // namespace qx::reports::detail
