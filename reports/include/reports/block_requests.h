// The hand-over of a threaded scan's block work from the calling thread to the workers.
//
// A scan asks for work on a block (read it and guess its chain, or work on the records taken)
// a few hundred times a second per worker. Handed through the pool's queue, each request cost
// the calling thread a lock shared with every worker and, for a sleeping worker, a wake-up
// system call: 30 to 50 microseconds a block on a virtual machine, a third of a license summary
// spent handing blocks over while the workers waited. Instead each worker runs one task for the
// whole scan that takes the requests in the order given: the calling thread publishes a
// request with two stores; a worker that finds none watches for one for a moment and then
// sleeps, and only then does a request cost a wake-up.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace qx::reports {

// Calls `ready` until it answers true, for about `micros` microseconds at most; answers whether
// it did.
template <typename Ready>
bool SpinUntil(Ready&& ready, int micros) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    for (unsigned i = 0;; ++i) {
        if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= deadline) return false;
    }
}

class BlockRequests {
public:
    // How long a thread watches before it sleeps (a block's work takes about a millisecond).
    static constexpr int kWatchMicros = 50;

    // `capacity`: more than the requests that can be outstanding (taken by no worker, or being
    // worked on) at any time. `workers`: the tasks that will call Next until it answers false.
    BlockRequests(size_t capacity, int workers);
    BlockRequests(const BlockRequests&) = delete;
    BlockRequests& operator=(const BlockRequests&) = delete;

    // The calling thread (one thread only): a request for the workers.
    void Publish(uint32_t request);
    // A worker: the next request not taken; false once Finish was called and every request
    // is taken. The worker then calls Leave.
    bool Next(uint32_t* request);
    void Leave();
    // The calling thread: no more requests; waits until every worker has left.
    void FinishAndWait();

private:
    bool Pending() const {
        return claimed_.load(std::memory_order_seq_cst) < issued_.load(std::memory_order_seq_cst);
    }

    const size_t capacity_;
    std::unique_ptr<std::atomic<uint32_t>[]> ring_;
    alignas(64) std::atomic<uint64_t> issued_{0};
    alignas(64) std::atomic<uint64_t> claimed_{0};
    alignas(64) std::atomic<int> sleepers_{0};
    std::atomic<bool> finished_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable left_;
    int running_;
};

}  // namespace qx::reports
