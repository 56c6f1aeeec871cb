// The log scan on several threads, with the records handed on exactly as ScanLogFilesWith
// hands them.
//
// A file is read in blocks of `blockBytes` bytes (and the longest record beyond, so a record
// that starts in a block is whole in its buffer), each block by a worker thread, which guesses
// where the block's records begin and follows that chain to the end of the block (scan_slot.h).
// The calling thread then stitches the blocks in file order: from where the previous block's
// last record ends it follows the lengths itself until it lands on a record of the worker's
// chain (a few records as a rule; the whole block when the guess was wrong), so the records
// taken are exactly those the sequential loop reads. It ticks the progress window where that
// loop would, stops where Cancel would stop it, and meets damage as it does (RepairLog, then
// reading on from the resynchronisation point). The records of the block then go to a worker,
// which calls `work.Process(worker, record, output)` for each; the outputs come back in file
// order to `work.Merge(output)` on the calling thread. Whatever depends on the order of the
// records (lines, look-ups with side effects) belongs in Merge; totals a worker keeps per
// thread are merged by the caller afterwards. At most 2 × workers + 2 blocks are in memory; a
// speculative work (below) keeps only the head of a block and its chain (block_pieces.h), and
// up to 16 × workers + 2 blocks are in flight: a block that takes its worker longer than the
// others (a thread the system let wait) holds back the stitch behind it while the others read
// on.
//
// ParallelScan does the scan's steps (read, stitch, repair, hand over, merge) a block at a
// time; the work's types and its per-record work are the template ParallelScanLogFiles's
// (ScanWork), compiled into the loops over a block's records.
//
// A speculative work's workers take their requests from the calling thread through
// BlockRequests, the others' through the pool's queue; the memory is a ScanMemory, kept for the
// next scan.
//
// Host: a LogScanHost with `uint32_t RecordsUntilTick() const` (the record that ticks next,
// counting from 1) and `void SkipRecords(uint32_t n)` (n records that do not tick).
// With no pool the sequential loop of ScanLogFilesWith hands the records to the work.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "files/file_access.h"
#include "reports/block_pieces.h"
#include "reports/block_requests.h"
#include "reports/log_scan.h"
#include "reports/scan_memory.h"
#include "reports/scan_slot.h"
#include "reports/work_pool.h"

namespace qx::reports {

// The work's side of a threaded scan, a block at a time (ScanWork below).
class BlockWork {
public:
    virtual ~BlockWork() = default;
    // A worker (speculative works only): reads the block of slot `index` through `buffer`
    // (ReadPartialBlock), working on the records of its chain as they arrive.
    virtual void ReadAndProcess(int worker, size_t index, detail::ScanSlot& slot, uint8_t* buffer,
                                uint32_t blockBytes) = 0;
    // A worker: the records taken from the block of slot `index`, then the work's EndBlock.
    virtual void Process(int worker, size_t index, const detail::ScanSlot& slot) = 0;
    // The calling thread: the block's output thrown away (speculative works), or merged.
    virtual void Discard(size_t index) = 0;
    virtual void Merge(size_t index) = 0;
};

// What the scan needs of its host besides a LogScanHost (see Host above).
class TickCountdown {
public:
    virtual ~TickCountdown() = default;
    virtual uint32_t RecordsUntilTick() const = 0;
    virtual void SkipRecords(uint32_t n) = 0;
};

class ParallelScan {
public:
    ParallelScan(const std::vector<LogFile>& files, WorkPool& pool, size_t blockBytes,
                 bool speculative);
    ParallelScan(const ParallelScan&) = delete;
    ParallelScan& operator=(const ParallelScan&) = delete;

    // The blocks in flight: a work keeps an output for each.
    size_t Slots() const { return slots_.size(); }

    // Scans the files (once): 0, kScanStopped or kScanStoppedByDamage, as ScanLogFilesWith.
    // Every worker has left the work when it returns.
    int Run(BlockWork& work, LogScanHost& host, TickCountdown& ticks);

private:
    // Where the calling thread stands in the file being scanned.
    struct FilePositions {
        const LogFile* file = nullptr;
        const files::File* handle = nullptr;
        uint64_t size = 0;  // at the open
        // Blocks by sequence number: read up to readSeq, stitched up to scanSeq, merged up to
        // mergeSeq; block n lives in slot n % Slots().
        uint64_t readSeq = 0, scanSeq = 0, mergeSeq = 0;
        uint64_t segment = 0;     // file offset of the first block of the current run
        uint64_t segmentSeq = 0;  // its sequence number
        uint64_t cursor = 0;      // file offset of the next length word
        bool ended = false, damaged = false, justRepaired = false;
    };
    // How the stitch ended in a block: the records it took are in the slot.
    struct Stitched {
        uint32_t entry = 0;  // where the block's first record starts (the cursor)
        uint32_t stop = 0;   // where its records end
        detail::ChainEnd end = detail::ChainEnd::BlockEnd;
    };

