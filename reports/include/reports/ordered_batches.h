// Batches filled in order on the calling thread, worked on by the engine's worker threads and
// handed back in the order they were filled: the detail report formats the records it held
// back for a license this way while the calling thread writes the lines of the batch before.
//
//   OrderedBatches<Batch> batches(pool, work, consume);
//   Batch& b = batches.Next();  // fill it
//   batches.Submit();           // work(worker, b) on a worker, consume(b) here, in order
//   batches.Finish();           // consumes what is left
//
// At most 2 × workers + 2 batches exist. Without a pool each batch is worked on and consumed
// at Submit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "reports/work_pool.h"

namespace qx::reports {

template <typename Batch>
class OrderedBatches {
public:
    using Work = std::function<void(int worker, Batch&)>;
    using Consume = std::function<void(Batch&)>;

    OrderedBatches(WorkPool* pool, Work work, Consume consume)
        : pool_(pool),
          work_(std::move(work)),
          consume_(std::move(consume)),
          slots_(pool ? static_cast<size_t>(pool->Workers()) * 2 + 2 : 1),
          done_(slots_.size(), 0) {}
    ~OrderedBatches() { Finish(); }
    OrderedBatches(const OrderedBatches&) = delete;
    OrderedBatches& operator=(const OrderedBatches&) = delete;

    // The next batch to fill; consumes the oldest first when every batch is taken.
    Batch& Next() {
        while (consumed_ < submitted_ && IsDone(consumed_)) ConsumeOldest();
        if (submitted_ == consumed_ + slots_.size()) ConsumeOldest();
        return slots_[submitted_ % slots_.size()];
    }
    void Submit() {
        const uint64_t seq = submitted_++;
        const size_t index = seq % slots_.size();
        if (!pool_) {
            work_(0, slots_[index]);
            done_[index] = 1;
            ConsumeOldest();
            return;
        }
        pool_->Submit([this, index](int worker) {
            work_(worker, slots_[index]);
            // Notified under the lock: once the calling thread has seen the last batch done,
            // no worker touches the condition variable again.
            std::lock_guard<std::mutex> lock(mutex_);
            done_[index] = 1;
            changed_.notify_all();
        });
    }
    void Finish() {
        while (consumed_ < submitted_) ConsumeOldest();
    }

private:
    bool IsDone(uint64_t seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_[seq % slots_.size()] != 0;
    }
    void ConsumeOldest() {
        const size_t index = consumed_ % slots_.size();
        if (pool_) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return done_[index] != 0; });
            done_[index] = 0;
        } else {
            done_[index] = 0;
        }
        consume_(slots_[index]);
        ++consumed_;
    }

    WorkPool* pool_;
    Work work_;
    Consume consume_;
    std::vector<Batch> slots_;
    std::vector<char> done_;
    uint64_t submitted_ = 0, consumed_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace qx::reports
