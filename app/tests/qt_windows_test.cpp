// The console's windows on the Qt host, offscreen, on the demo network: the main window with its
// toolbar and picture, the About box and the server dialog with the demo network's entries are
// saved as PNG files in the build directory (windows-snapshots/) to be looked at.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::windows::testing {
namespace {

const std::string kSnapshots = QX_SNAPSHOT_DIR;

// Grabs the modal dialog once it is on screen, then closes it with Escape.
void SnapshotNextModal(const std::string& name, std::function<void(QWidget&)> look = {}) {
    QTimer::singleShot(200, [name, look] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(qx::testing::SaveSnapshot(*w, kSnapshots, name));
        if (look) look(*w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

// The server dialog with the demo network's domain opened, as a user would after a double click.
class DomainOpened final : public ui::DialogProcedure {
public:
    explicit DomainOpened(std::unique_ptr<ui::DialogProcedure> inner) : inner_(std::move(inner)) {}
    void OnOpen(ui::Dialog& d) override {
        inner_->OnOpen(d);
        d.UserDoubleClickItem(211, d.FindExact(211, -1, "zWQUORUMIX"));
        d.UserSelectItem(210, 0);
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

class QtWindowsTest : public DemoConsole {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("windows_qt_tests"); }
    void TearDown() override {
        if (qtRun && qtRun->mainWindow && !qtRun->mainWindow->Closed()) qtRun->mainWindow->Close();
        QApplication::processEvents();
        qtRun.reset();
        DemoConsole::TearDown();
    }
    void OpenOnQt() {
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
    }
    ui::qt::QtHost qt{res::ConsoleResources()};
    std::unique_ptr<ConsoleRun> qtRun;
};

TEST_F(QtWindowsTest, MainWindowAboutBoxAndServerDialog) {
    OpenOnQt();
    QWidget* main = qt.WidgetOf(qtRun->mainWindow->Id());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle().toStdString(), "Quorumix on Server ALPHA");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(qx::testing::SaveSnapshot(*main, kSnapshots, "main_window"));

    SnapshotNextModal("about_box");
    DispatchCommand(*qtRun->session, res::kCmdAbout);

    SnapshotNextModal("server_dialog");
    DispatchCommand(*qtRun->session, res::kCmdServer);
    EXPECT_EQ(qtRun->session->state().ServerName, "ALPHA") << "Escape cancels the dialog";
}

}  // namespace
}  // namespace qx::app::windows::testing
