// The print preview on the Qt host, offscreen: the window's picture is saved in the build
// directory (ui-snapshots/print_preview.png), and Save To with a ".pdf" name writes a PDF whose
// pages pdftoppm renders (ui-snapshots/print_preview_pdf-N.png) — one page per report page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "reports/ui/preview_window.h"
#include "reports/ui/print_preview.h"
#include "summary_report_text.h"
#include "test_support.h"
#include "testing/fake_bindery.h"
#include "testing/run_program.h"
#include "ui/qt/qt_host.h"

namespace qx::reports {
namespace {

namespace fs = std::filesystem;

using testing::SummaryReport;

// Drives the preview through real Qt widgets and the real PDF output, with no display needed. Each
// test writes a report into a temporary directory, opens it in the window or saves it as PDF, then
// judges pixels, scroll positions or rendered pages. SetUp lays out a fake network with the server
// ALPHA before it builds the host and the session on top of it; TearDown undoes this from the
// session down. A timer closes modal boxes meanwhile, since nobody is there to answer them.
struct PrintPreviewOnQt : ::testing::Test {
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so both
        // are static. Only one may exist in a process, which is why later tests reuse the first.
        static int argc = 1;
        static char name[] = "reports_ui_qt_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        ::setenv("QX_NETWORK", dir.path().c_str(), 1);
        fs::create_directories(dir.path() / "servers/ALPHA/volumes/SYS/SYSTEM");
        std::ofstream(dir.path() / "network.json")
            << R"({"servers":[{"name":"ALPHA","kind":"NW3"}]})";
        host = std::make_unique<::qx::ui::qt::QtHost>(res::ConsoleResources());
        session = std::make_unique<console::ConsoleSession>(bindery.Context(), *host);
        // Without a printer here the preview says so in a message box: it is answered at once.
        dismiss.setInterval(20);
        // A modal box runs an event loop of its own, and the timer still fires inside it. Without
        // this the test would wait on the box forever.
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        dismiss.start();
        fs::create_directories(snapshots);
    }
    void TearDown() override {
        dismiss.stop();
        // Null when the test has closed the window itself. A window still open is closed here, and
        // its pending events handled, while the session and the host exist.
        if (::qx::ui::Window* w = host->FindWindow(ui::kPrintPreviewClass)) w->Close();
        QCoreApplication::processEvents();
        session.reset();
        host.reset();
        ::unsetenv("QX_NETWORK");
    }

