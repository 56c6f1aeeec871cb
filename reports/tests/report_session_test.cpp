// The report on the current server: METER_PATH, the NetWare file search, the volumes of the
// network, the items from the directory, OPTIONS for the cost report.
#include "reports/session/report_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "reports/report_dates.h"
#include "reports/report_engine.h"
#include "test_support.h"
#include "testing/fake_bindery.h"

namespace qx::reports {
namespace {

using qx::testing::FakeBindery;
using qx::testing::TextSegment;

// Sets up two views of one folder: the fake bindery and file search speak of SYS:\SYSTEM on ALPHA,
// while logDir_ is where that path lies on the host. The tests write real files there and expect
// them back under both names.
class ReportSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("QX_NETWORK", dir_.path().c_str(), 1);
        logDir_ = dir_.path() / "servers/ALPHA/volumes/SYS/SYSTEM";
        std::filesystem::create_directories(logDir_);
        // The network names its servers and volumes; only those are reached.
        std::ofstream(dir_.path() / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
        bindery_.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "METER_PATH",
                             {TextSegment("SYS:\\SYSTEM")});
        excel_ = bindery_.AddObject("EXCEL", net::kTypeLicenseProfile);
        alice_ = bindery_.AddObject("ALICE", net::kTypeUser);
        // Bytes 60 and 62 come back as the 10 and 100 of the cost line in the first test; the rest
        // stays zero.
        net::Segment options{};
        options[60] = 10;
        options[62] = 100;
        bindery_.SetProperty("EXCEL", net::kTypeLicenseProfile, "OPTIONS", {options});
        // The NetWare file search over the volume folder.
        bindery_.nw.NW_FileSearchInitialize = [this](uint16_t, uint8_t, const char* path, uint8_t*,
                                                     uint16_t*, uint16_t* sequence, uint8_t*) {
            searched_ = path;
            *sequence = 0;
            return uint16_t{0};
        };
        bindery_.nw.NW_FileSearchContinue = [this](uint16_t, uint8_t, uint16_t, uint16_t* sequence,
                                                   uint8_t, const char*, NWFileEntry* entry) {
            // The folder is read afresh on each call and the sequence picks the entry, so files
            // written after SetUp are found, but the folder must not change in the middle of a
            // search. Past the last entry, or at once in an empty folder, the nonzero code ends
            // it.
            std::vector<files::DirectoryEntry> found;
            files::SearchDirectory(logDir_, "METER.*", false, &found);
            if (*sequence >= found.size()) return uint16_t{0x89FF};
            const auto& f = found[*sequence];
            std::strncpy(entry->name, f.name.c_str(), sizeof entry->name - 1);
            entry->size = static_cast<uint32_t>(f.size);
            // Just the date is passed on, so files whose order matters are written on different
            // days.
            entry->lastWriteDate = files::DosDate(f.lastWrite);
            ++*sequence;
            return uint16_t{0};
        };
    }
    // The variable belongs to the whole process and would otherwise reach tests that run later.
    void TearDown() override { ::unsetenv("QX_NETWORK"); }

    void WriteLog(const char* name, uint32_t user, std::time_t lastWrite) {
        std::vector<uint8_t> bytes;
        loggen::AppendRecord(testing::Use(excel_, user, 2026, {3, 2, 9, 0}, {3, 2, 10, 0}),
                             loggen::IdOrder::MostSignificantFirst, &bytes);
        testing::WriteBytes(logDir_ / name, bytes);
        // The file clock may count from another epoch than time_t, so the age is worked out in
        // seconds and taken off the file clock's own now: a lastWrite three days back gives
        // 259200. This follows the write, which would set the time anew.
        std::filesystem::last_write_time(logDir_ / name,
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::seconds(std::time(nullptr) - lastWrite));
    }

    testing::TempDir dir_;
    std::filesystem::path logDir_;
    FakeBindery bindery_;
    uint32_t excel_ = 0, alice_ = 0;
    std::string searched_;
};

