// Printing through the real print system: the console's default printer on the Qt host is a
// CUPS queue of a private scheduler (scripts/with_private_cups.sh runs this test), and a
// report printed on it arrives at the queue's backend as a document of one page per report
// page, every page with its text and its page number, in Liberation Mono although the test's
// own home prefers another monospaced family (testing/fonts_home.h).
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "catalog/console_resources.h"
#include "pdf_text.h"
#include "reports/ui/preview_pages.h"
#include "summary_report_text.h"
#include "test_support.h"
#include "testing/fonts_home.h"
#include "ui/qt/qt_host.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;

// The first job file the capture backend wrote, waiting at most `seconds` for it.
fs::path AwaitCapturedJob(const fs::path& captureDir, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The backend writes job-N.part and renames it to job-N when the job is all there.
        for (const auto& entry : fs::directory_iterator(captureDir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("job-") && !name.ends_with(".part")) return entry.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

struct PrintingThroughCups : ::testing::Test {
    void SetUp() override {
        if (std::getenv("QX_CUPS_UNAVAILABLE"))
            GTEST_SKIP() << "no CUPS scheduler on this machine (cups-daemon)";
        const char* capture = std::getenv("QX_CUPS_CAPTURE_DIR");
        if (!capture || !std::getenv("CUPS_SERVER"))
            GTEST_SKIP() << "run through scripts/with_private_cups.sh";
        captureDir = capture;
        qx::testing::UseFontsHome(dir.path() / "home", qx::testing::FontsHome::UserPrefersOthers);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "reports_cups_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        host = std::make_unique<::qx::ui::qt::QtHost>(res::ConsoleResources());
    }

    fs::path captureDir;
    testing::TempDir dir;
    std::unique_ptr<::qx::ui::qt::QtHost> host;
};

TEST_F(PrintingThroughCups, AReportPrintedOnTheDefaultPrinterReachesTheQueueWhole) {
    const fs::path file = dir.path() / "PREVIEW.007";
    std::ofstream(file, std::ios::binary) << testing::SummaryReport(3);

    std::unique_ptr<::qx::ui::PrintJob> job = host->OpenDefaultPrinter();
    ASSERT_NE(job, nullptr) << "the scheduler's default queue is the console's default printer";
    ui::PreviewPager pager;
    std::unique_ptr<::qx::ui::ImageSurface> measure = host->CreateImage(::qx::ui::Size{1, 1});
    ASSERT_TRUE(pager.Open(file.string(), job->Caps(), measure->Surface()));
    ASSERT_EQ(ui::PrintPreviewPages(*job, pager, nullptr), ui::PreviewPrinted::Printed);
    job.reset();

    const fs::path captured = AwaitCapturedJob(captureDir, 60);
    ASSERT_FALSE(captured.empty()) << "no job reached the queue's backend";
    std::ifstream in(captured, std::ios::binary);
    std::string magic(5, '\0');
    in.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-") << "the print system got the document Qt rendered";

    EXPECT_EQ(testing::PdfPageCount(captured.string()), 3);
    for (const std::string& font : testing::PdfFontNames(captured.string()))
        EXPECT_NE(font.find("LiberationMono"), std::string::npos) << font;
    for (int page = 1; page <= 3; ++page) {
        const std::string text = testing::PdfPageText(captured.string(), page);
        EXPECT_NE(text.find("Type of Report: Summary of License use Report"), std::string::npos)
            << "page " << page << ":\n"
            << text;
        EXPECT_NE(text.find("LICENSE_" + std::to_string(40 * (page - 1) + 1)), std::string::npos)
            << "page " << page;
        EXPECT_TRUE(std::regex_search(text, std::regex("Page +" + std::to_string(page) + "\\b")))
            << "page " << page << " keeps its number:\n"
            << text;
    }
}

}  // namespace
}  // namespace qx::reports