    testing::TempDir dir;
    qx::testing::FakeBindery bindery;
    std::unique_ptr<::qx::ui::qt::QtHost> host;
    std::unique_ptr<console::ConsoleSession> session;
    QTimer dismiss;
    const std::string snapshots = QX_SNAPSHOT_DIR;
};

TEST_F(PrintPreviewOnQt, TheWindowOffscreen) {
    const fs::path file = dir.path() / "PREVIEW.007";
    std::ofstream(file, std::ios::binary) << SummaryReport(3);
    ASSERT_TRUE(ui::OpenPrintPreview(*session, file.string()));
    ::qx::ui::Window* window = host->FindWindow(ui::kPrintPreviewClass);
    ASSERT_NE(window, nullptr);
    QWidget* widget = host->WidgetOf(window->Id());
    ASSERT_NE(widget, nullptr);
    // Handling one event can post others (show, layout, paint), so several rounds are run before
    // the window is looked at.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(widget->isVisible());
    const QImage image = widget->grab().toImage();
    EXPECT_GE(image.width(), 600);
    EXPECT_TRUE(image.save(QString::fromStdString(snapshots + "/print_preview.png")));
    // Red, blue and black text on white.
    bool red = false, blue = false;
    // One channel above 200 with the other two below 80 accepts slightly blended glyph edges, yet
    // rejects black, white and every grey.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue |= c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    window->Close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fs::exists(file)) << "closing erases the file";
}

// One page taller than the window: the scroll bar shows, and the wheel and the keys scroll
// the text as the bar does (ui-snapshots/print_preview_scrolled.png after Page Down).
TEST_F(PrintPreviewOnQt, APageTallerThanTheWindowScrollsByBarWheelAndKeys) {
    const fs::path file = dir.path() / "PREVIEW.008";
    {
        // The inner block closes the stream, so all 50 lines are on disk before the preview opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        for (int i = 1; i <= 50; ++i) out << "Line " << i << "\n";
    }
    ASSERT_TRUE(ui::OpenPrintPreview(*session, file.string()));
    ::qx::ui::Window* window = host->FindWindow(ui::kPrintPreviewClass);
    ASSERT_NE(window, nullptr);
    QWidget* widget = host->WidgetOf(window->Id());
    ASSERT_NE(widget, nullptr);
    widget->resize(640, 300);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    auto* bar = widget->findChild<QScrollBar*>();
    auto* client = widget->findChild<QWidget*>("client");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(bar->isVisible());

    // Qt counts the wheel in eighths of a degree: 120 is one notch, and a negative angle turns
    // towards the user, which scrolls down. sendEvent returns after the event is handled, so the
    // position can be read at once.
    const auto wheel = [&](int angle) {
        QWheelEvent e(QPointF(50, 50), client->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(client, &e);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, modifiers);
        QCoreApplication::sendEvent(client, &e);
    };
    // The thumb stands at top line × 10000 / 50 lines, or 0 at the top.
    const struct {
        const char* what;
        std::function<void()> act;
        int position;
    } steps[] = {
        {"one notch down: three lines", [&] { wheel(-120); }, 4 * 10000 / 50},
        {"Down: one line", [&] { key(Qt::Key_Down); }, 5 * 10000 / 50},
        {"one notch up", [&] { wheel(120); }, 2 * 10000 / 50},
        {"Up", [&] { key(Qt::Key_Up); }, 0},
        {"Page Down", [&] { key(Qt::Key_PageDown); }, -1},
        {"Ctrl+End", [&] { key(Qt::Key_End, Qt::ControlModifier); }, 10000},
        {"Ctrl+Home", [&] { key(Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"Page Down again", [&] { key(Qt::Key_PageDown); }, -1},
    };
    for (const auto& step : steps) {
        step.act();
        if (step.position >= 0) {
            EXPECT_EQ(window->ScrollPosition(), step.position) << step.what;
        } else {
            EXPECT_GT(window->ScrollPosition(), 5 * 10000 / 50) << step.what;
        }
        EXPECT_EQ(bar->value(), window->ScrollPosition()) << step.what;
    }
    client->repaint();
    EXPECT_TRUE(
        widget->grab().save(QString::fromStdString(snapshots + "/print_preview_scrolled.png")));
}

TEST_F(PrintPreviewOnQt, SaveToAPdfWritesThePrintedPages) {
    const fs::path file = dir.path() / "PREVIEW.007";
    std::ofstream(file, std::ios::binary) << SummaryReport(4);
    const fs::path pdf = dir.path() / "report.pdf";
    ASSERT_TRUE(ui::SavePreviewCopy(*host, 0, "Quorumix", file.string(), pdf.string(), true));
    ASSERT_TRUE(fs::exists(pdf));
    const std::string prefix = snapshots + "/print_preview_pdf";
    // The snapshot directory outlives a run. A page left from an earlier one could pass for a
    // fresh page, or make the check for a missing fifth page fail.
    for (int page = 1; page <= 5; ++page) fs::remove(prefix + "-" + std::to_string(page) + ".png");
    const qx::testing::ProgramResult rendered = qx::testing::RunProgram(
        {"/usr/bin/pdftoppm", "-r", "60", "-png", pdf.string(), prefix}, {}, {.timeoutMs = 60000});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    // One page per report page (the form feed of the last trailer opens no page).
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(fs::exists(prefix + "-" + std::to_string(page) + ".png")) << page;
    EXPECT_FALSE(fs::exists(prefix + "-5.png"));
    QImage first(QString::fromStdString(prefix + "-1.png"));
    ASSERT_FALSE(first.isNull());
    // Letter at 60 pixels per inch; black text begins 200 / 300 inch into the printable area.
    EXPECT_EQ(first.width(), 510);
    // Starting at the full width makes a page without dark pixels fail the upper bound below.
    int darkest = 255, leftmost = first.width();
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const int grey = qGray(first.pixel(x, y));
            if (grey < 128) leftmost = std::min(leftmost, x);
            darkest = std::min(darkest, grey);
        }
    EXPECT_LT(darkest, 80);
    // 200 / 300 inch at 60 pixels per inch is 40 pixels; two less are allowed for rounding and
    // soft glyph edges.
    EXPECT_GE(leftmost, 38);
    EXPECT_LE(leftmost, 60);  // plus the printable area's margin
}

}  // namespace
}  // namespace qx::reports
