/*
 * Runs the usage report against a temporary network directory and a fake bindery, with a headless
 * host in place of a screen. The fixture writes a log of identical one-hour uses; each test opens
 * a session on it, gathers the report items and passes both to the run with a request. The tests
 * then check the outcome, the output file and what the host recorded, for a completed preview, a
 * cancelled one and an output file that cannot be created.
 */
#include "reports/ui/usage_report_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalog/console_resources.h"
#include "test_support.h"
#include "testing/fake_bindery.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

struct UsageReportRunTest : ::testing::Test {
    void SetUp() override {
        ::setenv("QX_NETWORK", dir.path().c_str(), 1);
        // The directory on this machine behind SYS:\SYSTEM on ALPHA, the METER_PATH set below; the
        // two must agree for the session to find METER.LOG.
        logDir = dir.path() / "servers/ALPHA/volumes/SYS/SYSTEM";
        std::filesystem::create_directories(logDir);
        // The network names its servers and volumes; only those are reached.
        std::ofstream(dir.path() / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
        bindery.SetProperty("QUORUMIX_ADMIN", net::kTypeAdminObject, "METER_PATH",
                            {qx::testing::TextSegment("SYS:\\SYSTEM")});
        // The fake assigns the id, so the profile is added before the records that carry it are
        // built.
        excel = bindery.AddObject("EXCEL", net::kTypeLicenseProfile);
        // The station number becomes the preview file's extension: 7 gives PREVIEW.007.
        bindery.nw.NW_GetConnectionNumber = [](uint16_t, uint16_t* station) {
            *station = 7;
            return uint16_t{0};
        };
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 3000; ++i)
            loggen::AppendRecord(testing::Use(excel, 5, 2026, {3, 2, 9, 0}, {3, 2, 10, 0}),
                                 loggen::IdOrder::MostSignificantFirst, &bytes);
        testing::WriteBytes(logDir / "METER.LOG", bytes);
    }
    // The environment belongs to the whole process, so a value left set would point later tests at
    // a deleted directory.
    void TearDown() override { ::unsetenv("QX_NETWORK"); }

    testing::TempDir dir;
    std::filesystem::path logDir;
    qx::testing::FakeBindery bindery;
    uint32_t excel = 0;
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    console::helpers::ProgressState progress;
};

TEST_F(UsageReportRunTest, PreviewFileInTheLogDirectory) {
    session::ReportSession session(bindery.Context(), "METER.LOG");
    ReportItems items = session.GatherItems();
    // The preview flag keeps its default here, which sends the output to the log directory without
    // a typed name.
    ui::UsageReportRequest request;
    request.params.commaDelimited = true;
    ui::UsageReportOutcome outcome = ui::RunUsageReport(host, 0, session, progress, items, request);
    EXPECT_EQ(outcome.outputName, "SYS:\\SYSTEM\\PREVIEW.007");
    EXPECT_EQ(outcome.hostPath, (logDir / "PREVIEW.007").string());
    EXPECT_TRUE(outcome.result.printed);
    const auto bytes = testing::ReadBytes(logDir / "PREVIEW.007");
    // 3000 uses of one hour: 125 days.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "EXCEL,125,0,0,3000,0,0,0,1,\n***\n");
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"PRINT_RPT"}));
}

TEST_F(UsageReportRunTest, CancelWritesTheAbortLineAndNoEndOfReport) {
    session::ReportSession session(bindery.Context(), "METER.LOG");
    ReportItems items = session.GatherItems();
    ui::UsageReportRequest request;
    request.params.type = ReportType::Detail;
    request.params.commaDelimited = true;
    host.AnswerMessageBox("Do you wish to stop processing the report?",
                          ::qx::ui::MessageAnswer::Ok);
    // Posted before the run because the call returns only when the report is over; progress.window
    // is read when the task runs, not here.
    host.Post([&] { progress.window->UserClick(2); });
    ui::UsageReportOutcome outcome = ui::RunUsageReport(host, 0, session, progress, items, request);
    EXPECT_TRUE(outcome.result.cancelled);
    auto bytes = testing::ReadBytes(logDir / "PREVIEW.007");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\n\n!!..Report Prematurely Aborted by Operator..!!\n\f"),
              std::string::npos);
    // Three asterisks close a completed report, as the preview test shows.
    EXPECT_EQ(text.find("***"), std::string::npos);
}

TEST_F(UsageReportRunTest, AnOutputFileThatCannotBeCreated) {
    session::ReportSession session(bindery.Context(), "METER.LOG");
    ReportItems items = session.GatherItems();
    ui::UsageReportRequest request;
    request.preview = false;
    // The parent directories are never created, so opening the file fails.
    request.typedName = (dir.path() / "no/such/dir/SORTRPT.001").string();
    ui::UsageReportOutcome outcome = ui::RunUsageReport(host, 0, session, progress, items, request);
    EXPECT_TRUE(outcome.outputFailed);
    EXPECT_EQ(host.Beeps(), 1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text, "Output file cannot be opened.");
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, request.typedName);
    // The failure comes before the PRINT_RPT dialog is run.
    EXPECT_TRUE(host.DialogsRun().empty());
}

}  // namespace
}  // namespace qx::reports