    int ScanFile(const LogFile& file);
    // The scan's steps, a block at a time.
    void ReadAhead();
    void IssueRead();
    Stitched Stitch(detail::ScanSlot& slot);
    bool TickRecords(detail::ScanSlot& slot, const Stitched& stitched);
    void Repair(uint64_t badLength);
    void HandOver(size_t index);
    void MergeFinished();
    void MergeOldest();
    void MergeAll();
    void DropReadAhead();
    // The workers' side.
    void StartWorkers();
    void StopWorkers();
    void Publish(uint32_t request);
    void Perform(int worker, uint32_t request);
    void SetState(detail::ScanSlot& slot, detail::ScanSlot::State state);
    void WaitFor(const detail::ScanSlot& slot, detail::ScanSlot::State state);

    const std::vector<LogFile>& files_;
    WorkPool& pool_;
    const uint32_t block_;
    const bool speculative_;
    const size_t pieceBytes_;  // a worker's buffer (speculative works)
    std::vector<detail::ScanSlot> slots_;
    ScanMemory memory_;
    std::mutex mutex_;
    std::condition_variable changed_;
    BlockRequests requests_;
    BlockWork* work_ = nullptr;
    LogScanHost* host_ = nullptr;
    TickCountdown* ticks_ = nullptr;
    FilePositions at_;
    // A block whose records were to be worked on again could not be read again: the scan's
    // file cannot be read to its end.
    bool unreadable_ = false;
};

namespace detail {

template <typename Work>
constexpr bool IsSpeculative() {
    if constexpr (requires { Work::kSpeculative; })
        return Work::kSpeculative;
    else
        return false;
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

// A work's outputs, one a slot, and its per-record work in the loops over a block's records.
template <typename Work>
class ScanWork final : public BlockWork {
public:
    using Output = typename Work::Output;

    ScanWork(Work& work, size_t slots) : work_(work), outputs_(slots) {}

    void ReadAndProcess(int worker, size_t index, ScanSlot& slot, uint8_t* buffer,
                        uint32_t blockBytes) override {
        if constexpr (IsSpeculative<Work>()) {
            UsageRecord record;
            Output& output = outputs_[index].value;
            ReadPartialBlock(
                slot, blockBytes, buffer, [&](const uint8_t* at) __attribute__((always_inline)) {
                    ProcessAt(work_, worker, at, record, output);
                });
        }
    }
    void Process(int worker, size_t index, const ScanSlot& slot) override {
        UsageRecord record;
        Output& output = outputs_[index].value;
        const size_t taken = slot.Taken();
        for (size_t i = 0; i < taken; ++i)
            ProcessAt(work_, worker, slot.bytes + slot.TakenAt(i), record, output);
        work_.EndBlock(worker, output);
    }
    void Discard(size_t index) override {
        if constexpr (IsSpeculative<Work>()) work_.Discard(outputs_[index].value);
    }
    void Merge(size_t index) override { work_.Merge(outputs_[index].value); }

private:
    // (Each on cache lines of its own, as the slots.)
    struct alignas(64) PaddedOutput {
        Output value;
    };
    Work& work_;
    std::vector<PaddedOutput> outputs_;
};

template <typename Host>
class HostCountdown final : public TickCountdown {
public:
    explicit HostCountdown(Host& host) : host_(host) {}
    uint32_t RecordsUntilTick() const override { return host_.RecordsUntilTick(); }
    void SkipRecords(uint32_t n) override { host_.SkipRecords(n); }

private:
    Host& host_;
};

// One thread: the sequential loop (one pass, no blocks to stitch), the work's output ended
// and merged every kRecordsPerMerge records and at the end.
template <typename Work, typename Host>
int ScanOnOneThread(const std::vector<LogFile>& files, Work& work, Host& host) {
    constexpr size_t kRecordsPerMerge = 32 * 1024;
    typename Work::Output output;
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
    if (!pool) return detail::ScanOnOneThread(files, work, host);
    ParallelScan scan(files, *pool, blockBytes, detail::IsSpeculative<Work>());
    detail::ScanWork<Work> blocks(work, scan.Slots());
    detail::HostCountdown<Host> countdown(host);
    return scan.Run(blocks, host, countdown);
}

}  // namespace qx::reports
