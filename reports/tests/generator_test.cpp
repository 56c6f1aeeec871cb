/*
 * Drives the log generator and its damage tool through RunLogCommand with argument arrays such as
 * a command line would give, then reads the METER files they leave back through
 * reports::ScanLogFiles. What is checked is therefore what a report would see: record counts,
 * dates, lengths and the messages a scan shows. Tests that succeed start from Network(), which
 * wipes and rebuilds one directory per process, so two of them cannot run at the same time within
 * a process. Exit code 0 stands for a command carried out, 2 for one refused.
 */
#include "loggen/generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "loggen/log_command.h"
#include "reports/log_scan.h"

namespace qx::loggen {
namespace {

namespace fs = std::filesystem;

// A scan host that never cancels and keeps the text of each message. The list is not cleared
// between scans, so one check at the end of a test covers every scan that used the same host.
struct NullHost : reports::LogScanHost {
    void Tick(uint64_t, uint64_t) override {}
    bool Cancelled() const override { return false; }
    void ShowMessage(const ::qx::ui::MessageBoxRequest& r) override { messages.push_back(r.text); }
    void Beep() override {}
    std::vector<std::string> messages;
};

// The process ID keeps test processes running side by side apart. The path is the same on each
// call, so the removal also clears what a test left behind when a failed ASSERT ended it before
// its own clean-up.
fs::path Network() {
    fs::path root = fs::temp_directory_path() / ("qxloggen-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "servers/ALPHA/volumes/SYS/SYSTEM");
    // The network names its servers and volumes; only those are reached.
    std::ofstream(root / "network.json") << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
    return root;
}

TEST(Generator, EveryCodeOverMidnightAndNewYearInDateOrder) {
    fs::path network = Network();
    // Sixty days back from 2026-01-20 reaches late November 2025, so the range contains a New Year
    // for the month check below.
    std::string args[] = {"generate",   "ALPHA", "--network", network.string(), "--records", "6000",
                          "--archives", "2",     "--end",     "2026-01-20",     "--days",    "60",
                          "--seed",     "7"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must outlive the call and stay unchanged
    // until then.
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(RunLogCommand(static_cast<int>(argv.size()), argv.data()), 0);

    fs::path dir = network / "servers/ALPHA/volumes/SYS/SYSTEM";
    ASSERT_TRUE(fs::exists(dir / "METER.001"));
    ASSERT_TRUE(fs::exists(dir / "METER.LOG"));
    EXPECT_LT(fs::last_write_time(dir / "METER.001"), fs::last_write_time(dir / "METER.002"));
    EXPECT_LT(fs::last_write_time(dir / "METER.002"), fs::last_write_time(dir / "METER.LOG"));

    std::map<uint16_t, int> codes;
    int overMidnight = 0, overNewYear = 0, records = 0;
    NullHost host;
    std::vector<reports::LogFile> files;
    // Oldest first, the same order the write times above are held to. The 6000 records are the
    // total over these three files, not a count for each.
    for (const char* name : {"METER.001", "METER.002", "METER.LOG"})
        files.push_back({name, dir / name});
    int status = reports::ScanLogFiles(
        files,
        [&](const reports::UsageRecord& r) {
            ++records;
            ++codes[r.Code()];
            // Byte 1 is the day and byte 0 the month: a use over midnight differs in the day, one
            // over New Year goes from 12 to 1.
            if (r.Code() == 1 && r.InByte(1) != r.OutByte(1)) ++overMidnight;
            if (r.InByte(0) == 12 && r.OutByte(0) == 1) ++overNewYear;
        },
        host);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(records, 6000);
    // A code that never occurred is inserted here with a count of 0 and so fails the check.
    for (uint16_t code : {1, 201, 2, 3, 4, 5}) EXPECT_GT(codes[code], 0) << code;
    EXPECT_GT(overMidnight, 0);
    EXPECT_GE(overNewYear, 1);

    int before = 0;
    // The baseline has to be counted before the damage, because the archives hold part of the 6000
    // records.
    reports::ScanLogFiles(
        {{"METER.LOG", dir / "METER.LOG"}}, [&](const reports::UsageRecord&) { ++before; }, host);
    // The damage tool breaks the file in a way the scan repairs.
    std::string damage[] = {"damage",  "ALPHA",    "--network", network.string(), "--mode",
                            "garbage", "--record", "20",        "--count",        "2"};
    std::vector<char*> dargv;
    for (auto& a : damage) dargv.push_back(a.data());
    ASSERT_EQ(RunLogCommand(static_cast<int>(dargv.size()), dargv.data()), 0);
    int after = 0;
    EXPECT_EQ(reports::ScanLogFiles(
                  {{"METER.LOG", dir / "METER.LOG"}}, [&](const reports::UsageRecord&) { ++after; },
                  host),
              0);
    // Exactly the two damaged records are gone; their neighbours are still read.
    EXPECT_EQ(after, before - 2);
    for (const auto& m : host.messages) ADD_FAILURE() << m;
    fs::remove_all(network);
}

// Generated up to now (the default) or to a later end, the log never has a date after the
// time it was written, and up to now no record ends later than that.
TEST(Generator, NothingLaterThanTheTimeOfGeneration) {
    for (bool laterEnd : {false, true}) {
        fs::path network = Network();
        std::vector<std::string> args = {"generate",  "ALPHA", "--network", network.string(),
                                         "--records", "3000",  "--days",    "2",
                                         "--seed",    "3"};
        // This must come before the pointers are collected: inserting can move the strings and
        // leave earlier pointers dangling.
        if (laterEnd) args.insert(args.end(), {"--end", "2999-01-01"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // The two clock readings enclose the generation, so neither check depends on how long it
        // took.
        const std::time_t before = std::time(nullptr);
        ASSERT_EQ(RunLogCommand(static_cast<int>(argv.size()), argv.data()), 0);
        const std::time_t after = std::time(nullptr);

        const fs::path log = network / "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG";
        const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(log));
        EXPECT_LE(std::chrono::system_clock::to_time_t(
                      std::chrono::time_point_cast<std::chrono::system_clock::duration>(written)),
                  after)
            << (laterEnd ? "later end" : "default end");
        // With an end in 2999 only the file's write time is checked, not the dates of the records.
        if (laterEnd) {
            fs::remove_all(network);
            continue;
        }
        std::time_t latest = 0;
        NullHost host;
        reports::ScanLogFiles(
            {{"METER.LOG", log}},
            [&](const reports::UsageRecord& r) {
                latest = std::max(latest, reports::CalendarTime(reports::TimeOut(r)));
            },
            host);
        // The lower bound shows that the log reaches to within a day of now. It also fails when no
        // record was read, as latest is then still 0.
        EXPECT_GT(latest, before - 86400);
        EXPECT_LE(latest, after) << "no record ends in the future";
        fs::remove_all(network);
    }
}

// truncate halves the last record of the file, whatever --record says: the scan then reads
// every record but that one, and the file ends in the middle of it.
TEST(Generator, TruncateCutsTheLastRecordInHalf) {
    fs::path network = Network();
    std::string args[] = {"generate", "ALPHA",      "--network", network.string(), "--records",
                          "500",      "--archives", "0",         "--seed",         "5"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(RunLogCommand(static_cast<int>(argv.size()), argv.data()), 0);
    const fs::path log = network / "servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG";
    NullHost host;
    std::vector<int> lengths;
    // The lengths are collected in file order, so the last one belongs to the record that truncate
    // will cut.
    reports::ScanLogFiles(
        {{"METER.LOG", log}}, [&](const reports::UsageRecord& r) { lengths.push_back(r.length); },
        host);
    ASSERT_EQ(lengths.size(), 500u);
    const uint64_t size = fs::file_size(log);
    std::ifstream in(log, std::ios::binary);
    // The undamaged file is kept in memory so that each round starts from the same 500 records.
    const std::vector<char> original((std::istreambuf_iterator<char>(in)), {});
    in.close();

    for (const char* record : {"10", "499"}) {
        SCOPED_TRACE(record);
        std::string damage[] = {"damage", "ALPHA",    "--network", network.string(),
                                "--mode", "truncate", "--record",  record};
        std::vector<char*> dargv;
        for (auto& a : damage) dargv.push_back(a.data());
        ASSERT_EQ(RunLogCommand(static_cast<int>(dargv.size()), dargv.data()), 0);
        const int last = lengths.back();
        // The half that is kept is rounded down: a last record of 33 bytes keeps 16 and the file
        // shrinks by 17.
        EXPECT_EQ(fs::file_size(log), size - static_cast<uint64_t>(last - last / 2));
        int records = 0;
        EXPECT_EQ(reports::ScanLogFiles(
                      {{"METER.LOG", log}}, [&](const reports::UsageRecord&) { ++records; }, host),
                  0);
        EXPECT_EQ(records, 499);
        // The stream closes at the end of the round, which writes the bytes out before the next
        // damage command opens the file.
        std::ofstream restore(log, std::ios::binary | std::ios::trunc);  // for the next round
        restore.write(reinterpret_cast<const char*>(original.data()),
                      static_cast<std::streamsize>(original.size()));
    }
    EXPECT_TRUE(host.messages.empty());
    fs::remove_all(network);
}

// Each row has one thing to refuse: an unknown kind, a path or a file name that climbs out with
// "..", and an unknown command.
TEST(Generator, RefusesBadArgumentsAndPathsOutsideTheVolume) {
    fs::path network = Network();
    std::string bad[][6] = {
        {"generate", "ALPHA", "--network", network.string(), "--kind", "os2"},
        {"generate", "ALPHA", "--network", network.string(), "--path", "SYS:\\..\\.."},
        {"damage", "ALPHA", "--network", network.string(), "--file", "..\\X"},
        {"frobnicate", "ALPHA", "", "", "", ""},
    };
    for (auto& args : bad) {
        std::vector<char*> argv;
        for (auto& a : args)
            if (!a.empty()) argv.push_back(a.data());
        EXPECT_EQ(RunLogCommand(static_cast<int>(argv.size()), argv.data()), 2) << args[0];
    }
    fs::remove_all(network);
}

}  // namespace
}  // namespace qx::loggen
