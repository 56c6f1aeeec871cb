// SELECT_HLS, HISTORY_DATE_RANGE and the history graph window on the Qt host, offscreen, on the
// demo network: each is grabbed to <build>/ui-snapshots/ (select_hls.png,
// history_date_range.png, history_window.png) for a person to look at, the license list drawn
// by its procedure (icons, highlight, focus rectangle). The history window shows a real
// gathering of a license of ALPHA over the demo's months; its "Save As Picture..." writes a PNG
// (history_picture.png) and a one-page PDF — the printed page — that pdftoppm renders
// (history_page-1.png); thirty days show the wide bars (history_window_30_days.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "graphs/ui/gathering_window.h"
#include "graphs/ui/history_date_range_dialog.h"
#include "graphs/ui/history_window.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "reports/session/report_session.h"
#include "strings/string_table.h"
#include "testing/console_on_network.h"
#include "testing/run_program.h"
#include "ui/qt/qt_host.h"

namespace qx::graphs::ui {
namespace {

std::string SnapshotPath(const std::string& name) {
    std::filesystem::create_directories(QX_SNAPSHOT_DIR);
    return std::string(QX_SNAPSHOT_DIR) + "/" + name + ".png";
}

// Grabs the dialog once it is on screen, then ends it.
void GrabOnScreen(::qx::ui::qt::QtHost& host, ::qx::ui::Dialog& d, const std::string& name,
                  QImage* image) {
    QTimer::singleShot(0, [&host, &d, name, image] {
        QWidget* w = host.WidgetOf(d.Id());
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        *image = w->grab().toImage();
        EXPECT_TRUE(image->save(QString::fromStdString(SnapshotPath(name))));
        d.End(2);
    });
}

// The Qt host with the save-file question answered by the test instead of Qt's file dialog.
class ScriptedQtHost : public ::qx::ui::qt::QtHost {
public:
    using QtHost::QtHost;
    std::string AskSaveFileName(::qx::ui::WindowId, const std::string&, const std::string&,
                                const std::vector<std::string>&) override {
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::string> answers;
};

class GraphWindowsOnQt : public qx::testing::ConsoleCoreOnNetwork {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "graphs_windows_qt_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }
    void SetUp() override {
        ConsoleCoreOnNetwork::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/false, host, windowHooks));
        session = std::make_unique<console::ConsoleSession>(*context, host);
    }
    void TearDown() override {
        session.reset();
        ConsoleCoreOnNetwork::TearDown();
    }

