// The log scan on several threads, with the records handed on exactly as ScanLogFilesWith
// hands them.
//
// A file is read in blocks of `blockBytes` bytes (and the longest record beyond, so a record
// that starts in a block is whole in its buffer), each block by a worker thread. Where the
// records of a block begin depends on the record before it, so the worker guesses: it takes
// the first offset from which kResyncRecords well-formed records follow one another and
// follows that chain of lengths to the end of the block. The calling thread then stitches the
// blocks in file order: from where the previous block's last record ends it follows the
// lengths itself until it lands on a record of the worker's chain (a few records as a rule;
// the whole block when the guess was wrong), so the records taken are exactly those the
// sequential loop reads. It ticks the progress window where that loop would, stops where
// Cancel would stop it, and meets damage as it does (RepairLog, then reading on from the
// resynchronisation point). The records of the block then go to a worker, which calls
// `work.Process(worker, record, output)` for each; the outputs come back in file order to
// `work.Merge(output)` on the calling thread. Whatever depends on the order of the records
// (lines, look-ups with side effects) belongs in Merge; totals a worker keeps per thread are
// merged by the caller afterwards. At most 2 × workers + 2 blocks are in memory; a speculative
// work (below) keeps only the head of a block and its chain, and up to 16 × workers + 2 blocks
// are in flight: a block that takes its worker longer than the others (a thread the system
// let wait) holds back the stitch behind it while the others read on.
//
// A speculative work's workers take their requests from the calling thread through
// BlockRequests, the others' through the pool's queue; the memory is a ScanMemory, kept for the
// next scan.
//
// Host: a LogScanHost with `uint32_t RecordsUntilTick() const` (the record that ticks next,
// counting from 1) and `void SkipRecords(uint32_t n)` (n records that do not tick).
// With no pool the sequential loop of ScanLogFilesWith hands the records to the work.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "files/file_access.h"
#include "reports/block_requests.h"
#include "reports/log_read_fault.h"
#include "reports/log_scan.h"
#include "reports/scan_memory.h"
#include "reports/work_pool.h"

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

// The bytes a speculative work's worker reads of its block at a time, into a buffer of its
// own that stays in the core's cache: each piece's records are worked on where they arrive,
// and the block's bytes are not written to memory and read back (a third of the memory
// traffic of a scan, and the traffic was what held the threads back).
inline constexpr uint32_t kScanPiece = 128 * 1024;
// The bytes of a block kept in its slot for the stitch while the rest is not read.
inline constexpr uint32_t kScanHead = 4096;
// A worker's buffer: a piece, the record carried over from the piece before, the read-ahead.
inline constexpr size_t kPieceBufferBytes = kScanPiece + kMaxRecordLength + LogReader::kReadAhead;

// The first of the first kMaxRecordLength offsets of `bytes` (`have` of them read; the
// block's first blockBytes are its own) from which kResyncRecords records follow one another
// (fewer when the data ends first); false when there is none.
inline bool FindGuess(const uint8_t* bytes, uint32_t have, uint32_t blockBytes, uint32_t* guess) {
    for (uint32_t at = 0; at < kMaxRecordLength && at < blockBytes; ++at) {
        int records = 0;
        uint32_t stop = 0;
        const ChainEnd end = FollowChain(bytes, at, have, have, &stop,
                                         [&](uint32_t) { return ++records < kResyncRecords; });
        if (records >= kResyncRecords || end != ChainEnd::Invalid) {
            *guess = at;
            return true;
        }
    }
    return false;
}

