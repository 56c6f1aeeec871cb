// Small hand-built logs for the history tests: records from events, a scan host that can
// cancel, and a fixed time zone so calendar times are the same everywhere.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphs/history_gathering.h"
#include "loggen/meter_record.h"
#include "testing/scratch.h"

namespace qx::graphs::testing {

using qx::testing::FixedZone;

// A directory of the running test's own.
class TempLogDir : public qx::testing::TestDirectory {
public:
    TempLogDir() : TestDirectory("qxgraphs") {}
};

inline loggen::MeterEvent Event(uint16_t code, uint32_t license, uint32_t user, int year,
                                loggen::MinuteStamp in, loggen::MinuteStamp out, int16_t inUse) {
    loggen::MeterEvent e;
    e.code = code;
    e.licenseId = license;
    e.userId = user;
    e.yearByte = loggen::YearByteOf(year);
    e.in = in;
    e.out = (code == 2 || code == 3) ? loggen::MinuteStamp{} : out;
    e.network = 0x0000ABCD;
    e.node = {0, 0, 0x1B, 0x2C, 0x3D, 0x4E};
    e.inUse = inUse;
    return e;
}

inline void WriteLog(const std::filesystem::path& path,
                     const std::vector<loggen::MeterEvent>& events,
                     loggen::IdOrder order = loggen::IdOrder::LeastSignificantFirst) {
    std::vector<uint8_t> bytes;
    for (const loggen::MeterEvent& e : events) loggen::AppendRecord(e, order, &bytes);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct ScanHost : reports::LogScanHost {
    void Tick(uint64_t, uint64_t) override {
        ++ticks;
        if (cancelAfterTicks > 0 && ticks >= cancelAfterTicks) cancelled = true;
    }
    bool Cancelled() const override { return cancelled; }
    void ShowMessage(const ui::MessageBoxRequest& request) override { messages.push_back(request); }
    void Beep() override {}
    // The threaded scan's counting: every record ticks.
    uint32_t RecordsUntilTick() const { return 1; }
    void SkipRecords(uint32_t) {}

    int ticks = 0;
    int cancelAfterTicks = -1;  // > 0: the tick of that record sets the cancel flag
    bool cancelled = false;
    std::vector<ui::MessageBoxRequest> messages;
};

// "NAME\t" and the three fields, as the tally list holds a user before any gathering.
inline std::string TallyText(const std::string& name, uint32_t id) {
    return TallyEntry{name + "\t", id, 0, 0}.Text();
}

inline std::time_t At(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

}  // namespace qx::graphs::testing