    ScriptedQtHost host{res::ConsoleResources()};
    console::startup::WindowSystemHooks windowHooks{host};
    std::unique_ptr<console::ConsoleSession> session;
};

struct SelectionSnapshot : SelectHistoryLicenseDialog {
    SelectionSnapshot(console::ConsoleSession& console, LocalHistory& history,
                      ::qx::ui::qt::QtHost& host)
        : SelectHistoryLicenseDialog(console, history), host(host) {}
    void OnOpen(::qx::ui::Dialog& d) override {
        SelectHistoryLicenseDialog::OnOpen(d);
        if (d.Ended()) return;
        items = d.ItemCount(kHistoryLicenseList);
        if (items > 1) d.SelectItem(kHistoryLicenseList, 1);
        maximum = d.Text(kGraphMaximumEdit);
        QTimer::singleShot(0, [this, &d] {
            // Once the list has drawn its items, edit 802 still shows a profile's default.
            QApplication::processEvents();
            maximumAfterDrawing = d.Text(kGraphMaximumEdit);
        });
        GrabOnScreen(host, d, "select_hls", &image);
    }
    ::qx::ui::qt::QtHost& host;
    int items = 0;
    std::string maximum, maximumAfterDrawing;
    QImage image;
};

struct DateRangeSnapshot : HistoryDateRangeDialog {
    DateRangeSnapshot(net::ConsoleContext& context, ::qx::ui::qt::QtHost& host)
        : HistoryDateRangeDialog(context), host(host) {}
    void OnOpen(::qx::ui::Dialog& d) override;
    ::qx::ui::qt::QtHost& host;
    QImage image;
};

void DateRangeSnapshot::OnOpen(::qx::ui::Dialog& d) {
    HistoryDateRangeDialog::OnOpen(d);
    d.UserClick(kDateRangeRadio);
    d.SetText(kStartDateEdit, "3/1/26");
    d.SetText(kEndDateEdit, "6/22/26");
    GrabOnScreen(host, d, "history_date_range", &image);
}

TEST_F(GraphWindowsOnQt, SelectHlsOnScreen) {
    LocalHistory history;
    SelectionSnapshot procedure(*session, history, host);
    EXPECT_EQ(host.RunDialog(SelectHistoryLicenseDialog::kTemplate, procedure, 0), 2);
    EXPECT_GT(procedure.items, 1);
    EXPECT_GT(procedure.image.width(), 0);
    EXPECT_FALSE(procedure.maximumAfterDrawing.empty());
}

TEST_F(GraphWindowsOnQt, HistoryDateRangeOnScreen) {
    DateRangeSnapshot procedure(*context, host);
    EXPECT_EQ(host.RunDialog(HistoryDateRangeDialog::kTemplate, procedure, 0), 2);
    EXPECT_GT(procedure.image.width(), 0);
}

// 22:59:59 today, local time: the end of a "Report for past" range.
std::time_t TodayAtRangeEnd() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 22;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string FileStart(const std::filesystem::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

// WORDPERFECT on ALPHA over the last `days` days of every METER.* file, gathered as SELECT_HLS
// gathers it; answers the highest day maximum.
uint16_t GatherDemoHistory(console::ConsoleSession& session, ScriptedQtHost& host,
                           LocalHistory& history, int16_t days) {
    session.currentLogChoice = res::LoadText(res::IDS_ALL_METER_FILES_SELECTED);
    EXPECT_TRUE(history.SelectionOpened());
    history.license = "WORDPERFECT";
    history.range.days = days;
    history.range.end = TodayAtRangeEnd();
    reports::session::ReportSession reportSession(session.context(), session.currentLogChoice);
    std::vector<std::string> order;
    reportSession.ListLogFiles(reports::LogListForm::Order, &order);
    EXPECT_GT(order.size(), 1u);
    console::helpers::ProgressState progress;
    GatheringWindow gathering(session, history, reportSession, progress, order);
    host.RunDialog(kGatheringTemplate, gathering, 0);
    EXPECT_FALSE(gathering.Outcome().cancelled);
    uint16_t highest = 0;
    for (uint16_t v : history.dayMaxima) highest = std::max(highest, v);
    return highest;
}

TEST_F(GraphWindowsOnQt, HistoryWindowOnTheDemoLogs) {
    LocalHistory history;
    const uint16_t highest = GatherDemoHistory(*session, host, history, 114);
    ASSERT_TRUE(history.HasActivity());
    // The demo's profiles allow one user; 100% just below the busiest days shows blue bars and
    // the red ones above 100%.
    ASSERT_GT(highest, 2);
    history.SetGraphMaximum(highest - 1);

    ASSERT_TRUE(OpenHistoryWindow(*session, history));
    ::qx::ui::Window* window = host.FindWindow(kHistoryViewClass);
    ASSERT_NE(window, nullptr);
    QWidget* widget = host.WidgetOf(window->Id());
    ASSERT_NE(widget, nullptr);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromStdString(SnapshotPath("history_window"))));
    // Blue and red bars in the plot (left of the percent marks, above the legends) and the
    // yellow title strip are on screen.
    bool blue = false, yellow = false, red = false;
    for (int y = 0; y < std::min(image.height(), 320); ++y)
        for (int x = 30; x < std::min(image.width(), 600); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue |= c.blue() > 200 && c.red() < 60 && c.green() < 60;
            yellow |= c.red() > 200 && c.green() > 200 && c.blue() < 60;
            red |= c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    EXPECT_TRUE(yellow);

    // Save As Picture: a PNG of the screen's drawing, then the printed page as a PDF.
    namespace fs = std::filesystem;
    const fs::path png = SnapshotPath("history_picture");
    const fs::path pdf = root / "history_page.pdf";
    fs::remove(png);
    host.answers = {png.string(), pdf.string()};
    window->UserCommand(kHistorySavePictureCommand);
    EXPECT_EQ(FileStart(png, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GE(QImage(QString::fromStdString(png.string())).width(), 684);
    window->UserCommand(kHistorySavePictureCommand);
    EXPECT_EQ(FileStart(pdf, 5), "%PDF-");
    const qx::testing::ProgramResult info = qx::testing::RunProgram(
        {"/usr/bin/pdfinfo", pdf.string()}, {}, {.env = {}, .timeoutMs = 60000});
    EXPECT_TRUE(
        std::regex_search(info.output, std::regex("(^|\n)Title: +" + window->Caption() + "\n")))
        << "the PDF is titled with the graph's caption:\n"
        << info.output;
    const std::string prefix = std::string(QX_SNAPSHOT_DIR) + "/history_page";
    for (int page = 1; page <= 2; ++page) fs::remove(prefix + "-" + std::to_string(page) + ".png");
    const qx::testing::ProgramResult rendered =
        qx::testing::RunProgram({"/usr/bin/pdftoppm", "-r", "80", "-png", pdf.string(), prefix}, {},
                                {.env = {}, .timeoutMs = 60000});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    EXPECT_TRUE(fs::exists(prefix + "-1.png"));
    EXPECT_FALSE(fs::exists(prefix + "-2.png")) << "one page";

    window->UserCommand(kHistoryDoneCommand);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.FindWindow(kHistoryViewClass), nullptr);
    history.SelectionClosed();
    EXPECT_FALSE(history.halfHours);
}

// Thirty days: wide outlined bars, the busiest reaching 100%, and the Mondays labelled
// (history_window_30_days.png).
TEST_F(GraphWindowsOnQt, ThirtyDaysOfTheDemoLogs) {
    LocalHistory history;
    const uint16_t highest = GatherDemoHistory(*session, host, history, 30);
    ASSERT_TRUE(history.HasActivity());
    history.SetGraphMaximum(highest);
    ASSERT_TRUE(OpenHistoryWindow(*session, history));
    ::qx::ui::Window* window = host.FindWindow(kHistoryViewClass);
    ASSERT_NE(window, nullptr);
    window->UserMouseDown({30 + 18 * 10 + 5, 200});  // the focus moves to day 10
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const QImage image = host.WidgetOf(window->Id())->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromStdString(SnapshotPath("history_window_30_days"))));
    window->Close();
    QCoreApplication::processEvents();
    history.SelectionClosed();
}

}  // namespace
}  // namespace qx::graphs::ui
