// The log scan's repair on a large damaged log: the first scan (which searches for the
// resynchronisation point and writes the filler records) and the second scan (which reads
// through them), against the scan of the undamaged log.
//
//   bench_log_repair [--bytes N[m]] [--dir DIR] [--repeat R]
//
// Generates DIR/BASE.LOG once (fixed seed, about 400 MB by default; reused while its size
// matches), then for each kind of damage copies it to DIR/METER.LOG (not timed), damages the
// copy and times its two scans. The undamaged scan is the best of R runs; each damaged first
// scan runs once on a fresh copy (it changes the file), its second scan R times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "loggen/generator.h"
#include "reports/log_scan.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct CountingHost : reports::LogScanHost {
    void Tick(uint64_t, uint64_t) override {}
    bool Cancelled() const override { return false; }
    void ShowMessage(const ui::MessageBoxRequest& r) override {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
    }
    void Beep() override {}
};

struct ScanTime {
    double seconds = 0;
    uint64_t records = 0;
};

ScanTime TimeScan(const fs::path& log) {
    CountingHost host;
    ScanTime t;
    const auto t0 = Clock::now();
    reports::ScanLogFiles(
        {{"METER.LOG", log}}, [&](const reports::UsageRecord&) { ++t.records; }, host);
    t.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return t;
}

ScanTime BestScan(const fs::path& log, int repeat) {
    ScanTime best;
    best.seconds = 1e30;
    for (int i = 0; i < repeat; ++i) {
        ScanTime t = TimeScan(log);
        if (t.seconds < best.seconds) best = t;
    }
    return best;
}

// The offset of the first record that starts at or after `offset`.
uint64_t RecordStartFrom(const fs::path& log, uint64_t offset) {
    files::File file;
    file.Open(log, files::File::Mode::Read);
    std::vector<uint8_t> block(1 << 20);
    uint64_t at = 0, base = 0;
    size_t have = 0;
    while (at < offset) {
        if (at + 2 > base + have) {
            base = at;
            long n = file.ReadAt(base, block.data(), block.size());
            if (n < 2) break;
            have = static_cast<size_t>(n);
        }
        const size_t i = static_cast<size_t>(at - base);
        at += static_cast<uint64_t>(static_cast<int16_t>(block[i] | (block[i + 1] << 8)));
    }
    return at;
}

// Overwrites [at, at + length) of the log with `fill` (0x00, 0xFF) or, with fill -1, random
// bytes.
void Damage(const fs::path& log, uint64_t at, uint64_t length, int fill) {
    files::File file;
    file.Open(log, files::File::Mode::ReadWrite);
    std::mt19937 random(7);
    std::vector<uint8_t> block(1 << 20);
    for (uint64_t done = 0; done < length;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), length - done));
        for (size_t i = 0; i < n; ++i)
            block[i] = fill < 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(fill);
        file.WriteAt(at + done, block.data(), n);
        done += n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t bytes = 400ull << 20;
    std::string dir = "/tmp/qxbench-repair";
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--bytes")
            bytes = std::stoull(v) << (v.back() == 'm' ? 20 : 0);
        else if (a == "--dir")
            dir = v;
        else if (a == "--repeat")
            repeat = std::max(1, std::stoi(v));
        else {
            std::fprintf(stderr,
                         "usage: bench_log_repair [--bytes N[m]] [--dir DIR] [--repeat R]\n");
            return 2;
        }
    }
    fs::create_directories(dir);
    const fs::path base = fs::path(dir) / "BASE.LOG";
    const fs::path stamp = fs::path(dir) / "generated.txt";
    std::string have;
    if (std::ifstream in(stamp); in) std::getline(in, have);
    if (have != std::to_string(bytes) || !fs::exists(base)) {
        std::fprintf(stderr, "generating %llu bytes ...\n", static_cast<unsigned long long>(bytes));
        loggen::GeneratorOptions g;
        g.bytes = bytes;
        g.archives = 0;
        g.seed = 42;
        g.end = 1797768000;
        g.start = g.end - 5 * 365 * 86400;
        std::vector<loggen::GeneratedFile> files;
        std::string error;
        if (!loggen::GenerateLog(g, dir, &files, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        fs::rename(fs::path(dir) / "METER.LOG", base);
        std::ofstream(stamp) << bytes << "\n";
    }
    const fs::path log = fs::path(dir) / "METER.LOG";
    const uint64_t size = fs::file_size(base);
    const uint64_t middle = RecordStartFrom(base, size / 2);
    const uint64_t second = RecordStartFrom(base, 1);

    fs::copy_file(base, log, fs::copy_options::overwrite_existing);
    const ScanTime clean = BestScan(log, repeat);
    std::printf("log: %.0f MB, %llu records\n", static_cast<double>(size) / 1e6,
                static_cast<unsigned long long>(clean.records));
    std::printf("%-52s %9s %9s %12s\n", "damage", "1st scan", "2nd scan", "records");
    std::printf("%-52s %9.3f %9s %12llu\n", "none", clean.seconds, "",
                static_cast<unsigned long long>(clean.records));

    struct Case {
        const char* name;
        uint64_t at, length;
        int fill;
    };
    const uint64_t mib = 1 << 20;
    const Case cases[] = {
        {"300 bytes of 0xFF in the middle", middle, 300, 0xFF},
        {"1 MiB of random bytes in the middle", middle, mib, -1},
        {"100 MiB of 0x00 in the middle", middle, 100 * mib, 0x00},
        {"100 MiB of random bytes in the middle", middle, 100 * mib, -1},
        {"the second half zeroed (no records after it)", middle, size - middle, 0x00},
        {"all but the first record zeroed", second, size - second, 0x00},
    };
    for (const Case& c : cases) {
        fs::copy_file(base, log, fs::copy_options::overwrite_existing);
        Damage(log, c.at, std::min(c.length, size - c.at), c.fill);
        const ScanTime first = TimeScan(log);
        const ScanTime second = BestScan(log, repeat);
        std::printf("%-52s %9.3f %9.3f %12llu%s\n", c.name, first.seconds, second.seconds,
                    static_cast<unsigned long long>(second.records),
                    second.records == first.records ? "" : " (the scans differ)");
    }
    fs::remove(log);
    return 0;
}
