// The console's windows on the Qt host, offscreen, on the demo network: the main window with its
// toolbar and picture, the About box and the server dialog with the demo network's entries are
// saved as PNG files in the build directory (windows-snapshots/) to be looked at.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/command_dispatch.h"
#include "menus/menus.h"
#include "qt_console.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::testing {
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

class QtWindowsTest : public QtConsoleTest {
protected:
    void OpenOnQt() { QtConsoleTest::OpenOnQt({}, ServerDialogWithDomainOpened(true)); }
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
}  // namespace qx::app::testing
