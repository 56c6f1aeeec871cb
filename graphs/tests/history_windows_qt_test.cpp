// SELECT_HLS and HISTORY_DATE_RANGE on the Qt host, offscreen, on the demo network: each is
// grabbed to <build>/ui-snapshots/select_hls.png and history_date_range.png for a person to look
// at, the license list drawn by its procedure (icons, highlight, focus rectangle).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "graphs/ui/history_date_range_dialog.h"
#include "graphs/ui/select_history_license_dialog.h"
#include "testing/demo_network.h"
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

class GraphWindowsOnQt : public qx::testing::DemoNetwork {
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
        DemoNetwork::SetUp();
        app::StartUpOptions options;
        options.args = {"quorumix"};
        options.libraryDirectory = qx::testing::BinDirectory().string();
        options.instanceLockPath = (root / "quorumix.lock").string();
        startUp = app::StartConsole(std::move(options), host, hooks);
        ASSERT_NE(startUp.context, nullptr);
        session = std::make_unique<app::windows::ConsoleSession>(*startUp.context, host);
    }
    void TearDown() override {
        session.reset();
        if (startUp.context) app::ReleaseConsole(*startUp.context);
        startUp.context.reset();
        DemoNetwork::TearDown();
    }

    ::qx::ui::qt::QtHost host{res::ConsoleResources()};
    app::WindowSystemHooks hooks{host};
    app::StartUpResult startUp;
    std::unique_ptr<app::windows::ConsoleSession> session;
};

struct SelectionSnapshot : SelectHistoryLicenseDialog {
    SelectionSnapshot(app::windows::ConsoleSession& console, LocalHistory& history,
                      ::qx::ui::qt::QtHost& host)
        : SelectHistoryLicenseDialog(console, history), host(host) {}
    void OnOpen(::qx::ui::Dialog& d) override {
        SelectHistoryLicenseDialog::OnOpen(d);
        if (d.Ended()) return;
        items = d.ItemCount(kHistoryLicenseList);
        if (items > 1) d.SelectItem(kHistoryLicenseList, 1);
        maximum = d.Text(kGraphMaximumEdit);
        QTimer::singleShot(0, [this, &d] {
            // After the list has drawn its selected item, edit 802 shows that profile's default.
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
    DateRangeSnapshot(app::ConsoleContext& context, ::qx::ui::qt::QtHost& host)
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
    DateRangeSnapshot procedure(*startUp.context, host);
    EXPECT_EQ(host.RunDialog(HistoryDateRangeDialog::kTemplate, procedure, 0), 2);
    EXPECT_GT(procedure.image.width(), 0);
}

}  // namespace
}  // namespace qx::graphs::ui
