// The server dialog on the Qt host, offscreen, where a box once opened from inside the drawing
// of an NT entry: CHARLIE refusing its registry (5), the domain opened, the entries drawn. On
// screen that box's OK ended the console (a paint left with its painter active); now no box
// opens and the dialog is drawn whole (windows-snapshots/server_dialog_nt_refused.png).
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <regex>

#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::windows::testing {
namespace {

// The server dialog with the demo domain opened, as after the user's double click.
class DomainOpened final : public ui::DialogProcedure {
public:
    explicit DomainOpened(std::unique_ptr<ui::DialogProcedure> inner) : inner_(std::move(inner)) {}
    void OnOpen(ui::Dialog& d) override {
        inner_->OnOpen(d);
        d.UserDoubleClickItem(211, d.FindExact(211, -1, "zWQUORUMIX"));
    }
    void OnCommand(ui::Dialog& d, int id, ui::Notify code) override {
        inner_->OnCommand(d, id, code);
    }
    std::string ItemIcon(ui::Dialog& d, int list, int index, const std::string& text) override {
        return inner_->ItemIcon(d, list, index, text);
    }
    bool OnDrawItem(ui::Dialog& d, ui::Canvas& c, const ui::ListItemDraw& item) override {
        return inner_->OnDrawItem(d, c, item);
    }

private:
    std::unique_ptr<ui::DialogProcedure> inner_;
};

class QtServerFaults : public DemoConsole {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("windows_qt_tests"); }
    void TearDown() override {
        if (qtRun && qtRun->mainWindow && !qtRun->mainWindow->Closed()) qtRun->mainWindow->Close();
        QApplication::processEvents();
        qtRun.reset();
        DemoConsole::TearDown();
    }
    ui::qt::QtHost qt{res::ConsoleResources()};
    std::unique_ptr<ConsoleRun> qtRun;
};

TEST_F(QtServerFaults, RefusedNtRegistryOpensNoBoxWhileTheListIsDrawn) {
    const fs::path description = network() / "network.json";
    std::stringstream text;
    text << std::ifstream(description).rdbuf();
    const std::string json = text.str();
    const std::size_t charlie = json.find("\"name\": \"CHARLIE\"");
    ASSERT_NE(charlie, std::string::npos);
    std::ofstream(description) << json.substr(0, charlie)
                               << std::regex_replace(json.substr(charlie),
                                                     std::regex("\"reg_init_answer\": 0"),
                                                     "\"reg_init_answer\": 5",
                                                     std::regex_constants::format_first_only);

    StartUpOptions options;
    options.args = {"quorumix"};
    options.libraryDirectory = BinDirectory().string();
    options.instanceLockPath = (root / "run" / "quorumix.lock").string();
    qtRun = windows::OpenConsole(qt, std::move(options), [](ConsoleSession& session) {
        session.commands().RegisterDialog("CSERVER", [](ConsoleSession& s) {
            return std::make_unique<DomainOpened>(s.serverSelection().NewDialog());
        });
    });
    ASSERT_FALSE(qtRun->exitCode);
    QApplication::processEvents();

    // Every box that comes up is answered with OK, as the user did; the dialog is looked at
    // once it is drawn and then closed with Escape. Bounded: 50 looks, 100 ms apart.
    int boxes = 0;
    bool snapshot = false;
    QTimer watcher;
    int looks = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || snapshot || ++looks > 50) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++boxes;
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (looks < 3) return;  // drawn by now
        snapshot = qx::testing::SaveSnapshot(*modal, QX_SNAPSHOT_DIR, "server_dialog_nt_refused");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    watcher.start(100);
    // Inside the application's loop: a console closed before (a quit posted) would otherwise
    // end the dialog's modal loop at once.
    QTimer::singleShot(0, [&] {
        DispatchCommand(*qtRun->session, res::kCmdServer);
        QCoreApplication::quit();
    });
    QApplication::exec();
    watcher.stop();
    EXPECT_EQ(boxes, 0) << "no box came up while the entries were drawn";
    EXPECT_TRUE(snapshot);
    EXPECT_EQ(qtRun->session->state().ServerName, "ALPHA");
}

}  // namespace
}  // namespace qx::app::windows::testing
