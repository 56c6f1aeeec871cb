// Printing through the real print system: the console's default printer on the Qt host is a
// CUPS queue of a private scheduler (scripts/with_private_cups.sh runs this test), and a
// report printed on it arrives at the queue's backend as a document of one page per report
// page, every page with its text and its page number, in Liberation Mono although the test's
// own home prefers another monospaced family (testing/fonts_home.h); a queue that refuses the
// job (its administrator ran cupsreject) makes the printing a job that did not start.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "catalog/console_resources.h"
#include "pdf_text.h"
#include "reports/ui/preview_pages.h"
#include "summary_report_text.h"
#include "test_support.h"
#include "testing/fonts_home.h"
#include "testing/private_cups.h"
#include "ui/qt/qt_host.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;

struct PrintingThroughCups : ::testing::Test {
    void SetUp() override {
        if (auto why = qx::testing::PrivateCupsUnavailable()) GTEST_SKIP() << *why;
        captureDir = qx::testing::PrivateCupsCaptureDir();
        // Each test reads only its own job.
        for (const auto& entry : fs::directory_iterator(captureDir)) fs::remove_all(entry.path());
        qx::testing::UseFontsHome(dir.path() / "home", qx::testing::FontsHome::UserPrefersOthers);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "reports_cups_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        host = std::make_unique<::qx::ui::qt::QtHost>(res::ConsoleResources());
    }
    void TearDown() override {
        // The next test finds the queue as the scheduler started it.
        qx::testing::RunCupsAdmin("cupsaccept", {qx::testing::kPrivateCupsQueue});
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

    const fs::path captured = qx::testing::AwaitCapturedJob(captureDir, 60);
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

TEST_F(PrintingThroughCups, AReportTheQueueRefusesIsAJobThatDidNotStart) {
    const fs::path file = dir.path() / "PREVIEW.007";
    std::ofstream(file, std::ios::binary) << testing::SummaryReport(2);
    ASSERT_EQ(qx::testing::RunCupsAdmin("cupsreject",
                                        {"-r", "out of paper", qx::testing::kPrivateCupsQueue}),
              0);

    std::unique_ptr<::qx::ui::PrintJob> job = host->OpenDefaultPrinter();
    ASSERT_NE(job, nullptr) << "a refusing queue is still the default printer";
    ui::PreviewPager pager;
    std::unique_ptr<::qx::ui::ImageSurface> measure = host->CreateImage(::qx::ui::Size{1, 1});
    ASSERT_TRUE(pager.Open(file.string(), job->Caps(), measure->Surface()));
    EXPECT_EQ(ui::PrintPreviewPages(*job, pager, nullptr), ui::PreviewPrinted::CouldNotStart)
        << "the preview says \"Unable to start print job\" for it";
    job.reset();
    EXPECT_TRUE(qx::testing::AwaitCapturedJob(captureDir, 1).empty()) << "nothing was printed";
}

}  // namespace
}  // namespace qx::reports
