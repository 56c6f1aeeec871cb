// Shared pieces of the report tests: a temporary directory, log files built from events, and a
// scan host that records what the scan showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loggen/meter_record.h"
#include "reports/log_scan.h"
#include "testing/scratch.h"

namespace qx::reports::testing {

// A directory of the running test's own.
class TempDir : public qx::testing::TestDirectory {
public:
    TempDir() : TestDirectory("qxreports") {}
};

// Replaces what the file held; an empty vector leaves an empty file. The folder must exist
// already.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, the same as one of no bytes.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Builds an event with a fixed network and node, so two events differ just in what the caller
// passes. The year is given apart from the stamps and kept as one byte.
inline loggen::MeterEvent Use(uint32_t license, uint32_t user, int year, loggen::MinuteStamp in,
                              loggen::MinuteStamp out, uint16_t code = 1, int16_t inUse = 1) {
    loggen::MeterEvent e;
    e.code = code;
    e.licenseId = license;
    e.userId = user;
    e.yearByte = loggen::YearByteOf(year);
    e.in = in;
    // Codes 2 and 3 carry no end: the out passed in gives way to an empty stamp.
    e.out = (code == 2 || code == 3) ? loggen::MinuteStamp{} : out;
    e.network = 0x0000ABCD;
    e.node = {0, 0, 0x1B, 0x2C, 0x3D, 0x4E};
    e.inUse = inUse;
    return e;
}

struct RecordingScanHost : LogScanHost {
    // The two numbers the scan passes are ignored; the calls themselves are counted.
    void Tick(uint64_t, uint64_t) override {
        ++ticks;
        // With 3 the scan is cancelled at the third tick, with 0 or 1 at the first, and with the
        // default of -1 not at all. Later ticks do not take the flag back.
        if (cancelAfterTicks >= 0 && ticks >= cancelAfterTicks) cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& request) override {
        messages.push_back(request);
    }
    void Beep() override { ++beeps; }

    int ticks = 0;
    int cancelAfterTicks = -1;
    bool cancelled = false;
    int beeps = 0;
    std::vector<::qx::ui::MessageBoxRequest> messages;
};

using qx::testing::FixedZone;

}  // namespace qx::reports::testing

#include <map>
#include <optional>

#include "reports/report_run.h"

namespace qx::reports::testing {

// The directory side of a run: NDS names, OPTIONS and the calls made.
struct FakeEnvironment : ReportEnvironment {
    std::map<uint32_t, std::string> ndsNames;  // IDs the NDS lookup can resolve
    std::map<std::string, CostOptions> options;
    std::map<std::string, uint16_t> maxima;
    std::vector<uint32_t> resolveCalls;
    std::vector<std::string> optionReads;

    std::optional<std::string> ResolveUserName(uint32_t id) override {
        // Noted before the lookup, so calls that find nothing and repeated calls count too.
        resolveCalls.push_back(id);
        auto it = ndsNames.find(id);
        if (it == ndsNames.end()) return std::nullopt;
        return it->second;
    }
    std::optional<CostOptions> ReadCostOptions(const std::string& license) override {
        optionReads.push_back(license);
        auto it = options.find(license);
        if (it == options.end()) return std::nullopt;
        return it->second;
    }
    // A license missing from maxima gets 1, where the two lookups above give nullopt, and the call
    // is not recorded.
    uint16_t ProfileMaximum(const std::string& license) override {
        auto it = maxima.find(license);
        return it == maxima.end() ? 1 : it->second;
    }
};

struct FakeProgress : ReportProgress {
    void Tick() override {
        ++ticks;
        // Here 0 means no cancelling, unlike cancelAfterTicks of RecordingScanHost, where 0
        // cancels at the first tick.
        if (cancelAtTick > 0 && ticks >= cancelAtTick) cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
    // Keeps the latest value; a test that needs the earlier ones must look between calls.
    void SetPercentage(int p) override { percentage = p; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& request) override {
        messages.push_back(request);
    }
    int ticks = 0;
    int cancelAtTick = 0;
    bool cancelled = false;
    int percentage = 0;
    std::vector<::qx::ui::MessageBoxRequest> messages;
};

}  // namespace qx::reports::testing
