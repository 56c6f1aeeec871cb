// Graphs printed through the real print system: the Qt host's default printer is the colour
// queue of a private CUPS scheduler (scripts/with_private_cups.sh runs this test). A daily
// graph printed there reaches the queue with its green and red bars in colour, and a job the
// queue refuses comes back as a job that did not start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "catalog/console_resources.h"
#include "console/helpers/shared_brushes.h"
#include "graphs/ui/daily_graph_drawing.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/graph_printing.h"
#include "testing/private_cups.h"
#include "testing/run_program.h"
#include "ui/qt/qt_host.h"

namespace qx::graphs::ui {
namespace {

namespace fs = std::filesystem;
using qx::testing::kPrivateCupsQueue;
using qx::testing::RunCupsAdmin;

// A busy day: uses in every half hour up to 999, queues in the afternoon.
LocalDay BusyDay() {
    LocalDay day;
    for (int s = 0; s < kHalfHoursPerDay; ++s) {
        day.inUse[s] = static_cast<uint16_t>(999 * (s + 1) / kHalfHoursPerDay);
        day.queued[s] = static_cast<uint16_t>(s >= 24 ? 400 : 0);
    }
    day.maxInUse = 999;
    day.maxQueued = 400;
    return day;
}

struct Colours {
    int green = 0;
    int red = 0;
};

// The pixels of the page that are clearly green or clearly red (a grey page has none).
Colours CountColours(const QImage& page) {
    Colours n;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.green() > 180 && c.red() < 90 && c.blue() < 90) ++n.green;
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n.red;
        }
    return n;
}

struct GraphPrintingThroughCups : ::testing::Test {
    void SetUp() override {
        if (auto why = qx::testing::PrivateCupsUnavailable()) GTEST_SKIP() << *why;
        captureDir = qx::testing::PrivateCupsCaptureDir();
        // Each test reads only its own job.
        for (const auto& entry : fs::directory_iterator(captureDir)) fs::remove_all(entry.path());
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "graphs_cups_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        host = std::make_unique<::qx::ui::qt::QtHost>(res::ConsoleResources());
    }
    void TearDown() override {
        // The next test finds the queue as the scheduler started it.
        RunCupsAdmin("cupsaccept", {kPrivateCupsQueue});
        RunCupsAdmin("cupsenable", {kPrivateCupsQueue});
    }

    // Prints the busy day on the default printer, as the daily graph's "&Print" draws it.
    bool PrintBusyDay() {
        std::unique_ptr<::qx::ui::PrintJob> job = host->OpenDefaultPrinter();
        EXPECT_NE(job, nullptr) << "the scheduler's default queue is the console's printer";
        if (!job) return false;
        const LocalDay day = BusyDay();
        const DayDrawing drawing{.brushes = &brushes, .local = &day, .print = true};
        return PrintGraphPage(*job, kLocalHistoryDocument,
                              [&](::qx::ui::Canvas& page, ::qx::ui::DeviceCaps caps) {
                                  page.SetMapping(GraphPageMapping(caps));
                                  DrawDay(page, drawing);
                              });
    }

    fs::path captureDir;
    console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    std::unique_ptr<::qx::ui::qt::QtHost> host;
};

TEST_F(GraphPrintingThroughCups, ADailyGraphReachesAColourQueueInColour) {
    ASSERT_TRUE(PrintBusyDay());
    const fs::path captured = qx::testing::AwaitCapturedJob(captureDir, 60);
    ASSERT_FALSE(captured.empty()) << "no job reached the queue's backend";

    const fs::path prefix = captureDir / "rendered";
    qx::testing::ProgramOptions options;
    options.timeoutMs = 60000;
    const auto rendered =
        qx::testing::RunProgram({"/usr/bin/pdftoppm", "-r", "40", "-png", "-singlefile",
                                 captured.string(), prefix.string()},
                                {}, options);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    const QImage page(QString::fromStdString(prefix.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    const Colours colours = CountColours(page);
    EXPECT_GT(colours.green, 50) << "the in-use bars and text are green on paper";
    EXPECT_GT(colours.red, 20) << "the queue/reject bars are red on paper";
}

TEST_F(GraphPrintingThroughCups, AJobTheQueueRefusesDoesNotCountAsPrinted) {
    ASSERT_EQ(RunCupsAdmin("cupsreject", {"-r", "paper jam", kPrivateCupsQueue}), 0);
    EXPECT_FALSE(PrintBusyDay()) << "the job never reached the queue";
    EXPECT_TRUE(qx::testing::AwaitCapturedJob(captureDir, 1).empty());
}

}  // namespace
}  // namespace qx::graphs::ui
