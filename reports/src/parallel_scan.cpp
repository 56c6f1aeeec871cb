#include "reports/parallel_scan.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace qx::reports {
namespace {

using detail::ChainEnd;
using detail::ScanSlot;
using State = detail::ScanSlot::State;

// A request to the workers: the slot index, and in the low bit which kind (read the block, or
// work on the records taken from it).
constexpr uint32_t kProcessRequest = 1;

size_t AlignedToCacheLine(size_t bytes) { return (bytes + 63) & ~size_t{63}; }

// 16 × workers + 2 blocks in flight for a speculative work (2 × workers + 2 for the others,
// whose slots hold whole blocks), or as many as the largest file has and two more (a small
// log does not use the memory of a large one).
size_t SlotCount(const std::vector<LogFile>& files, int workers, uint32_t block, bool speculative) {
    uint64_t largest = 0;
    for (const LogFile& file : files) {
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(file.hostPath, error);
        largest = std::max<uint64_t>(largest, error ? UINT64_MAX / 2 : bytes);
    }
    return static_cast<size_t>(std::min<uint64_t>(
        static_cast<uint64_t>(workers) * (speculative ? 16 : 2) + 2, largest / block + 3));
}

}  // namespace

ParallelScan::ParallelScan(const std::vector<LogFile>& files, WorkPool& pool, size_t blockBytes,
                           bool speculative)
    : files_(files),
      pool_(pool),
      block_(static_cast<uint32_t>(std::clamp<size_t>(blockBytes, 1, 1u << 30))),
      speculative_(speculative),
      pieceBytes_(AlignedToCacheLine(detail::kPieceBufferBytes)),
      slots_(SlotCount(files, pool.Workers(), block_, speculative)),
      // (A speculative work's slots hold their blocks' heads only, as a rule; its workers read
      // through buffers of their own, ReadPartialBlock's.)
      memory_(speculative ? ScanMemory::Kind::BlockHeads : ScanMemory::Kind::WholeBlocks,
              slots_.size(), AlignedToCacheLine(block_ + kScanOverlap + LogReader::kReadAhead),
              block_ / kMinRecordLength + 1,
              speculative ? static_cast<size_t>(pool.Workers()) * pieceBytes_ : 0),
      requests_(2 * slots_.size(), speculative ? pool.Workers() : 0) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].bytes = memory_.Bytes(i);
        slots_[i].chain = memory_.Chain(i);
    }
}

int ParallelScan::Run(BlockWork& work, LogScanHost& host, TickCountdown& ticks) {
    work_ = &work;
    host_ = &host;
    ticks_ = &ticks;
    StartWorkers();
    int status = 0;
    for (const LogFile& file : files_) {
        status = ScanFile(file);
        if (status != 0) break;
    }
    StopWorkers();
    return status;
}

int ParallelScan::ScanFile(const LogFile& file) {
    files::File handle;
    std::string error;
    if (file.hostPath.empty() || !handle.Open(file.hostPath, files::File::Mode::Read, &error)) {
        detail::ReportOpenFailure(file, *host_);
        return kScanStopped;
    }
    handle.AdviseSequential();
    const int64_t size = handle.Size();
    at_ = FilePositions{};
    at_.file = &file;
    at_.handle = &handle;
    at_.size = size > 0 ? static_cast<uint64_t>(size) : 0;

    while (!at_.ended) {
        MergeFinished();
        ReadAhead();
        const size_t index = at_.scanSeq % slots_.size();
        ScanSlot& slot = slots_[index];
        WaitFor(slot, State::Read);
        ++at_.scanSeq;
        const Stitched stitched = Stitch(slot);
        if (slot.got < 0) {  // a read error: the rest of the file is unknown
            slot.prefix.clear();
            at_.damaged = true;
            at_.ended = true;
            HandOver(index);
            break;
        }
        if (!TickRecords(slot, stitched)) {  // cancelled
            HandOver(index);
            at_.ended = true;
            break;
        }
        const size_t taken = slot.Taken();
        // (After a repair the record at the resynchronisation point is read first: a bad length
        // there is a file that changed under the repair, which ends it.)
        if (stitched.end == ChainEnd::Invalid &&
            !(at_.justRepaired && stitched.stop == stitched.entry && taken == 0)) {
            // Damage: the records before it are handed on, then the repair.
            HandOver(index);
            Repair(slot.offset + stitched.stop);
            continue;
        }
        HandOver(index);
        if (taken > 0) at_.justRepaired = false;
        if (stitched.end != ChainEnd::BlockEnd) {
            at_.ended = true;  // the end of the file, or the file changed under the repair
        } else {
            at_.cursor = slot.offset + stitched.stop;
        }
    }
    DropReadAhead();
    MergeAll();
    if (at_.damaged || unreadable_) {
        detail::ReportRepairFailure(file, *host_);
        return kScanStoppedByDamage;
    }
    return 0;
}

// ----- read -----------------------------------------------------------------------------------

