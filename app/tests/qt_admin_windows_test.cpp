// The administration dialogs on the Qt host, offscreen, on the demo network: each dialog opened
// by its menu command (the pickers from their owners' buttons) is saved as a PNG file in the
// build directory (windows-snapshots/admin_*.png) to be looked at.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "admin/custom_messages.h"
#include "admin/domain_list.h"
#include "admin/user_sets.h"
#include "app/command_dispatch.h"
#include "menus/menus.h"
#include "qt_console.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::app::testing {
namespace {

const std::string kSnapshots = QX_SNAPSHOT_DIR;

void Save(QWidget& w, const std::string& name) {
    EXPECT_TRUE(qx::testing::SaveSnapshot(w, kSnapshots, "admin_" + name));
}

// Runs `then` on the modal dialog once it is on screen.
void OnNextModal(int delay, std::function<void(QWidget&)> then) {
    QTimer::singleShot(delay, [then] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        then(*w);
    });
}

void SnapshotAndClose(const std::string& name, int delay = 200) {
    OnNextModal(delay, [name](QWidget& w) {
        Save(w, name);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
}

// Clicks the button with `text` on the modal dialog; its picker is saved, then both close.
void SnapshotPickerOf(const std::string& name, const QString& button) {
    OnNextModal(200, [name, button](QWidget& owner) {
        SnapshotAndClose(name, 300);
        QTimer::singleShot(600, [&owner] { QTest::keyClick(&owner, Qt::Key_Escape); });
        for (QAbstractButton* b : owner.findChildren<QAbstractButton*>())
            if (b->text() == button) b->click();
    });
}

using QtAdminWindowsTest = QtConsoleTest;

TEST_F(QtAdminWindowsTest, AdministrationDialogsOnNetWare) {
    OpenOnQt();
    net::ConsoleContext& context = qtSession().context();
    admin::StoreCustomMessage(context, 4, "Lizenz %s gehört Ihnen bis %t.");
    std::vector<std::string> some;
    uint32_t id = net::kScanStart;
    net::ScannedObject found;
    while (some.size() < 3 && context.store().ScanObject(context.state().CurrentConnection, "*",
                                                         net::kTypeUser, &id, &found) == 0)
        if (std::string(found.name) != "SUPERVISOR") some.emplace_back(found.name);
    admin::SaveUserSet(context, admin::kExcludeMeterSet, some);
    admin::SaveUserSet(context, admin::kLoadLocalSet, some);
    admin::SaveUserSet(context, admin::kLicenseManagersSet, {some.at(0)});

    const std::vector<std::pair<int, std::string>> dialogs = {
        {res::kCmdCustomizeMessages, "customize_user_msgs"},
        {res::kCmdArchiveRate, "log_archive_opt"},
        {res::kCmdMeterLogPath, "def_meter_path"},
        {res::kCmdLocalMustLoad, "localmustload"},
        {res::kCmdNotifyUsers, "notify_u"},
        {res::kCmdExcludeUsers, "dont_meter_u"},
        {res::kCmdLicenseManagers, "lp_mgrs"},
        {res::kCmdServerOptions, "nlm_opt_grid"},
        {res::kCmdTimezone, "tz_dlg"},
    };
    for (const auto& [command, name] : dialogs) {
        SnapshotAndClose(name);
        DispatchCommand(qtSession(), command);
    }
    SnapshotPickerOf("select_users_1", "&Insert");
    DispatchCommand(qtSession(), res::kCmdLicenseManagers);
}

TEST_F(QtAdminWindowsTest, ServerOptionsAndDomainPickerOnNt) {
    OpenOnQt({"/nt", "CHARLIE"});
    ASSERT_TRUE(qtSession().state().IsNT);
    admin::SaveDomainList(qtSession().context(), {"QUORUMIX", "SALES"});
    SnapshotAndClose("nlm_opt_grid_nt");
    DispatchCommand(qtSession(), res::kCmdServerOptions);
    SnapshotPickerOf("select_domains_1", "&Add");
    DispatchCommand(qtSession(), res::kCmdServerOptions);
}

}  // namespace
}  // namespace qx::app::testing
