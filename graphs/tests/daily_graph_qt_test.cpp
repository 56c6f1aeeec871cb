// The daily activity graph on the Qt host, offscreen, on the demo network's logs: the busiest
// license of ALPHA gathered over the demo's months, its busiest day grabbed as the window shows
// it (<build>/ui-snapshots/daily_graph.png), in the in-use view (daily_graph_toggled.png), and
// printed through a PDF printer standing in for the default one, rendered with pdftoppm
// (daily_graph_printed.png), and a day without uses (daily_graph_no_activity.png) — pictures
// for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/helpers/shared_brushes.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "gathering_support.h"
#include "graphs/history_gathering.h"
#include "graphs/ui/daily_graph_drawing.h"
#include "graphs/ui/daily_graph_names.h"
#include "graphs/ui/daily_graph_window.h"
#include "net/directory_types.h"
#include "reports/session/report_session.h"
#include "strings/string_ids.h"
#include "strings/string_table.h"
#include "testing/console_on_network.h"
#include "testing/qt_snapshots.h"
#include "testing/run_program.h"
#include "ui/qt/qt_host.h"

namespace qx::graphs::ui {
namespace {

const std::string kSnapshots = QX_SNAPSHOT_DIR;
const char* const kAlphaLicenses[] = {"WORDPERFECT", "LOTUS123", "AUTOCAD", "DBASE", "PROCOMM"};

// The Qt host whose default printer is a PDF file.
class PdfPrinterHost : public ::qx::ui::qt::QtHost {
public:
    using QtHost::QtHost;
    std::unique_ptr<::qx::ui::PrintJob> OpenDefaultPrinter() override {
        return OpenPdfPrinter(pdfPath);
    }
    std::string pdfPath;
};

class DailyGraphOnQt : public qx::testing::ConsoleCoreOnNetwork {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("graphs_daily_qt_tests"); }
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
    void SetUp() override {
        ConsoleCoreOnNetwork::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/false, host, windowHooks));
        session = std::make_unique<console::ConsoleSession>(*context, host);
        session->currentLogChoice = res::LoadText(res::IDS_ALL_METER_FILES_SELECTED);
    }
    void TearDown() override {
        CloseDailyGraph(*session);
        QApplication::processEvents();
        session.reset();
        ConsoleCoreOnNetwork::TearDown();
    }

    // Gathers `license` over the last 114 days from every METER.* file of ALPHA, as the
    // gathering window does (without the user tally: the daily graph reads the half-hour
    // table alone).
    void Gather(LocalHistory* history, const std::string& license) {
        net::ConsoleContext& context = c();
        history->SelectionOpened();
        history->ClearForGathering();
        history->license = license;
        history->range.days = kMaxHistoryDays;
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        today.tm_hour = 22;
        today.tm_min = 59;
        today.tm_sec = 59;
        history->range.end = std::mktime(&today);
        history->range.start = HistoryRangeStart(history->range.end, history->range.days);
        reports::session::ReportSession reportSession(context, session->currentLogChoice);
        std::vector<std::string> order;
        ASSERT_TRUE(reportSession.ListLogFiles(reports::LogListForm::Order, &order));
        graphs::testing::ScanHost scan;
        std::vector<reports::LogFile> files;
        ASSERT_TRUE(reportSession.CollectFiles(scan, &files));
        uint32_t licenseId = 0;
        ASSERT_EQ(context.store().GetObjectID(context.state().CurrentConnection, license.c_str(),
                                              net::kTypeLicenseProfile, &licenseId),
                  0)
            << license;
        UserTally tally;
        const reports::ReportServer server = reportSession.Server();
        HistoryGathering gathering(*history, tally, licenseId, server.licenseIdOrder);
        ASSERT_EQ(GatherHistory(files, gathering, scan, server.isNDS), 0);
    }

    // The busiest license of ALPHA and its busiest day: the most half hours in use, then the
    // most queued or rejected requests.
    int GatherBusiestDay(LocalHistory* history) {
        long best = -1;
        std::string busiest;
        for (const char* license : kAlphaLicenses) {
            LocalHistory h;
            Gather(&h, license);
            long uses = 0;
            for (const uint16_t m : h.dayMaxima) uses += m;
            if (uses > best) {
                best = uses;
                busiest = license;
            }
        }
        Gather(history, busiest);
        int day = 0;
        long dayScore = -1;
        for (int d = 0; d <= history->range.days; ++d) {
            long score = 0;
            for (int s = 0; s < kHalfHoursPerDay; ++s) {
                const HalfHourSlot& slot = history->halfHours->At(d, s);
                score += 1000L * ((slot.inUse & 0x7FFF) > 0) + slot.queued;
            }
            if (score > dayScore) {
                dayScore = score;
                day = d;
            }
        }
        return day;
    }

    bool Snapshot(::qx::ui::Window& w, const std::string& name) {
        QWidget* widget = host.WidgetOf(w.Id());
        if (!widget) return false;
        QApplication::processEvents();
        return qx::testing::SaveSnapshot(*widget, kSnapshots, name);
    }

    PdfPrinterHost host{res::ConsoleResources()};
    console::startup::WindowSystemHooks windowHooks{host};
    std::unique_ptr<console::ConsoleSession> session;
};

