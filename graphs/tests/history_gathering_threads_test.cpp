// The gathering on the report engine's worker threads gives exactly the tables of the one-thread
// scan (every record handed to the gathering in log order): on 1, 2 and 7 threads, with blocks
// small enough that a log spans hundreds of them, on clean and damaged logs, and when the scan
// is cancelled part way.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "gathering_support.h"
#include "reports/work_pool.h"

namespace qx::graphs {
namespace {

using testing::At;
using testing::TallyText;

// Builds a pseudo-random log, gathers it once through the plain scan and once through the engine's
// threads, and requires both outcomes to be equal. Each run writes its own copy of the log and
// starts from a fresh history, tally and host, so nothing carries over between the two. The
// outcome is copied into a Tables value, which also holds the scan's status, ticks, message count
// and the log's bytes afterwards.
constexpr uint32_t kLicense = 0x00310000;
constexpr int kYear = 2026;

// Many licenses, users in and out of the tally, every code, uses across midnight and days.
std::vector<uint8_t> RandomLog(std::mt19937& rng) {
    const uint32_t licenses[] = {kLicense, 0x00320000, 0x00330000, 0x00340000};
    // Code 1 stands three times in the list to make plain uses the most frequent record, about one
    // in three.
    const uint16_t codes[] = {1, 1, 1, 201, 5, 2, 3, 4, 9};
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    std::vector<uint8_t> log;
    for (int n = 0; n < 6000; ++n) {
        const uint16_t code = codes[pick(rng) % 9];
        // Days 1 to 12 reach past both ends of the gathered range, which runs from 2 to 10 March,
        // so the range test has records to drop.
        const int8_t day = static_cast<int8_t>(1 + pick(rng) % 12);
        const loggen::MinuteStamp in{3, day, static_cast<int8_t>(pick(rng) % 24),
                                     static_cast<int8_t>(pick(rng) % 60)};
        const int minutes = pick(rng) % 2000;
        // Minutes counted from midnight of the starting day. A start at 23:30 with 100 minutes
        // gives 1510: one day on, hour 25 % 24 = 1, minute 10, so the use ends at 01:10 the next
        // day.
        const int end = in.hour * 60 + in.minute + minutes;
        const loggen::MinuteStamp out{3, static_cast<int8_t>(std::min(28, day + end / 1440)),
                                      static_cast<int8_t>(end / 60 % 24),
                                      static_cast<int8_t>(end % 60)};
        // Users run from 0x11 to 0x88 in steps of 0x11. The tally in Gather lists them up to 0x66,
        // so the last two are unlisted users.
        loggen::MeterEvent e =
            testing::Event(code, licenses[pick(rng) % 4], 0x11u * (1 + pick(rng) % 8), kYear, in,
                           out, static_cast<int16_t>(1 + pick(rng) % 30));
        // About one record in ten gets up to 39 extra bytes, so record lengths vary and block
        // borders fall at changing places within records.
        e.extraBytes = static_cast<uint8_t>(pick(rng) % 10 == 0 ? pick(rng) % 40 : 0);
        loggen::AppendRecord(e, loggen::IdOrder::LeastSignificantFirst, &log);
    }
    return log;
}

struct Tables {
    int status = 0;
    int ticks = 0;
    size_t messages = 0;
    std::array<uint16_t, kDaySlots> dayMaxima{};
    std::vector<uint8_t> halfHours;
    std::vector<std::string> tally;
    std::vector<std::pair<std::string, uint32_t>> top;
    std::vector<uint8_t> fileAfter;  // a repair writes into the log
    // The defaulted comparison takes in each member, so a field added here is compared without
    // further work, but Gather must fill it.
    bool operator==(const Tables&) const = default;
};

class GatheringThreadsTest : public ::testing::TestWithParam<std::tuple<int, size_t>> {
protected:
    // The engine's settings outlive the fixture, so they are set back to 0 even after a failed
    // test and cannot reach the next one.
    void TearDown() override {
        reports::SetEngineThreads(0);
        reports::SetEngineBlockBytes(0);
    }

