// The log scan on several threads, with the records handed on exactly as ScanLogFilesWith
// hands them.
//
// A file is read in blocks of `blockBytes` bytes (and the longest record beyond, so a record
// that starts in a block is whole in it), each block by a worker thread. The calling thread
// walks the blocks in file order, finds the record boundaries (each record's position depends
// on the previous length, so this walk is sequential; it costs a length test a record), ticks
// the progress window and meets damage as the sequential loop does (RepairLog, then reading on
// from the resynchronisation point). The records of a block then go to a worker, which calls
// `work.Process(worker, record, output)` for each one; the outputs are given back, in file
// order, to `work.Merge(output)` on the calling thread. Whatever depends on the order of the
// records (lines, look-ups with side effects) is done in Merge; totals a worker keeps per
// thread are merged by the caller afterwards. At most 2 × workers + 2 blocks are in memory.
//
// With one thread every step runs on the calling thread, in the same order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "files/file_access.h"
#include "reports/log_scan.h"
#include "reports/work_pool.h"

namespace qx::reports {

// The bytes read beyond a block: the longest record, so a record starting in the block is
// whole in its buffer; the buffer has kReadAhead more (the fixed-size record copy).
inline constexpr size_t kScanOverlap = kMaxRecordLength;

namespace detail {

struct ScanSlot {
    enum class State { Free, Reading, Read, Processing, Done };
    State state = State::Free;
    uint64_t offset = 0;  // file offset of bytes[0]
    long got = 0;         // bytes read; -1 on a read error
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> starts;  // offsets of the records in bytes
};

}  // namespace detail

// Work: `using Output`; `void Process(int worker, const UsageRecord&, Output&)` (any worker,
// concurrently for different blocks); `void Merge(Output&)` (calling thread, file order; it
// also clears the output for its next use).
template <typename Work, typename Host>
int ParallelScanLogFiles(const std::vector<LogFile>& files, Work& work, Host& host,
                         WorkPool* pool, size_t blockBytes) {
    const size_t kScanBlock = blockBytes > 0 ? blockBytes : 1;
    using Output = typename Work::Output;
    using detail::ScanSlot;
    const size_t slotCount = pool ? static_cast<size_t>(pool->Workers()) * 2 + 2 : 1;
    std::vector<ScanSlot> slots(slotCount);
    std::vector<Output> outputs(slotCount);
    for (ScanSlot& slot : slots) slot.bytes.assign(kScanBlock + kScanOverlap + LogReader::kReadAhead, 0);
    std::mutex mutex;
    std::condition_variable changed;

    auto setState = [&](ScanSlot& slot, ScanSlot::State state) {
        if (!pool) {
            slot.state = state;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            slot.state = state;
        }
        changed.notify_all();
    };
    auto waitFor = [&](ScanSlot& slot, ScanSlot::State state) {
        if (!pool) return;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return slot.state == state; });
    };
    auto run = [&](auto task) {
        if (pool) pool->Submit([task](int worker) { task(worker); });
        else task(0);
    };
    auto process = [&](size_t index) {
        ScanSlot& slot = slots[index];
        setState(slot, ScanSlot::State::Processing);
        run([&, index](int worker) {
            ScanSlot& s = slots[index];
            UsageRecord record;
            for (uint32_t start : s.starts) {
                const uint8_t* at = s.bytes.data() + start;
                const int length = detail::LengthWord(at);
                record.length = length;
                std::memcpy(record.bytes, at, kMaxRecordLength);
                if (length < detail::kInterpretedLength)
                    std::memset(record.bytes + length, 0,
                                static_cast<size_t>(detail::kInterpretedLength - length));
                if (record.Code() == kEventFiller) continue;
                work.Process(worker, record, outputs[index]);
            }
            setState(s, ScanSlot::State::Done);
        });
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

        // Sequence numbers of blocks: read up to readSeq, walked up to scanSeq, merged up to
        // mergeSeq; block n lives in slot n % slotCount.
        uint64_t readSeq = 0, scanSeq = 0, mergeSeq = 0;
        uint64_t segment = 0;      // file offset of block 0 of the current run of blocks
        uint64_t segmentSeq = 0;   // sequence number of that block
        uint64_t cursor = 0;       // file offset of the next length word
        bool ended = false, damaged = false, justRepaired = false;

        auto issueRead = [&] {
            ScanSlot& slot = slots[readSeq % slotCount];
            slot.offset = segment + (readSeq - segmentSeq) * kScanBlock;
            slot.starts.clear();
            setState(slot, ScanSlot::State::Reading);
            const size_t index = readSeq % slotCount;
            run([&, index](int) {
                ScanSlot& s = slots[index];
                s.got = handle.ReadAt(s.offset, s.bytes.data(), kScanBlock + kScanOverlap);
                setState(s, ScanSlot::State::Read);
            });
            ++readSeq;
        };
        auto mergeOne = [&] {
            ScanSlot& slot = slots[mergeSeq % slotCount];
            waitFor(slot, ScanSlot::State::Done);
            work.Merge(outputs[mergeSeq % slotCount]);
            slot.state = ScanSlot::State::Free;
            ++mergeSeq;
        };
        // Blocks read ahead of a stop are dropped once their reads are over.
        auto dropReadAhead = [&] {
            for (uint64_t n = scanSeq; n < readSeq; ++n) {
                waitFor(slots[n % slotCount], ScanSlot::State::Read);
                slots[n % slotCount].state = ScanSlot::State::Free;
            }
            readSeq = scanSeq;
        };

        auto doneAt = [&](uint64_t seq) {
            if (!pool) return slots[seq % slotCount].state == ScanSlot::State::Done;
            std::lock_guard<std::mutex> lock(mutex);
            return slots[seq % slotCount].state == ScanSlot::State::Done;
        };

        while (!ended) {
            // Free the slots whose blocks are done; wait for the oldest when all are taken.
            while (mergeSeq < scanSeq && doneAt(mergeSeq)) mergeOne();
            if (scanSeq == mergeSeq + slotCount) mergeOne();
            while (readSeq < mergeSeq + slotCount) issueRead();

            const size_t index = scanSeq % slotCount;
            ScanSlot& slot = slots[index];
            waitFor(slot, ScanSlot::State::Read);
            ++scanSeq;
            bool handedOn = false;
            if (slot.got < 0) {
                damaged = true;
                ended = true;
            } else {
                const uint64_t blockEnd = slot.offset + kScanBlock;
                const uint64_t dataEnd = slot.offset + static_cast<uint64_t>(slot.got);
                const uint8_t* base = slot.bytes.data();
                while (cursor < blockEnd) {
                    if (host.Cancelled() || cursor + 2 > dataEnd) {
                        ended = true;
                        break;
                    }
                    const uint32_t at = static_cast<uint32_t>(cursor - slot.offset);
                    const int length = detail::LengthWord(base + at);
                    if (!detail::ValidLength(length)) {
                        if (justRepaired) {  // the file changed under the repair
                            ended = true;
                            break;
                        }
                        // Damage at `cursor`: the records before it are handed on, then the
                        // repair runs as in the sequential loop and reading goes on at Q.
                        process(index);
                        handedOn = true;
                        dropReadAhead();
                        while (mergeSeq < scanSeq) mergeOne();
                        LogReader reader;
                        std::string openError;
                        int repaired = kRepairUnreadable;
                        if (reader.Open(file.hostPath, &openError)) {
                            reader.Seek(cursor + 2);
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
                        break;
                    }
                    justRepaired = false;
                    host.Tick(cursor + 2, size);
                    if (cursor + static_cast<uint64_t>(length) > dataEnd) {
                        ended = true;  // an incomplete last record: the server is writing it
                        break;
                    }
                    slot.starts.push_back(at);
                    cursor += static_cast<uint64_t>(length);
                }
            }
            if (!handedOn) process(index);
        }
        dropReadAhead();
        while (mergeSeq < scanSeq) mergeOne();
        if (damaged) {
            detail::ReportRepairFailure(file, host);
            return kScanStoppedByDamage;
        }
    }
    return 0;
}

}  // namespace qx::reports
