// The worker threads of the report engine: a fixed set of threads that run submitted tasks,
// and the engine's thread-count setting.
//
// Written here on std::thread: the engine's scan needs only "run this task on some worker,
// tell the caller's thread when it is done", with the merging kept on the calling (window)
// thread in log order. A library pool (TBB's pipeline, for one) would serve but brings a heavy
// run-time dependency into the console for about a hundred lines of code.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qx::reports {

// The number of threads a report run uses: the value set by SetEngineThreads, else the
// QX_REPORT_THREADS environment variable, else the machine's cores. 1 runs the whole report on
// the calling thread.
int EngineThreads();
// 0 restores the default; tests force 1, 2 or many.
void SetEngineThreads(int threads);
// The bytes of the log a worker takes at a time (default 1 MiB); tests force small blocks so
// that a small log spans many. 0 restores the default.
size_t EngineBlockBytes();
void SetEngineBlockBytes(size_t bytes);

class WorkPool {
public:
    // A task receives the index of the worker that runs it (0 … Workers() − 1).
    using Task = std::function<void(int worker)>;

    explicit WorkPool(int workers);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    int Workers() const { return static_cast<int>(threads_.size()); }
    void Submit(Task task);
    // Waits until every task submitted has run.
    void WaitIdle();

private:
    void Loop(int worker);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    int running_ = 0;  // tasks taken and not yet done
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A pool of `workers` threads for one report, kept for the next when it is given back (the
// console runs report after report: making and joining a thread for each core took a
// millisecond and a half of every report). A second report running at the same time gets a
// pool of its own.
std::shared_ptr<WorkPool> LeaseWorkPool(int workers);

// Runs fn(0) … fn(count − 1) on the pool's workers and waits for all of them; without a pool,
// one after the other on the calling thread.
void RunTasks(WorkPool* pool, size_t count, const std::function<void(size_t)>& fn);

}  // namespace qx::reports
