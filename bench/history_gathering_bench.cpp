// The local history's gathering of one license over a large generated log, against `cat` of
// the same file and against the log scan alone.
//
//   bench_history_gathering [--dir DIR] [--license N] [--days D] [--repeat R] [--gather-once]
//
// Reads DIR/METER.LOG as run_reports_bench.sh generates it (10 million records, 400 licenses
// APP_0000..., 2000 users USER0000..., bindery byte order, five years up to 20 December 2026),
// warms the page cache, then times R runs of `cat METER.LOG > /dev/null` and of the gathering
// of license N over the last D days (default 0 and 114: the largest range), and prints the best
// of each and their ratio. The gathering's memory is its tables (115 day maxima, the 22,080-byte
// half-hour block, the user tally), whatever the size of the log. --gather-once gathers once
// and prints what it found, so the whole process can be timed against `cat` from outside.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphs/history_dates.h"
#include "graphs/history_gathering.h"
#include "reports/report_engine.h"

extern char** environ;

namespace {

using namespace qx;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::time_t kLogEnd = 1797768000;  // the generator's end in run_reports_bench.sh

double Seconds(const std::function<void()>& step, int repeat) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        auto t0 = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

int Cat(const fs::path& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string path = file.string();
    char* argv[] = {const_cast<char*>("cat"), path.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The scan's host: a tick per record (the gathering window's host passes every 1024th on).
// Ticks as the gathering window's host does, once every kRecordsPerTick records.
struct QuietHost : reports::LogScanHost {
    void Tick(uint64_t, uint64_t) override {
        if (--countdown != 0) return;
        countdown = reports::kRecordsPerTick;
        ++ticks;
    }
    uint32_t RecordsUntilTick() const { return countdown; }
    void SkipRecords(uint32_t n) { countdown -= n; }
    uint32_t countdown = 1;
    bool Cancelled() const override { return false; }
    void ShowMessage(const ui::MessageBoxRequest& r) override {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
    }
    void Beep() override {}
    uint64_t ticks = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "/tmp/qxbench-reports";
    int license = 0, days = graphs::kMaxHistoryDays, repeat = 5;
    bool gatherOnce = false;
    CLI::App options{"The local history's gathering of one license over a large log."};
    options.add_option("--dir", dir, "the folder of METER.LOG");
    options.add_option("--license", license, "the license APP_N")->check(CLI::Range(0, 9999));
    options.add_option("--days", days, "the days of the range")
        ->check(CLI::Range(1, graphs::kMaxHistoryDays));
    options.add_option("--repeat", repeat, "timed runs of each")->check(CLI::Range(1, 100));
    options.add_flag("--gather-once", gatherOnce,
                     "one gathering, untimed: for timing the whole process from outside");
    CLI11_PARSE(options, argc, argv);
    const fs::path log = fs::path(dir) / "METER.LOG";
    if (!fs::exists(log)) {
        std::fprintf(stderr, "%s is missing: run bench/run_reports_bench.sh first\n", log.c_str());
        return 1;
    }
    const uint32_t licenseId = 0x00100000u + static_cast<uint32_t>(license);
    std::vector<std::string> userTexts;
    for (int i = 0; i < 2000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "USER%04d\t", i);
        userTexts.push_back(
            graphs::TallyEntry{name, 0x02000000u + static_cast<uint32_t>(i), 0, 0}.Text());
    }
    if (!gatherOnce) Cat(log);  // warms the page cache

    graphs::LocalHistory history;
    history.SelectionOpened();
    history.range.days = static_cast<int16_t>(days);
    history.range.end = graphs::DayEnd(kLogEnd);
    history.range.start = graphs::HistoryRangeStart(history.range.end, days);
    graphs::UserTally tally;
    auto gather = [&] {
        history.ClearForGathering();
        tally = graphs::UserTally::FromTexts(userTexts);
        QuietHost host;
        graphs::HistoryGathering gathering(history, tally, licenseId,
                                           reports::LicenseIdOrder::MostSignificantFirst);
        graphs::GatherHistory({{"METER.LOG", log}}, gathering, host, false);
    };
    if (gatherOnce) {
        gather();
        uint64_t uses = 0;
        for (const graphs::TallyEntry& e : tally.Entries()) uses += e.uses;
        std::printf("APP_%04d over %d days: %llu uses tallied\n", license, days,
                    static_cast<unsigned long long>(uses));
        return 0;
    }
    // The scan alone (lengths, ticks, record copies) with a consumer that only counts.
    uint64_t records = 0;
    auto scanOnly = [&] {
        QuietHost host;
        records = 0;
        reports::ScanLogFilesWith(
            {{"METER.LOG", log}}, [&](const reports::UsageRecord&) { ++records; }, host);
    };
    const double cat = Seconds([&] { Cat(log); }, repeat);
    const double scan = Seconds(scanOnly, repeat);
    const double gathering = Seconds(gather, repeat);

    uint64_t uses = 0;
    for (const graphs::TallyEntry& e : tally.Entries()) uses += e.uses;
    uint16_t highest = 0;
    for (uint16_t v : history.dayMaxima) highest = std::max(highest, v);
    std::printf("log: %s, %llu bytes\n", log.c_str(),
                static_cast<unsigned long long>(fs::file_size(log)));
    std::printf(
        "license APP_%04d over %d days: %llu uses tallied, highest day %u, "
        "top user %s (%u uses)\n",
        license, days, static_cast<unsigned long long>(uses), highest,
        history.byUses[0].name.substr(0, history.byUses[0].name.find('\t')).c_str(),
        history.byUses[0].value);
    std::printf("%-40s %8.3f s\n", "cat METER.LOG > /dev/null", cat);
    std::printf("%-40s %8.3f s   %.2f x cat (%llu records)\n", "log scan alone", scan, scan / cat,
                static_cast<unsigned long long>(records));
    std::printf("%-40s %8.3f s   %.2f x cat\n", "gathering one license", gathering,
                gathering / cat);
    return 0;
}
