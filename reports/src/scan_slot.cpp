/*
 * Fills a slot with one log block and, while the block's first record is not known, guesses a
 * start and chains the records from there. ReadWholeBlock reads the bytes, takes FindGuess's
 * offset and stores what FollowChain visits. CompleteBlock reads the same range again into the
 * buffer and leaves the chain as it is. Both zero the buffer behind the bytes read, read-ahead
 * included.
 */
#include "reports/scan_slot.h"

#include <cstring>

#include "reports/log_read_fault.h"

namespace qx::reports::detail {

bool FindGuess(const uint8_t* bytes, uint32_t have, uint32_t blockBytes, uint32_t* guess) {
    for (uint32_t at = 0; at < kMaxRecordLength && at < blockBytes; ++at) {
        int records = 0;
        uint32_t stop = 0;
        const ChainEnd end = FollowChain(bytes, at, have, have, &stop,
                                         [&](uint32_t) { return ++records < kResyncRecords; });
        // A chain that ends early for a reason other than Invalid also passes, so a block with
        // fewer than kResyncRecords records left can still be guessed.
        if (records >= kResyncRecords || end != ChainEnd::Invalid) {
            *guess = at;
            return true;
        }
    }
    return false;
}

void ReadWholeBlock(ScanSlot& slot, uint32_t blockBytes) {
    slot.partial = false;
    slot.got = ReadLogAt(*slot.file, slot.offset, slot.bytes, blockBytes + kScanOverlap);
    const size_t valid = slot.got > 0 ? static_cast<size_t>(slot.got) : 0;
    std::memset(slot.bytes + valid, 0, blockBytes + kScanOverlap + LogReader::kReadAhead - valid);

    slot.ClearChain();
    // An empty or failed read leaves the chain cleared.
    if (slot.got <= 0) return;
    const uint32_t dataEnd = static_cast<uint32_t>(slot.got);
    uint32_t guess = 0;
    if (!FindGuess(slot.bytes, dataEnd, blockBytes, &guess)) return;
    // (The count in a local: the slot's fields stay out of the record loop.)
    uint32_t* chain = slot.chain;
    size_t size = 0;
    slot.chainEnd =
        FollowChain(slot.bytes, guess, blockBytes, dataEnd, &slot.chainStop, [&](uint32_t at) {
            chain[size++] = at;
            return true;
        });
    slot.chainSize = size;
}

bool CompleteBlock(ScanSlot& slot, uint32_t blockBytes) {
    slot.partial = false;
    if (slot.got < 0) return false;
    const long got = ReadLogAt(*slot.file, slot.offset, slot.bytes, static_cast<size_t>(slot.got));
    // (Should the file have been cut short since, what is missing reads as zero.)
    const size_t valid = got > 0 ? static_cast<size_t>(got) : 0;
    std::memset(slot.bytes + valid, 0, blockBytes + kScanOverlap + LogReader::kReadAhead - valid);
    if (got < 0) slot.got = -1;
    return got >= 0;
}

}  // namespace qx::reports::detail