// The worker's guess for a block whose bytes are all in the slot (`slot.got` of them): the
// chain from FindGuess's offset to the end of the block.
inline void GuessChain(ScanSlot& slot, uint32_t blockBytes) {
    slot.chainSize = 0;
    slot.chainEnd = ChainEnd::Short;
    slot.chainStop = 0;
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

// The same guess for a speculative work, the block read piece by piece through `buffer`
// (kPieceBufferBytes): `visit(bytes)` is called for each record of the chain with its bytes
// in the buffer. The slot keeps the block's first kScanHead bytes (the bytes after
// them read as zero), `got` (the bytes of the block read, -1 when the first read failed) and
// the chain, and is marked partial.
template <typename Visit>
void ReadPartialBlock(ScanSlot& slot, uint32_t blockBytes, uint8_t* buffer, Visit&& visit) {
    slot.chainSize = 0;
    slot.chainEnd = ChainEnd::Short;
    slot.chainStop = 0;
    slot.partial = true;
    const uint32_t wanted = blockBytes + static_cast<uint32_t>(kScanOverlap);
    // The buffer holds the block's bytes [base, base + have); `whole` once the block is in or
    // the file (or a read) ended short of it, the bytes after the data then zero.
    uint32_t base = 0, have = 0;
    bool whole = false, failed = false;
    auto readPiece = [&] {
        const uint32_t asked = std::min(kScanPiece, wanted - (base + have));
        const long got = ReadLogAt(*slot.file, slot.offset + base + have, buffer + have, asked);
        if (got > 0) have += static_cast<uint32_t>(got);
        if (got < 0) failed = true;
        whole = got < static_cast<long>(asked) || base + have == wanted;
        if (whole) std::memset(buffer + have, 0, LogReader::kReadAhead);
        return got >= 0;
    };
    const bool readable = readPiece();
    // (A block smaller than the head is held whole.)
    const uint32_t headBytes = std::min(kScanHead, wanted);
    const uint32_t head = std::min(have, headBytes);
    std::memcpy(slot.bytes, buffer, head);
    std::memset(slot.bytes + head, 0, headBytes + LogReader::kReadAhead - head);
    // Reads the rest of the block (its length is what the stitch goes by). A read that failed
    // on the way makes the block unreadable, as a failed read of a whole block does: the rest
    // of the file is unknown.
    auto readRest = [&] {
        while (!whole) {
            base += have;
            have = 0;
            readPiece();
        }
        slot.got = failed ? -1 : static_cast<long>(base + have);
    };
    if (!readable) {
        slot.got = -1;
        return;
    }
    if (have == 0) {  // the end of the file
        slot.got = 0;
        return;
    }
    static_assert(kScanPiece > (kResyncRecords + 1) * kMaxRecordLength && kScanPiece > kScanHead);
    uint32_t guess = 0;
    if (!FindGuess(buffer, have, blockBytes, &guess)) {
        readRest();
        return;
    }
    uint32_t* chain = slot.chain;
    size_t size = 0;
    uint32_t at = guess;  // in the buffer
    for (;;) {
        // Records that start before `end` are whole in the buffer.
        const uint32_t blockEnd = blockBytes - base;
        const uint32_t end =
            whole ? blockEnd
                  : std::min(blockEnd, have > kMaxRecordLength ? have - kMaxRecordLength : 0);
        uint32_t stop = 0;
        const ChainEnd ended = FollowChain(
            buffer, at, end, have, &stop, [&](uint32_t record) __attribute__((always_inline)) {
                chain[size++] = base + record;
                visit(buffer + record);
                return true;
            });
        if (whole || ended != ChainEnd::BlockEnd || stop >= blockEnd) {
            slot.chainEnd = ended;
            slot.chainStop = base + stop;
            break;
        }
        // The record not yet whole moves to the front; the next piece follows it.
        std::memmove(buffer, buffer + stop, have - stop);
        base += stop;
        have -= stop;
        at = 0;
        readPiece();
    }
    slot.chainSize = size;
    readRest();
}

// Reads the whole of a partial block into its slot (the bytes its worker read, no more), for
// a stitch the head was not enough for (a wrong guess, damage) or records to work on again (a
// cancelled scan). Rare. The chain stays the one the worker followed. False when the read
// failed: the slot's `got` is then -1.
inline bool CompleteBlock(ScanSlot& slot, uint32_t blockBytes) {
    slot.partial = false;
    if (slot.got < 0) return false;
    const long got = ReadLogAt(*slot.file, slot.offset, slot.bytes, static_cast<size_t>(slot.got));
    // (Should the file have been cut short since, what is missing reads as zero.)
    const size_t valid = got > 0 ? static_cast<size_t>(got) : 0;
    std::memset(slot.bytes + valid, 0, blockBytes + kScanOverlap + LogReader::kReadAhead - valid);
    if (got < 0) slot.got = -1;
    return got >= 0;
}

template <typename Work>
constexpr bool ReadsInPlace() {
    if constexpr (requires { Work::kReadsInPlace; })
        return Work::kReadsInPlace;
    else
        return false;
}

// One record of a block's buffer to the work: where it lies when the work reads records in
// place and the record holds every interpreted field, else through a copy whose bytes beyond
// the record read as zero. Filler records go nowhere.
template <typename Work, typename Output>
[[gnu::always_inline]] inline void ProcessAt(Work& work, int worker, const uint8_t* at,
                                             UsageRecord& record, Output& output) {
    const int length = LengthWord(at);
    if constexpr (ReadsInPlace<Work>()) {
        if (length >= kInterpretedLength) {
            RecordInPlace inPlace;
            inPlace.bytes = at;
            inPlace.length = length;
            if (inPlace.Code() != kEventFiller) work.Process(worker, inPlace, output);
            return;
        }
    }
    record.length = length;
    std::memcpy(record.bytes, at, kMaxRecordLength);
    if (length < kInterpretedLength)
        std::memset(record.bytes + length, 0, static_cast<size_t>(kInterpretedLength - length));
    if (record.Code() == kEventFiller) return;
    work.Process(worker, record, output);
}

}  // namespace detail

