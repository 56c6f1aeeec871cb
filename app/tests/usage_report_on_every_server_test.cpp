// A usage report as an administrator runs it on each kind of server of the demo network, in the
// whole console on the headless host: the server made current, every METER.* file chosen, then
// "&Printed Usage Reports" (command 887): the license summary for the past 30 days with
// "Preview Report", OK, the print preview, "&Print" on the host's printer, "E&xit". The preview
// and the printed pages name the server and the user, and each license's line carries what the
// server's METER.* files, read on their own, say of that license in the range.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "acceptance_console.h"
#include "reports/ui/preview_window.h"
#include "reports/ui/usage_report_dialog.h"

namespace qx::app::testing {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::DrawCall;
using ::qx::ui::RecordingCanvas;

constexpr int kReportDays = 30;

std::vector<std::string> TextsOf(const RecordingCanvas& canvas) {
    std::vector<std::string> texts;
    for (const DrawCall& c : canvas.Calls())
        if (c.op == DrawCall::Op::TextOut) texts.push_back(c.text);
    return texts;
}

bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// "November 22, 2026".
std::string DateLine(std::time_t at) {
    std::tm tm{};
    localtime_r(&at, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%B %e, %Y", &tm);
    std::string line = text;
    if (const size_t blank = line.find("  "); blank != std::string::npos) line.erase(blank, 1);
    return line;
}

// The figures of a summary line ("NAME  63 days  6:05  813  30  65  34  25"): executions,
// queued, purged, rejected, maximum.
std::optional<SummaryCounts> SummaryFigures(const std::string& line, const std::string& license) {
    std::istringstream in(line);
    std::string name, days, word, time;
    SummaryCounts c;
    if (!(in >> name >> days >> word >> time >> c.executions >> c.queued >> c.purged >>
          c.rejected >> c.maximum))
        return std::nullopt;
    if (name != license || word.rfind("day", 0) != 0) return std::nullopt;
    return c;
}

class UsageReportOnEveryServer : public ServerConsole {};

TEST_P(UsageReportOnEveryServer, LicenseSummaryPreviewedAndPrinted) {
    EnterServer();
    if (HasFatalFailure()) return;

    std::string caption;
    bool previewedWhileDefining = false;
    host.AnswerDialog(reports::ui::UsageReportDialog::kTemplate, [&](ui::Dialog& d) {
        caption = d.Caption();
        d.UserChoosePage(1);
        d.UserClick(reports::ui::kDefLicenseSummary);
        d.UserChoosePage(3);
        d.UserClick(reports::ui::kDefPast);
        d.UserType(reports::ui::kDefPastDays, std::to_string(kReportDays));
        d.UserChoosePage(2);
        EXPECT_TRUE(d.IsChecked(reports::ui::kDefPreview));
        d.UserClick(reports::ui::kDefOk);
        previewedWhileDefining = host.FindWindow(reports::ui::kPrintPreviewClass) != nullptr;
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdUsageReports);
    EXPECT_EQ(caption, "Define Usage Report [" + server + "]");
    EXPECT_TRUE(previewedWhileDefining);
    EXPECT_EQ(host.DialogsRun(), (std::vector<std::string>{"300", "PRINT_RPT"}));
    ASSERT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    ui::Window* preview = host.FindWindow(reports::ui::kPrintPreviewClass);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Caption(), "Quorumix Print Preview");

    const std::string user = server == "CHARLIE" ? "ADMINISTRATOR" : "SUPERVISOR";
    const std::vector<std::string> shown = TextsOf(*host.PaintWindow(*preview));
    EXPECT_TRUE(HasText(shown, "File Server:    " + server)) << ::testing::PrintToString(shown);
    EXPECT_TRUE(HasText(shown, "Requested by:   " + user)) << ::testing::PrintToString(shown);

    preview->UserCommand(reports::ui::kPreviewPrintCommand);
    EXPECT_EQ(host.DialogsRun().back(), "PRINT_RPT_PP");
    ASSERT_EQ(host.Printed().size(), 1u) << ::testing::PrintToString(Texts());
    const ui::headless::PrintedDocument& job = host.Printed()[0];
    EXPECT_EQ(job.name, "QUORUMIX Print document");
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(job.pages.size(), 1u) << "a summary of a few licenses is one page";
    const std::vector<std::string> printed = TextsOf(*job.pages[0]);
    // "Report for past 30 days": 01:00:00 29 days before today to 22:59:59 today.
    const std::time_t start = TodayAt(kReportDays - 1, 1, 0, 0), end = TodayAt(0, 22, 59, 59);
    EXPECT_TRUE(HasText(printed, "Type of Report: Summary of License use Report"));
    EXPECT_TRUE(HasText(printed, "File Server:    " + server));
    EXPECT_TRUE(HasText(printed, "Requested by:   " + user));
    EXPECT_TRUE(
        HasText(printed, "Report Dates:   " + DateLine(start) + " through " + DateLine(end)))
        << ::testing::PrintToString(printed);

    for (const std::string& license : GetParam().loggedLicenses) {
        SCOPED_TRACE(license);
        const SummaryCounts expected =
            SummaryOfLicense(records, LicenseId(license), GetParam().order, start, end);
        ASSERT_GT(expected.executions, 0u) << "the demo's log has uses in the last 30 days";
        std::optional<SummaryCounts> line;
        for (const std::string& text : printed)
            if ((line = SummaryFigures(text, license))) break;
        ASSERT_TRUE(line) << "no line of " << license << " in "
                          << ::testing::PrintToString(printed);
        EXPECT_EQ(line->executions, expected.executions);
        EXPECT_EQ(line->queued, expected.queued);
        EXPECT_EQ(line->purged, expected.purged);
        EXPECT_EQ(line->rejected, expected.rejected);
        EXPECT_EQ(line->maximum, expected.maximum);
    }

    // Exit: the preview's file goes with the window.
    std::vector<fs::path> previewFiles;
    for (const auto& entry : fs::directory_iterator(LogDirectory(server)))
        if (entry.path().filename().string().rfind("PREVIEW.", 0) == 0)
            previewFiles.push_back(entry.path());
    EXPECT_EQ(previewFiles.size(), 1u) << "the report's preview file in the log directory";
    preview->UserCommand(reports::ui::kPreviewExitCommand);
    EXPECT_EQ(host.FindWindow(reports::ui::kPrintPreviewClass), nullptr);
    for (const fs::path& file : previewFiles) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

INSTANTIATE_TEST_SUITE_P(DemoServers, UsageReportOnEveryServer, ::testing::ValuesIn(kDemoServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             return std::string(info.param.server);
                         });

}  // namespace
}  // namespace qx::app::testing