// Reads ahead up to the end of the file as it was at the open and one block beyond (which shows
// what the server appended since); further on, block by block.
void ParallelScan::ReadAhead() {
    while (at_.readSeq < at_.mergeSeq + slots_.size() &&
           (at_.readSeq == at_.scanSeq ||
            at_.segment + (at_.readSeq - at_.segmentSeq) * block_ < at_.size + block_))
        IssueRead();
}

void ParallelScan::IssueRead() {
    const size_t index = at_.readSeq % slots_.size();
    ScanSlot& slot = slots_[index];
    slot.file = at_.handle;
    slot.offset = at_.segment + (at_.readSeq - at_.segmentSeq) * block_;
    SetState(slot, State::Reading);
    Publish(static_cast<uint32_t>(index << 1));
    ++at_.readSeq;
}

// ----- stitch ---------------------------------------------------------------------------------

// Follows the lengths from the cursor until a record of the worker's chain (within the head of
// a partial block; where they do not meet there, the block is read whole and followed again),
// then takes the chain from that record on.
ParallelScan::Stitched ParallelScan::Stitch(ScanSlot& slot) {
    slot.prefix.clear();
    slot.from = slot.count = 0;
    Stitched stitched;
    stitched.entry = static_cast<uint32_t>(at_.cursor - slot.offset);
    bool joined = false;
    while (slot.got >= 0) {
        const uint32_t got = static_cast<uint32_t>(slot.got);
        const uint32_t dataEnd = slot.partial ? std::min(got, detail::kScanHead) : got;
        const uint32_t limit = slot.partial ? std::min(block_, detail::kScanHead) : block_;
        slot.prefix.clear();
        stitched.end = detail::FollowChain(slot.bytes, stitched.entry, limit, dataEnd,
                                           &stitched.stop, [&](uint32_t at) {
                                               if (slot.InChain(at)) {
                                                   joined = true;
                                                   return false;
                                               }
                                               slot.prefix.push_back(at);
                                               return true;
                                           });
        if (joined || !slot.partial) break;
        detail::CompleteBlock(slot, block_);  // (`got` -1 when it cannot be read)
    }
    if (slot.got < 0 || !joined) return stitched;
    slot.from = static_cast<size_t>(
        std::lower_bound(slot.chain, slot.chain + slot.chainSize, stitched.stop) - slot.chain);
    slot.count = slot.chainSize - slot.from;
    stitched.end = slot.chainEnd;
    stitched.stop = slot.chainStop;
    return stitched;
}

// Ticks where the sequential loop ticks: once per length read, also for a last record whose
// body is cut off; Cancel stops before the next record. False when Cancel stops the scan: the
// block's records taken are then those up to the one that ticked, as in the sequential loop.
bool ParallelScan::TickRecords(ScanSlot& slot, const Stitched& stitched) {
    const size_t taken = slot.Taken();
    const size_t ticked = taken + (stitched.end == ChainEnd::Incomplete ? 1 : 0);
    auto tickedAt = [&](size_t i) { return i < taken ? slot.TakenAt(i) : stitched.stop; };
    size_t i = 0;
    bool cancelled = false;
    while (i < ticked) {
        // (After a repair the record at the resynchronisation point is read first.)
        if (host_->Cancelled() && !(at_.justRepaired && i == 0)) {
            cancelled = true;
            break;
        }
        const uint32_t untilTick = ticks_->RecordsUntilTick();
        if (i + untilTick > ticked) {
            ticks_->SkipRecords(static_cast<uint32_t>(ticked - i));
            i = ticked;
            break;
        }
        ticks_->SkipRecords(untilTick - 1);
        i += untilTick - 1;
        host_->Tick(slot.offset + tickedAt(i) + 2, at_.size);
        ++i;
    }
    if (!cancelled && stitched.end != ChainEnd::BlockEnd && host_->Cancelled()) cancelled = true;
    if (!cancelled) return true;
    slot.KeepTaken(std::min(i, taken));
    return false;
}

// ----- repair ---------------------------------------------------------------------------------

// A length word out of range at `badLength`, the records before it handed on: the blocks read
// ahead are dropped and those in hand merged, then RepairLog runs as in the sequential loop
// and reading goes on at the resynchronisation point.
void ParallelScan::Repair(uint64_t badLength) {
    DropReadAhead();
    MergeAll();
    LogReader reader;
    std::string openError;
    int repaired = kRepairUnreadable;
    if (reader.Open(at_.file->hostPath, &openError)) {
        reader.Seek(badLength + 2);
        repaired = RepairLog(reader, at_.file->hostPath, *host_);
    }
    if (repaired == kRepairCancelled || repaired == kRepairEndsFile) {
        at_.ended = true;
    } else if (repaired != kRepairResumed) {
        at_.damaged = true;
        at_.ended = true;
    } else {
        at_.justRepaired = true;
        at_.cursor = reader.Position();
        at_.segment = at_.cursor;
        at_.segmentSeq = at_.readSeq;
    }
}

// ----- hand over ------------------------------------------------------------------------------

