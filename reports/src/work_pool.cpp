/*
 * Runs numbered tasks on a fixed set of threads and hands a whole pool of threads to one holder at
 * a time. LeaseWorkPool gives out the one spare pool if its size fits and starts a new one
 * otherwise; when the last reference goes, the pool is drained and becomes the spare. RunTasks
 * queues one task per index and blocks until its own tasks are done, or runs them in the caller
 * without a pool. The thread count and block size come from process-wide settings.
 */
#include "reports/work_pool.h"

#include <atomic>
#include <cstdlib>

namespace qx::reports {
namespace {

std::atomic<int> forcedThreads{0};
std::atomic<size_t> forcedBlockBytes{0};
constexpr size_t kDefaultBlockBytes = 1 << 20;

}  // namespace

// A forced count wins, then the environment variable, then the number of cores. Text such as "abc"
// or "-2" gives no positive number and falls through to the cores; the result is at least 1.
int EngineThreads() {
    if (int forced = forcedThreads.load(); forced > 0) return forced;
    if (const char* text = std::getenv("QX_REPORT_THREADS")) {
        int value = std::atoi(text);
        if (value > 0) return value;
    }
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void SetEngineThreads(int threads) { forcedThreads.store(threads > 0 ? threads : 0); }

size_t EngineBlockBytes() {
    size_t forced = forcedBlockBytes.load();
    return forced > 0 ? forced : kDefaultBlockBytes;
}

// Zero removes the override, so EngineBlockBytes gives 1 << 20 = 1048576 again.
void SetEngineBlockBytes(size_t bytes) { forcedBlockBytes.store(bytes); }

WorkPool::WorkPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

// Tasks still queued are run before the threads end, because Loop returns only on an empty queue.
WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkPool::Submit(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkPool::Loop(int worker) {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // Counted under the same lock as the removal, so WaitIdle can't see an empty queue
            // while a taken task is still uncounted.
            ++running_;
        }
        task(worker);
        task = nullptr;  // (what it holds goes before the task counts as done)
        std::lock_guard<std::mutex> lock(mutex_);
        if (--running_ == 0 && tasks_.empty()) idle_.notify_all();
    }
}

void WorkPool::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && tasks_.empty(); });
}

std::shared_ptr<WorkPool> LeaseWorkPool(int workers) {
    // (Never destroyed: its threads wait for work until the process ends.)
    static std::mutex* keptMutex = new std::mutex;
    static WorkPool* kept = nullptr;
    WorkPool* pool = nullptr;
    {
        std::lock_guard<std::mutex> lock(*keptMutex);
        // The swap empties the slot, so two leases can't share a pool.
        if (kept && kept->Workers() == workers) std::swap(pool, kept);
    }
    if (!pool) pool = new WorkPool(workers);
    return std::shared_ptr<WorkPool>(pool, [](WorkPool* given) {
        // Kept only once nothing of the report that had it runs any more.
        given->WaitIdle();
        WorkPool* dropped = given;
        {
            std::lock_guard<std::mutex> lock(*keptMutex);
            std::swap(kept, dropped);  // the newest is kept
        }
        // Deleted outside the lock, since the destructor joins threads; null when the slot was
        // empty.
        delete dropped;
    });
}

void RunTasks(WorkPool* pool, size_t count, const std::function<void(size_t)>& fn) {
    if (!pool) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    size_t left = count;
    for (size_t i = 0; i < count; ++i)
        pool->Submit([&, i](int) {
            fn(i);
            std::lock_guard<std::mutex> lock(mutex);
            // Notified with the mutex held, so the caller can't return and destroy `done` during
            // the call.
            if (--left == 0) done.notify_all();
        });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return left == 0; });
}

}  // namespace qx::reports
