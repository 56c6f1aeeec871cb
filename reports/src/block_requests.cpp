#include "reports/block_requests.h"

namespace qx::reports {

BlockRequests::BlockRequests(size_t capacity, int workers)
    : capacity_(capacity > 0 ? capacity : 1),
      ring_(new std::atomic<uint32_t>[capacity_]),
      running_(workers) {}

void BlockRequests::Publish(uint32_t request) {
    const uint64_t at = issued_.load(std::memory_order_relaxed);
    ring_[at % capacity_].store(request, std::memory_order_relaxed);
    // (Sequentially consistent with the sleeper count: either a worker about to sleep sees
    // this request, or this thread sees the sleeper and wakes it under the lock it sleeps by.)
    issued_.store(at + 1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_one();
    }
}

bool BlockRequests::Next(uint32_t* request) {
    for (;;) {
        uint64_t at = claimed_.load(std::memory_order_acquire);
        if (at < issued_.load(std::memory_order_acquire)) {
            // Read before it is claimed: a slot of the ring is written again only after its
            // request was taken and done, so what is read is that request when the claim holds.
            const uint32_t value = ring_[at % capacity_].load(std::memory_order_relaxed);
            if (claimed_.compare_exchange_weak(at, at + 1, std::memory_order_acq_rel)) {
                *request = value;
                return true;
            }
            continue;
        }
        if (finished_.load(std::memory_order_acquire)) {
            if (!Pending()) return false;
            continue;
        }
        if (SpinUntil([this] { return Pending() || finished_.load(std::memory_order_acquire); },
                      kWatchMicros))
            continue;
        std::unique_lock<std::mutex> lock(mutex_);
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        wake_.wait(lock, [this] { return Pending() || finished_.load(std::memory_order_seq_cst); });
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    }
}

void BlockRequests::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--running_ == 0) left_.notify_all();
}

void BlockRequests::FinishAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.store(true, std::memory_order_seq_cst);
    wake_.notify_all();
    left_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace qx::reports