TEST_F(ReportSessionTest, AllFilesOldestFirstThroughTheFileSearch) {
    const std::time_t now = std::time(nullptr);
    WriteLog("METER.001", alice_, now - 3 * 86400);  // newer than METER.002
    WriteLog("METER.002", alice_, now - 9 * 86400);
    // No such user is in the bindery, so the items gathered below hold ALICE alone.
    WriteLog("METER.LOG", 0x0BADu, now);
    session::ReportSession session(bindery_.Context(), "*All METER.??? Files Selected*");
    std::vector<std::string> order;
    ASSERT_TRUE(session.ListLogFiles(LogListForm::Order, &order));
    EXPECT_EQ(searched_, "SYS:\\SYSTEM\\");
    ASSERT_EQ(order.size(), 3u);
    // Nine days old comes before three: the file time decides, not the number in the name.
    EXPECT_EQ(FileNameOfOrderLine(order[0]), "METER.002");
    EXPECT_EQ(FileNameOfOrderLine(order[1]), "METER.001");

    testing::RecordingScanHost host;
    std::vector<LogFile> files;
    ASSERT_TRUE(session.CollectFiles(host, &files));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].consolePath, "SYS:\\SYSTEM\\METER.002");
    EXPECT_EQ(files[0].hostPath, logDir_ / "METER.002");

    ReportItems items = session.GatherItems();
    ASSERT_EQ(items.licenses.size(), 1u);
    EXPECT_EQ(items.licenses[0].name, "EXCEL");
    EXPECT_EQ(items.licenses[0].id, excel_);
    ASSERT_EQ(items.users.size(), 1u);

    ReportParams params;
    params.type = ReportType::CostSavings;
    params.commaDelimited = true;
    session::StoreReportEnvironment env(bindery_.Context());
    testing::FakeProgress progress;
    StringReportOutput out;
    ReportRun run(params, items, out, env, progress, session.Server());
    ReportRunResult result = RunReport(run, files);
    EXPECT_EQ(result.status, 0);
    // 10 × 100 = 1000 for the license; with 1 in use, 10 − 1 = 9 are left over, and 9 × 100 = 900
    // is repeated in the total line.
    EXPECT_EQ(out.Text(), "EXCEL,10,100,1000,1,9,900,\n**,900,***\n");
}

TEST_F(ReportSessionTest, OutputNamesAndAMissingLogPath) {
    bindery_.nw.NW_GetConnectionNumber = [](uint16_t, uint16_t* station) {
        *station = 0x1A2B;
        return uint16_t{0};
    };
    session::ReportSession session(bindery_.Context(), "METER.LOG");
    // Station 0x1A2B is 1a2b in hex, and the extension keeps its first three characters. A preview
    // ignores the name passed in; otherwise that name comes back unchanged.
    EXPECT_EQ(session.OutputFileName(true, "SORTRPT.001"), "SYS:\\SYSTEM\\PREVIEW.1a2");
    EXPECT_EQ(session.OutputFileName(false, "SORTRPT.001"), "SORTRPT.001");

    // A bindery without METER_PATH: collecting fails with one message rather than giving an empty
    // list.
    FakeBindery empty;
    session::ReportSession none(empty.Context(), "METER.LOG");
    testing::RecordingScanHost host;
    std::vector<LogFile> files;
    EXPECT_FALSE(none.CollectFiles(host, &files));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "METER.LOG Path has not been defined, nothing to report.");
}

// The flag puts the day first. Short years are filled up, 99 to 1999, 26 to 2026 and 3 to 2003,
// while a year written in full is refused. Dots and slashes both separate, and there must be
// exactly three parts.
TEST(ReportDates, BothOrdersAndTheRangeTimes) {
    testing::FixedZone zone("UTC");
    ReportDate d;
    EXPECT_TRUE(ParseReportDate("12/31/99", false, &d));
    EXPECT_EQ(d.year, 1999);
    EXPECT_FALSE(ParseReportDate("31/12/99", false, &d));
    EXPECT_TRUE(ParseReportDate("31.12.26", true, &d));
    EXPECT_EQ(d.year, 2026);
    EXPECT_TRUE(ParseReportDate("1.2.3", false, &d));
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.year, 2003);
    EXPECT_FALSE(ParseReportDate("1/2", false, &d));
    EXPECT_FALSE(ParseReportDate("1/2/3/4", false, &d));
    EXPECT_FALSE(ParseReportDate("12/31/1999", false, &d));
    std::time_t start, end;
    // A range of one day stays within the day of the given time: it starts 39600 seconds (11
    // hours) before noon and ends 39599 after it.
    PastDaysRange(1, 1797768000, &start, &end);  // 20 December 2026, noon
    EXPECT_EQ(start, 1797728400);                // 01:00:00 that day
    EXPECT_EQ(end, 1797807599);                  // 22:59:59 that day
}

}  // namespace
}  // namespace qx::reports