// Hands the records taken from a block to a worker. A speculative work's block was worked on
// with the guess: its output is kept when the records taken are the chain from its first
// record, else discarded and the records taken worked on again.
void ParallelScan::HandOver(size_t index) {
    ScanSlot& slot = slots_[index];
    if (speculative_) {
        if (slot.TakenIsChain() && slot.got >= 0) {
            slot.state.store(State::Done, std::memory_order_relaxed);
            return;
        }
        work_->Discard(index);
        if (slot.partial && !detail::CompleteBlock(slot, block_)) {
            slot.prefix.clear();
            slot.count = 0;
            unreadable_ = true;
        }
    }
    SetState(slot, State::Processing);
    Publish(static_cast<uint32_t>(index << 1) | kProcessRequest);
}

// ----- merge ----------------------------------------------------------------------------------

// Frees the slots whose blocks are done; waits for the oldest when all are taken.
void ParallelScan::MergeFinished() {
    while (at_.mergeSeq < at_.scanSeq && slots_[at_.mergeSeq % slots_.size()].state.load(
                                             std::memory_order_acquire) == State::Done)
        MergeOldest();
    if (at_.scanSeq == at_.mergeSeq + slots_.size()) MergeOldest();
}

void ParallelScan::MergeOldest() {
    const size_t index = at_.mergeSeq % slots_.size();
    ScanSlot& slot = slots_[index];
    WaitFor(slot, State::Done);
    work_->Merge(index);
    slot.state.store(State::Free, std::memory_order_relaxed);
    ++at_.mergeSeq;
}

void ParallelScan::MergeAll() {
    while (at_.mergeSeq < at_.scanSeq) MergeOldest();
}

// Blocks read ahead of a stop are dropped once their reads are over.
void ParallelScan::DropReadAhead() {
    for (uint64_t n = at_.scanSeq; n < at_.readSeq; ++n) {
        const size_t index = n % slots_.size();
        WaitFor(slots_[index], State::Read);
        if (speculative_) work_->Discard(index);
        slots_[index].state.store(State::Free, std::memory_order_relaxed);
    }
    at_.readSeq = at_.scanSeq;
}

// ----- the workers ----------------------------------------------------------------------------

// A speculative work's blocks go to the workers through a ring they watch, one task each for
// the whole scan: its blocks take a worker so little time that handing each through the pool's
// queue (a lock shared with every worker, a wake-up for a sleeping one) held the scan back. The
// other works' blocks take their workers long, and the calling thread is the busy one (it
// writes the report): watching workers only took cores from it.
void ParallelScan::StartWorkers() {
    if (!speculative_) return;
    for (int i = 0; i < pool_.Workers(); ++i) {
        pool_.Submit([this](int worker) {
            uint32_t request;
            while (requests_.Next(&request)) Perform(worker, request);
            requests_.Leave();
        });
    }
}

// Once every block is merged or dropped: the workers leave the ring, and a worker still inside
// SetState's lock after the last change the calling thread watched has left it. (The pool's
// tasks of the other works are all done by then.)
void ParallelScan::StopWorkers() {
    requests_.FinishAndWait();
    std::lock_guard<std::mutex> lock(mutex_);
}

void ParallelScan::Publish(uint32_t request) {
    if (speculative_)
        requests_.Publish(request);
    else
        pool_.Submit([this, request](int worker) { Perform(worker, request); });
}

// A worker's request: read block `index` (and guess its chain, working on its records as it
// goes for a speculative work), or work on the records taken from it.
void ParallelScan::Perform(int worker, uint32_t request) {
    const size_t index = request >> 1;
    ScanSlot& slot = slots_[index];
    if (request & kProcessRequest) {
        work_->Process(worker, index, slot);
        SetState(slot, State::Done);
        return;
    }
    if (speculative_)
        work_->ReadAndProcess(worker, index, slot,
                              memory_.Scratch() + static_cast<size_t>(worker) * pieceBytes_,
                              block_);
    else
        detail::ReadWholeBlock(slot, block_);
    SetState(slot, State::Read);
}

void ParallelScan::SetState(ScanSlot& slot, State state) {
    // Stored and notified under the lock: once the calling thread has taken the lock after the
    // last state change, no worker touches the condition variable again (StopWorkers).
    std::lock_guard<std::mutex> lock(mutex_);
    slot.state.store(state, std::memory_order_release);
    changed_.notify_all();
}

void ParallelScan::WaitFor(const ScanSlot& slot, State state) {
    // A speculative work's block is as a rule ready within microseconds of being asked for:
    // watched for a moment before sleeping, as a sleep and its wake-up cost more than the wait.
    // (The other works' blocks take longer; a core watched for them is a core their workers
    // lack.)
    if (speculative_ &&
        SpinUntil([&] { return slot.state.load(std::memory_order_acquire) == state; },
                  BlockRequests::kWatchMicros))
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return slot.state.load(std::memory_order_relaxed) == state; });
}

}  // namespace qx::reports
