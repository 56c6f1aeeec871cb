// The engine's threads and memory between and within scans: the hand-over of block requests,
// the scan memory and the worker pool kept for the next report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "reports/block_requests.h"
#include "reports/scan_memory.h"
#include "reports/work_pool.h"

namespace qx::reports {
namespace {

using namespace std::chrono_literals;

// One publisher, several workers: every request is taken exactly once, also when the
// publisher pauses long enough for every worker to fall asleep (a lost wake-up hangs here),
// and FinishAndWait returns once all have left.
TEST(BlockRequests, EveryRequestIsTakenOnceAndSleepingWorkersAreWoken) {
    constexpr int kWorkers = 4;
    constexpr uint32_t kOutstanding = 64;  // as a scan's slots bound them
    constexpr uint32_t kRequests = 20000;
    BlockRequests requests(2 * kOutstanding, kWorkers);
    std::vector<std::atomic<int>> taken(kRequests);
    std::atomic<uint32_t> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            uint32_t request;
            while (requests.Next(&request)) {
                taken[request].fetch_add(1);
                done.fetch_add(1);
            }
            requests.Leave();
        });
    for (uint32_t next = 0; next < kRequests; ++next) {
        while (next - done.load() >= kOutstanding) std::this_thread::yield();
        requests.Publish(next);
        if (next % 5000 == 4999) std::this_thread::sleep_for(20ms);  // all asleep by now
    }
    while (done.load() < kRequests) std::this_thread::yield();
    requests.FinishAndWait();
    for (std::thread& worker : workers) worker.join();
    for (uint32_t i = 0; i < kRequests; ++i) ASSERT_EQ(taken[i].load(), 1) << "request " << i;
}

// A scan's memory is the last scan's of the same kind when it is large enough; a scan running
// at the same time, one of the other kind or one that needs more gets memory of its own.
TEST(ScanMemory, TheLastScansMemoryIsTakenAgainWhenItFits) {
    uint8_t* first = nullptr;
    uint32_t* firstChains = nullptr;
    {
        ScanMemory memory(ScanMemory::Kind::BlockHeads, 8, 4096, 100, 1000);
        first = memory.Bytes(0);
        firstChains = memory.Chain(0);
        std::memset(memory.Bytes(7), 1, 4096);
        memory.Chain(7)[99] = 7;
        memory.Scratch()[999] = 9;
    }
    {
        ScanMemory smaller(ScanMemory::Kind::BlockHeads, 4, 4096, 100);
        EXPECT_EQ(smaller.Bytes(0), first);
        EXPECT_EQ(smaller.Chain(0), firstChains);
        ScanMemory atTheSameTime(ScanMemory::Kind::BlockHeads, 4, 4096, 100);
        EXPECT_NE(atTheSameTime.Bytes(0), first);
        ScanMemory otherKind(ScanMemory::Kind::WholeBlocks, 4, 4096, 100);
        EXPECT_NE(otherKind.Bytes(0), first);
    }
    ScanMemory larger(ScanMemory::Kind::BlockHeads, 64, 4096, 100);
    EXPECT_NE(larger.Bytes(0), first);
    std::memset(larger.Bytes(63), 2, 4096);  // all of it is there
    larger.Chain(63)[99] = 1;
}

// A pool given back waits for the tasks still running (they may use what the report that
// had the pool is about to destroy) and is kept for the next report of as many threads.
TEST(LeaseWorkPool, APoolGivenBackHasFinishedItsTasksAndIsKept) {
    std::atomic<int> finished{0};
    WorkPool* first = nullptr;
    {
        std::shared_ptr<WorkPool> pool = LeaseWorkPool(3);
        first = pool.get();
        EXPECT_EQ(pool->Workers(), 3);
        for (int i = 0; i < 6; ++i)
            pool->Submit([&](int) {
                std::this_thread::sleep_for(10ms);
                finished.fetch_add(1);
            });
    }
    EXPECT_EQ(finished.load(), 6);
    std::shared_ptr<WorkPool> again = LeaseWorkPool(3);
    EXPECT_EQ(again.get(), first);
    std::shared_ptr<WorkPool> atTheSameTime = LeaseWorkPool(3);
    EXPECT_NE(atTheSameTime.get(), first);
    std::shared_ptr<WorkPool> otherSize = LeaseWorkPool(2);
    EXPECT_EQ(otherSize->Workers(), 2);
    std::atomic<int> ran{0};
    RunTasks(atTheSameTime.get(), 10, [&](size_t) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 10);
}

}  // namespace
}  // namespace qx::reports