    // Gathers `log` through the one-thread scan (threaded false) or the engine's threads.
    Tables Gather(const std::vector<uint8_t>& log, bool threaded, int cancelAfter) {
        // Two names keep the runs apart: a repair made by the first scan must not hand the second
        // one a mended log.
        const auto file = dir.path() / (threaded ? "THREADS.LOG" : "ONE.LOG");
        {
            // The inner block closes the stream, so all bytes are in the file before the scan
            // opens it.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(log.data()),
                      static_cast<std::streamsize>(log.size()));
        }
        LocalHistory history;
        // Opening the selection creates the half-hour table, which is read without a check further
        // down.
        history.SelectionOpened();
        history.ClearForGathering();
        history.range.days = 8;
        history.range.end = At(kYear, 3, 10, 22, 59, 59);
        history.range.start = HistoryRangeStart(history.range.end, history.range.days);
        UserTally tally = UserTally::FromTexts({TallyText("ALICE", 0x11), TallyText("BOB", 0x22),
                                                TallyText("CARL", 0x33), TallyText("DORA", 0x44),
                                                TallyText("EMIL", 0x55), TallyText("FRAN", 0x66)});
        testing::ScanHost host;
        host.cancelAfterTicks = cancelAfter;
        HistoryGathering gathering(history, tally, kLicense,
                                   reports::LicenseIdOrder::LeastSignificantFirst);
        const std::vector<reports::LogFile> files = {{"SYS:\\SYSTEM\\METER.LOG", file}};
        Tables t;
        if (threaded) {
            // Both settings must be in place before GatherHistory starts the scan.
            reports::SetEngineThreads(std::get<0>(GetParam()));
            reports::SetEngineBlockBytes(std::get<1>(GetParam()));
            t.status = GatherHistory(files, gathering, host, false);
        } else {
            t.status = reports::ScanLogFilesWith(files, gathering, host);
            // GatherHistory fills the top-five tables itself; after the bare scan they have to be
            // built by hand, or the two outcomes would differ.
            gathering.BuildTopUsers(false);
        }
        t.ticks = host.ticks;
        t.messages = host.messages.size();
        t.dayMaxima = history.dayMaxima;
        t.halfHours = history.halfHours->Bytes();
        t.tally = tally.Texts();
        // The table by uses goes in first, so top[0] is the user with the most uses.
        for (const TopUsers* table : {&history.byUses, &history.byTime})
            for (const TopUser& u : *table) t.top.emplace_back(u.name, u.value);
        std::ifstream in(file, std::ios::binary);
        t.fileAfter.assign(std::istreambuf_iterator<char>(in), {});
        return t;
    }

    testing::FixedZone zone{"Europe/Berlin"};
    testing::TempLogDir dir;
};

TEST_P(GatheringThreadsTest, CleanLogGivesTheOneThreadTables) {
    std::mt19937 rng(11);
    const std::vector<uint8_t> log = RandomLog(rng);
    const Tables one = Gather(log, false, -1);
    // Two empty outcomes would also be equal, so this makes sure that the comparison has something
    // to compare.
    ASSERT_GT(one.top[0].second, 0u) << "the log has activity of the license";
    EXPECT_EQ(Gather(log, true, -1), one);
}

TEST_P(GatheringThreadsTest, DamagedLogGivesTheOneThreadTablesAndRepair) {
    std::mt19937 rng(5);
    std::vector<uint8_t> log = RandomLog(rng);
    // Damages two separate stretches: 300 bytes of 0xFF from the middle and 900 random bytes from
    // one third. As fileAfter is compared too, both scans must leave the same bytes in the log.
    for (size_t i = log.size() / 2; i < log.size() / 2 + 300; ++i) log[i] = 0xFF;
    for (size_t i = log.size() / 3; i < log.size() / 3 + 900; ++i)
        log[i] = static_cast<uint8_t>(rng());
    const Tables one = Gather(log, false, -1);
    EXPECT_EQ(Gather(log, true, -1), one);
}

TEST_P(GatheringThreadsTest, CancelledScanKeepsWhatTheOneThreadScanKept) {
    std::mt19937 rng(3);
    const std::vector<uint8_t> log = RandomLog(rng);
    const Tables one = Gather(log, false, 2500);
    // The host cancels at tick 2500, well before the end of 6000 records. The threaded scan must
    // match this count as well, so records that a worker reads beyond the stop may not show in the
    // tables.
    EXPECT_EQ(one.ticks, 2500);
    EXPECT_EQ(Gather(log, true, 2500), one);
}

// Nine combinations for each test. One thread is included because it still goes through
// GatherHistory, and blocks of 97 bytes make records cross block borders often.
INSTANTIATE_TEST_SUITE_P(ThreadsAndBlocks, GatheringThreadsTest,
                         ::testing::Combine(::testing::Values(1, 2, 7),
                                            ::testing::Values(size_t{0}, size_t{97},
                                                              size_t{4096})));

}  // namespace
}  // namespace qx::graphs