// Work: `using Output`; `void Process(int worker, const UsageRecord&, Output&)` (any worker,
// concurrently for different blocks); `void EndBlock(int worker, Output&)` (the same worker,
// after the block's records); `void Merge(Output&)` (calling thread, file order; it also
// clears the output for its next use).
//
// A work whose Process changes nothing but the output, and whose EndBlock does nothing, may say
// so with `static constexpr bool kSpeculative = true` and `void Discard(Output&)`: its records
// are then worked on while the block's chain is guessed, in the same pass over the block, and
// the output is kept when the stitch confirms the guess from its first record (as a rule), or
// discarded and the records taken worked on again. A work whose Process also takes a
// RecordInPlace (the same fields, read where the record lies in the block) may say so with
// `static constexpr bool kReadsInPlace = true`: records of 33 bytes or more are then not copied.
template <typename Work, typename Host>
int ParallelScanLogFiles(const std::vector<LogFile>& files, Work& work, Host& host, WorkPool* pool,
                         size_t blockBytes) {
    using Output = typename Work::Output;
    using detail::ChainEnd;
    using detail::ScanSlot;
    constexpr bool speculative = [] {
        if constexpr (requires { Work::kSpeculative; })
            return Work::kSpeculative;
        else
            return false;
    }();
    if (!pool) {
        // One thread: the sequential loop (one pass, no blocks to stitch), the work's output
        // ended and merged every kRecordsPerMerge records and at the end.
        constexpr size_t kRecordsPerMerge = 32 * 1024;
        Output output;
        size_t records = 0;
        const int status = ScanLogFilesWith(
            files,
            [&](const UsageRecord& record) {
                work.Process(0, record, output);
                if (++records % kRecordsPerMerge == 0) {
                    work.EndBlock(0, output);
                    work.Merge(output);
                }
            },
            host);
        work.EndBlock(0, output);
        work.Merge(output);
        return status;
    }
    const uint32_t block = static_cast<uint32_t>(std::clamp<size_t>(blockBytes, 1, 1u << 30));
    // 16 × workers + 2 blocks in flight for a speculative work (2 × workers + 2 for the others,
    // whose slots hold whole blocks), or as many as the largest file has and two more (a small
    // log does not use the memory of a large one).
    uint64_t largest = 0;
    for (const LogFile& file : files) {
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(file.hostPath, error);
        largest = std::max<uint64_t>(largest, error ? UINT64_MAX / 2 : bytes);
    }
    const size_t slotCount = static_cast<size_t>(std::min<uint64_t>(
        static_cast<uint64_t>(pool->Workers()) * (speculative ? 16 : 2) + 2, largest / block + 3));
    std::vector<ScanSlot> slots(slotCount);
    // (Each on cache lines of its own, as the slots.)
    struct alignas(64) PaddedOutput {
        Output value;
    };
    std::vector<PaddedOutput> outputs(slotCount);
    const size_t slotBytes = (block + kScanOverlap + LogReader::kReadAhead + 63) & ~size_t{63};
    // (A speculative work's slots hold their blocks' heads only, as a rule; its workers read
    // through buffers of their own, ReadPartialBlock's.)
    const size_t pieceBytes = (detail::kPieceBufferBytes + 63) & ~size_t{63};
    const size_t workers = static_cast<size_t>(pool->Workers());
    ScanMemory memory(speculative ? ScanMemory::Kind::BlockHeads : ScanMemory::Kind::WholeBlocks,
                      slotCount, slotBytes, block / kMinRecordLength + 1,
                      speculative ? workers * pieceBytes : 0);
    for (size_t i = 0; i < slotCount; ++i) {
        slots[i].bytes = memory.Bytes(i);
        slots[i].chain = memory.Chain(i);
    }
    std::mutex mutex;
    std::condition_variable changed;

    auto setState = [&](ScanSlot& slot, ScanSlot::State state) {
        // Stored and notified under the lock: once the calling thread has taken the lock after
        // the last state change, no worker touches the condition variable again (it ends with
        // the scan; see `settled` below).
        std::lock_guard<std::mutex> lock(mutex);
        slot.state.store(state, std::memory_order_release);
        changed.notify_all();
    };
    auto waitFor = [&](const ScanSlot& slot, ScanSlot::State state) {
        // A speculative work's block is as a rule ready within microseconds of being asked
        // for: watched for a moment before sleeping, as a sleep and its wake-up cost more than
        // the wait. (The other works' blocks take longer; a core watched for them is a core
        // their workers lack.)
        if constexpr (speculative) {
            if (SpinUntil([&] { return slot.state.load(std::memory_order_acquire) == state; },
                          BlockRequests::kWatchMicros))
                return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return slot.state.load(std::memory_order_relaxed) == state; });
    };
    auto isDone = [&](const ScanSlot& slot) {
        return slot.state.load(std::memory_order_acquire) == ScanSlot::State::Done;
    };
    // Taken once when the scan ends, so that a worker still inside setState's lock after the
    // last change the calling thread watched has left it before the mutex goes.
    struct Settle {
        std::mutex& mutex;
        ~Settle() { std::lock_guard<std::mutex> lock(mutex); }
    } settled{mutex};

    // The workers' two kinds of request: read block `index` (and guess its chain, working on
    // its records as it goes for a speculative work), or work on the records taken from it.
    auto readBlock = [&](int worker, size_t index) {
        ScanSlot& s = slots[index];
        if constexpr (speculative) {
            UsageRecord record;
            Output& output = outputs[index].value;
            detail::ReadPartialBlock(
                s, block, memory.Scratch() + static_cast<size_t>(worker) * pieceBytes,
                [&](const uint8_t* at) __attribute__((always_inline)) {
                    detail::ProcessAt(work, worker, at, record, output);
                });
        } else {
            s.partial = false;
            s.got = ReadLogAt(*s.file, s.offset, s.bytes, block + kScanOverlap);
            // The bytes after the end of the file read as zero (records copy a fixed size).
            const size_t valid = s.got > 0 ? static_cast<size_t>(s.got) : 0;
            std::memset(s.bytes + valid, 0, block + kScanOverlap + LogReader::kReadAhead - valid);
            detail::GuessChain(s, block);
        }
        setState(s, ScanSlot::State::Read);
    };
    auto processBlock = [&](int worker, size_t index) {
        ScanSlot& s = slots[index];
        UsageRecord record;
        const size_t taken = s.Taken();
        for (size_t i = 0; i < taken; ++i)
            detail::ProcessAt(work, worker, s.bytes + s.TakenAt(i), record, outputs[index].value);
        work.EndBlock(worker, outputs[index].value);
        setState(s, ScanSlot::State::Done);
    };
    // A request: the slot index, and in the low bit which kind.
    constexpr uint32_t kProcessRequest = 1;
    auto perform = [&](int worker, uint32_t request) {
        const size_t index = request >> 1;
        if (request & kProcessRequest)
            processBlock(worker, index);
        else
            readBlock(worker, index);
    };
    // A speculative work's blocks go to the workers through a ring they watch, one task each
    // for the whole scan: its blocks take a worker so little time that handing each through
    // the pool's queue (a lock shared with every worker, a wake-up for a sleeping one) held the
    // scan back. The other works' blocks take their workers long, and the calling thread is
    // the busy one (it writes the report): watching workers only took cores from it.
    BlockRequests requests(2 * slotCount, speculative ? pool->Workers() : 0);
    if constexpr (speculative) {
        for (int i = 0; i < pool->Workers(); ++i) {
            pool->Submit([&](int worker) {
                uint32_t request;
                while (requests.Next(&request)) perform(worker, request);
                requests.Leave();
            });
        }
    }
    auto publish = [&](uint32_t request) {
        if constexpr (speculative)
            requests.Publish(request);
        else
            pool->Submit([&perform, request](int worker) { perform(worker, request); });
    };
    // (Declared after everything the workers use, so they have left before any of it goes;
    // the pool's tasks of the other works are all done before the scan ends.)
    struct Dismiss {
        BlockRequests& requests;
        ~Dismiss() { requests.FinishAndWait(); }
    } dismiss{requests};

    // A block whose records were to be worked on again could not be read again: the scan's
    // file cannot be read to its end.
    bool unreadable = false;
    // Hands the records taken from a block to a worker.
    auto process = [&](size_t index) {
        ScanSlot& slot = slots[index];
        if constexpr (speculative) {
            // Worked on with the guess: kept when the records taken are the chain from its
            // first record.
            if (slot.prefix.empty() && slot.from == 0 && slot.count == slot.chainSize &&
                slot.got >= 0) {
                slot.state.store(ScanSlot::State::Done, std::memory_order_relaxed);
                return;
            }
            work.Discard(outputs[index].value);
            if (slot.partial && !detail::CompleteBlock(slot, block)) {
                slot.prefix.clear();
                slot.count = 0;
                unreadable = true;
            }
        }
        setState(slot, ScanSlot::State::Processing);
        publish(static_cast<uint32_t>(index << 1) | kProcessRequest);
    };

    for (const LogFile& file : files) {
        files::File handle;
        std::string error;
        if (file.hostPath.empty() || !handle.Open(file.hostPath, files::File::Mode::Read, &error)) {
            detail::ReportOpenFailure(file, host);
            return kScanStopped;
        }
        handle.AdviseSequential();
        const int64_t sizeNow = handle.Size();
        const uint64_t size = sizeNow > 0 ? static_cast<uint64_t>(sizeNow) : 0;

        // Blocks by sequence number: read up to readSeq, stitched up to scanSeq, merged up to
        // mergeSeq; block n lives in slot n % slotCount.
        uint64_t readSeq = 0, scanSeq = 0, mergeSeq = 0;
        uint64_t segment = 0;     // file offset of the first block of the current run
        uint64_t segmentSeq = 0;  // its sequence number
        uint64_t cursor = 0;      // file offset of the next length word
        bool ended = false, damaged = false, justRepaired = false;

        auto issueRead = [&] {
            const size_t index = readSeq % slotCount;
            ScanSlot& slot = slots[index];
            slot.file = &handle;
            slot.offset = segment + (readSeq - segmentSeq) * block;
            setState(slot, ScanSlot::State::Reading);
            publish(static_cast<uint32_t>(index << 1));
            ++readSeq;
        };
        auto mergeOne = [&] {
            ScanSlot& slot = slots[mergeSeq % slotCount];
            waitFor(slot, ScanSlot::State::Done);
            work.Merge(outputs[mergeSeq % slotCount].value);
            slot.state.store(ScanSlot::State::Free, std::memory_order_relaxed);
            ++mergeSeq;
        };
        // Blocks read ahead of a stop are dropped once their reads are over.
        auto dropReadAhead = [&] {
            for (uint64_t n = scanSeq; n < readSeq; ++n) {
                waitFor(slots[n % slotCount], ScanSlot::State::Read);
                if constexpr (speculative) work.Discard(outputs[n % slotCount].value);
                slots[n % slotCount].state.store(ScanSlot::State::Free, std::memory_order_relaxed);
            }
            readSeq = scanSeq;
        };

        while (!ended) {
            // Free the slots whose blocks are done; wait for the oldest when all are taken.
            while (mergeSeq < scanSeq && isDone(slots[mergeSeq % slotCount])) mergeOne();
            if (scanSeq == mergeSeq + slotCount) mergeOne();
            // Read ahead up to the end of the file as it was at the open and one block beyond
            // (which shows what the server appended since); further on, block by block.
            while (readSeq < mergeSeq + slotCount &&
                   (readSeq == scanSeq || segment + (readSeq - segmentSeq) * block < size + block))
                issueRead();

            const size_t index = scanSeq % slotCount;
            ScanSlot& slot = slots[index];
            waitFor(slot, ScanSlot::State::Read);
            ++scanSeq;
            slot.prefix.clear();
            slot.from = slot.count = 0;

            // Stitch: follow the lengths from the cursor until a record of the worker's chain
            // (within the head of a partial block; where they do not meet there, the block is
            // read whole and followed again).
            const uint32_t entry = static_cast<uint32_t>(cursor - slot.offset);
            uint32_t stop = 0;
            bool joined = false;
            ChainEnd end = ChainEnd::BlockEnd;
            while (slot.got >= 0) {
                const uint32_t got = static_cast<uint32_t>(slot.got);
                const uint32_t dataEnd = slot.partial ? std::min(got, detail::kScanHead) : got;
                const uint32_t limit = slot.partial ? std::min(block, detail::kScanHead) : block;
                slot.prefix.clear();
                end =
                    detail::FollowChain(slot.bytes, entry, limit, dataEnd, &stop, [&](uint32_t at) {
                        if (slot.InChain(at)) {
                            joined = true;
                            return false;
                        }
                        slot.prefix.push_back(at);
                        return true;
                    });
                if (joined || !slot.partial) break;
                detail::CompleteBlock(slot, block);  // (`got` -1 when it cannot be read)
            }
            if (slot.got < 0) {  // a read error: the rest of the file is unknown
                slot.prefix.clear();
                damaged = true;
                ended = true;
                process(index);
                break;
            }
            if (joined) {
                slot.from = static_cast<size_t>(
                    std::lower_bound(slot.chain, slot.chain + slot.chainSize, stop) - slot.chain);
                slot.count = slot.chainSize - slot.from;
                end = slot.chainEnd;
                stop = slot.chainStop;
            }

            // Tick where the sequential loop ticks: once per length read, also for a last
            // record whose body is cut off; Cancel stops before the next record.
            const size_t taken = slot.Taken();
            const size_t ticked = taken + (end == ChainEnd::Incomplete ? 1 : 0);
            auto tickedAt = [&](size_t i) { return i < taken ? slot.TakenAt(i) : stop; };
            size_t i = 0;
            bool cancelled = false;
            while (i < ticked) {
                // (After a repair the record at the resynchronisation point is read first.)
                if (host.Cancelled() && !(justRepaired && i == 0)) {
                    cancelled = true;
                    break;
                }
                const uint32_t untilTick = host.RecordsUntilTick();
                if (i + untilTick > ticked) {
                    host.SkipRecords(static_cast<uint32_t>(ticked - i));
                    i = ticked;
                    break;
                }
                host.SkipRecords(untilTick - 1);
                i += untilTick - 1;
                host.Tick(slot.offset + tickedAt(i) + 2, size);
                ++i;
            }
            if (!cancelled && end != ChainEnd::BlockEnd && host.Cancelled()) cancelled = true;
            if (cancelled) {
                // The records up to the one that ticked are taken, as in the sequential loop.
                const size_t keep = std::min(i, taken);
                if (keep < slot.prefix.size()) {
                    slot.prefix.resize(keep);
                    slot.count = 0;
                } else {
                    slot.count = keep - slot.prefix.size();
                }
                process(index);
                ended = true;
                break;
            }
            if (end == ChainEnd::Invalid && !(justRepaired && stop == entry && taken == 0)) {
                // Damage: the records before it are handed on, then the repair runs as in the
                // sequential loop and reading goes on at the resynchronisation point.
                process(index);
                dropReadAhead();
                while (mergeSeq < scanSeq) mergeOne();
                LogReader reader;
                std::string openError;
                int repaired = kRepairUnreadable;
                if (reader.Open(file.hostPath, &openError)) {
                    reader.Seek(slot.offset + stop + 2);
                    repaired = RepairLog(reader, file.hostPath, host);
                }
                if (repaired == kRepairCancelled || repaired == kRepairEndsFile) {
                    ended = true;
                } else if (repaired != kRepairResumed) {
                    damaged = true;
                    ended = true;
                } else {
                    justRepaired = true;
                    cursor = reader.Position();
                    segment = cursor;
                    segmentSeq = readSeq;
                }
                continue;
            }
            process(index);
            if (taken > 0) justRepaired = false;
            if (end != ChainEnd::BlockEnd) {
                ended = true;  // the end of the file, or the file changed under the repair
            } else {
                cursor = slot.offset + stop;
            }
        }
        dropReadAhead();
        while (mergeSeq < scanSeq) mergeOne();
        if (damaged || unreadable) {
            detail::ReportRepairFailure(file, host);
            return kScanStoppedByDamage;
        }
    }
    return 0;
}

}  // namespace qx::reports