TEST_F(DailyGraphOnQt, TheBusiestDayOnScreenToggledAndPrinted) {
    LocalHistory history;
    const int day = GatherBusiestDay(&history);
    ASSERT_NE(history.halfHours, nullptr);
    ASSERT_TRUE(OpenDailyGraph(*session, history, day));
    ::qx::ui::Window* w = host.FindWindow(kGraph1ViewClass);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(host.WidgetOf(w->Id())->windowTitle().toStdString(), w->Caption());
    EXPECT_EQ(w->Caption().rfind("Viewing Activity of ", 0), 0u) << w->Caption();
    EXPECT_TRUE(Snapshot(*w, "daily_graph"));

    w->UserCommand(kToggleViewCommand);
    EXPECT_TRUE(history.dayGraphInUseOnly);
    EXPECT_TRUE(Snapshot(*w, "daily_graph_toggled"));
    w->UserCommand(kToggleViewCommand);

    const std::filesystem::path pdf = std::filesystem::path(kSnapshots) / "daily_graph.pdf";
    std::filesystem::remove(pdf);
    host.pdfPath = pdf.string();
    w->UserCommand(kDayPrintCommand);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string prefix = (std::filesystem::path(kSnapshots) / "daily_graph_printed").string();
    qx::testing::ProgramOptions options;
    options.timeoutMs = 60000;
    const auto rendered = qx::testing::RunProgram(
        {"/usr/bin/pdftoppm", "-r", "60", "-png", "-singlefile", pdf.string(), prefix}, {},
        options);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    const QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 510) << "letter at 60 dpi";

    // A neighbouring day with its uses taken out of the table: the red box, no button.
    const int other = day > 0 ? day - 1 : day + 1;
    for (int s = 0; s < kHalfHoursPerDay; ++s) history.halfHours->At(other, s).inUse = 0;
    w->UserCommand(other < day ? kPreviousDayCommand : kNextDayCommand);
    EXPECT_TRUE(Snapshot(*w, "daily_graph_no_activity"));
    QWidget* button = nullptr;
    for (QWidget* child : host.WidgetOf(w->Id())->findChildren<QWidget*>())
        if (child->inherits("QPushButton")) button = child;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
}

// The green pixels right of the black box that holds the green text at (x, y): the text
// standing outside its box, on the grey of the window.
int GreenPixelsOutsideTheBox(const QImage& image, int x, int y) {
    // The box's right edge: the end of the black run along a row below the text, inside the box.
    const int row = y + 17;
    int right = x;
    while (right + 1 < image.width()) {
        const QColor c = image.pixelColor(right + 1, row);
        if (c.red() > 40 || c.green() > 40 || c.blue() > 40) break;
        ++right;
    }
    int outside = 0;
    for (int py = y - 5; py <= y + 20; ++py)
        for (int px = right + 1; px < std::min(image.width(), right + 40); ++px) {
            const QColor c = image.pixelColor(px, py);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++outside;
        }
    return outside;
}

// "Today's Maximum In-Use:  999" in the face the Qt host draws "MS Sans Serif" with: the box
// is as wide as the text's glyphs ask, so the three digits stay inside it.
TEST(DailyGraphTextBoxOnQt, ThreeDigitsOfTheMaximumFitInsideTheirBox) {
    qx::testing::StartOffscreenQt("graphs_daily_qt_tests");
    ::qx::ui::qt::QtHost host(res::ConsoleResources());
    const console::helpers::SharedBrushes brushes = console::helpers::CreateSharedBrushes(false);
    for (const uint16_t maximum : {uint16_t{9}, uint16_t{99}, uint16_t{999}}) {
        LocalDay day;
        day.inUse.fill(maximum);
        day.maxInUse = maximum;
        const DayDrawing drawing{.brushes = &brushes, .local = &day};
        std::unique_ptr<::qx::ui::ImageSurface> image = host.CreateImage({640, 300});
        image->Surface().FillRect({0, 0, 640, 300},
                                  ::qx::ui::Brush::Solid(::qx::ui::Rgb(192, 192, 192)));
        DrawDay(image->Surface(), drawing);
        const std::string path =
            qx::testing::SnapshotPath(kSnapshots, "daily_graph_maximum_" + std::to_string(maximum));
        ASSERT_TRUE(image->SavePng(path));
        const QImage drawn(QString::fromStdString(path));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(GreenPixelsOutsideTheBox(drawn, 40, 224), 0)
            << "\"Today's Maximum In-Use: " << maximum << "\" runs out of its box: " << path;
    }
}

}  // namespace
}  // namespace qx::graphs::ui
