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
#include "menus/menus.h"
#include "qt_console.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::testing {
namespace {

using QtServerFaults = QtConsoleTest;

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

    ASSERT_NO_FATAL_FAILURE(OpenOnQt({}, ServerDialogWithDomainOpened(false)));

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
}  // namespace qx::app::testing
