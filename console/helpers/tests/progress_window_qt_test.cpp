// The report progress window on the Qt host, offscreen: the window is on screen and painted
// while the work runs inside its opening. A snapshot taken in the middle of a run is saved in
// the build directory (ui-snapshots/progress_window_running.png) for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <cstdlib>
#include <filesystem>

#include "catalog/console_resources.h"
#include "console/helpers/progress_window.h"
#include "net/testing/fake_clock.h"
#include "ui/qt/qt_host.h"

namespace qx::console::helpers {
namespace {

TEST(ProgressWindowOnQt, OnScreenAndPaintedInTheMiddleOfARun) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "reports_ui_qt_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);

    net::testing::FakeClock clock{5000, 1000000};
    ui::qt::QtHost host{res::ConsoleResources()};
    ProgressState state;
    bool ran = false;
    ProgressWindow window(
        ProgressWindow::Kind::Report, state,
        [&](ProgressWindow& p) {
            QWidget* widget = host.WidgetOf(state.window->Id());
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisible()) << "on screen before the first record";
            EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(129, 0, 255));
            clock.now += 3723;
            p.SetPercentage(37);
            p.Tick();
            const std::string elapsed = "[ 1 hour   2 minutes  3 seconds ]     ";
            EXPECT_EQ(state.window->Text(kProgressElapsedText), elapsed);
            bool labelShows = false;
            for (const QLabel* label : widget->findChildren<QLabel*>())
                labelShows |= label->isVisible() && label->text().toStdString() == elapsed;
            EXPECT_TRUE(labelShows) << "the refreshed text is on the window";

            const QImage image = widget->grab().toImage();
            EXPECT_GT(image.width(), 0);
            const std::string dir = QX_SNAPSHOT_DIR;
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(image.save(QString::fromStdString(dir + "/progress_window_running.png")));
            ran = true;
        },
        "Quorumix on Server ALPHA", [] { return true; }, [] {});
    host.RunDialog(ProgressWindow::TemplateName(ProgressWindow::Kind::Report), window, 0);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qx::console::helpers
