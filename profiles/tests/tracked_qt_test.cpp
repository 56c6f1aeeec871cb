// The volume browser and the group picker on the Qt host, offscreen, on the demo network: the
// DOS/Windows browser inside SYS:\APPS\WP with a file selected, the Macintosh browser inside
// VOL1:MACAPPS with the long-name entries, the NT browser on CHARLIE and the group picker are
// saved as PNG files in the build directory (tracked-snapshots/) to be looked at.
#include "tracked_on_network.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "console/helpers/volume_browser.h"
#include "profiles/ui/tracked_lists.h"
#include "testing/qt_snapshots.h"
#include "ui/qt/qt_host.h"

namespace qx::profiles::ui::testing {
namespace {

namespace fs = std::filesystem;
namespace helpers = console::helpers;
using ::qx::ui::Dialog;

const std::string kSnapshots = QX_SNAPSHOT_DIR;

// Grabs the modal dialog once it is on screen, then closes it with Escape.
void SnapshotNextModal(const std::string& name) {
    QTimer::singleShot(300, [name] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(qx::testing::SaveSnapshot(*w, kSnapshots, name));
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

// The browser, walked to a place as a user would right after it opened.
class WalkedBrowser final : public helpers::FileBrowserDialog {
public:
    WalkedBrowser(net::ConsoleContext& c, helpers::BrowserKind kind, std::string caption,
                  std::function<void(Dialog&)> walk)
        : FileBrowserDialog(c, kind, std::move(caption), {}), walk_(std::move(walk)) {}
    void OnOpen(Dialog& d) override {
        FileBrowserDialog::OnOpen(d);
        if (!d.Ended()) walk_(d);
    }

private:
    std::function<void(Dialog&)> walk_;
};

void Enter(Dialog& d, const std::string& directory) {
    const int index = d.FindExact(helpers::kBrowserDirectories, -1, directory);
    ASSERT_GE(index, 0) << directory;
    d.UserDoubleClickItem(helpers::kBrowserDirectories, index);
}

// The editor stand-in that opens the group picker from its first timer tick.
class GroupsPage final : public ::qx::ui::DialogProcedure {
public:
    GroupsPage(console::ConsoleSession& session, std::string profile)
        : session_(session), profile_(std::move(profile)) {}
    void OnOpen(Dialog& d) override {
        FillGroupList(session_, d, 200, profile_);
        d.SetTimer(1, 50);
    }
    void OnTimer(Dialog& d, int id) override {
        d.KillTimer(id);
        SnapshotNextModal("group_picker");
        AddProfileGroup(session_, d, profile_);
        d.End(1);
    }

private:
    console::ConsoleSession& session_;
    std::string profile_;
};

class TrackedQt : public TrackedOnNetwork {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("profiles_ui_qt_tests"); }
    void TearDown() override {
        qtSession.reset();
        QApplication::processEvents();
        TrackedOnNetwork::TearDown();
    }
    void StartOnQt(bool nt = false) {
        Start(nt);
        qtSession = std::make_unique<console::ConsoleSession>(*context, qt);
    }
    void Snapshot(const std::string& picture, helpers::BrowserKind kind, const std::string& caption,
                  std::function<void(Dialog&)> walk) {
        WalkedBrowser browser(*context, kind, caption, std::move(walk));
        SnapshotNextModal(picture);
        qt.RunDialog(helpers::BrowserTemplate(kind), browser, 0);
        EXPECT_TRUE(fs::exists(qx::testing::SnapshotPath(kSnapshots, picture))) << picture;
    }

    ::qx::ui::qt::QtHost qt{catalog};
    std::unique_ptr<console::ConsoleSession> qtSession;
};

TEST_F(TrackedQt, TheDosWindowsBrowser) {
    StartOnQt();
    Snapshot("browser_dos_windows", helpers::BrowserKind::DosWindows, "Select DOS/Windows File(s)",
             [](Dialog& d) {
                 Enter(d, "APPS");
                 Enter(d, "WP");
                 d.UserSelectItem(helpers::kBrowserFiles, 0);
             });
}

TEST_F(TrackedQt, TheMacintoshBrowser) {
    StartOnQt();
    Snapshot("browser_macintosh", helpers::BrowserKind::Macintosh, "Select Macintosh File(s)",
             [](Dialog& d) { Enter(d, "MACAPPS"); });
    Snapshot("browser_macintosh_files", helpers::BrowserKind::Macintosh, "Select Macintosh File(s)",
             [](Dialog& d) {
                 Enter(d, "MACAPPS");
                 Enter(d, "Microsoft Word\tWORD\u00DB");
                 d.UserSelectItem(helpers::kBrowserFiles, 0);
             });
}

TEST_F(TrackedQt, TheNtBrowserAndSaveTo) {
    StartOnQt(true);
    Snapshot("browser_nt_tracked", helpers::BrowserKind::Tracked, "Select Tracked File(s)",
             [](Dialog& d) {
                 Enter(d, "APPS");
                 Enter(d, "LOTUS");
                 d.UserSelectItem(helpers::kBrowserFiles, 0);
                 d.UserSelectItem(helpers::kBrowserFiles, 1);
             });
    Snapshot("browser_save_to", helpers::BrowserKind::SavePath,
             "Select Path and Filename to Save To:", [](Dialog& d) { Enter(d, "SYSTEM"); });
}

TEST_F(TrackedQt, TheGroupPicker) {
    StartOnQt();
    FillGroupList(*qtSession, *editor, 200, name);
    ASSERT_EQ(AddGroupEntry(*qtSession, *editor, name, "SALES"), 1);  // not offered then
    GroupsPage page(*qtSession, name);
    qt.RunDialog("TRACKED_PAGES", page, 0);
    EXPECT_TRUE(fs::exists(qx::testing::SnapshotPath(kSnapshots, "group_picker")));
}

}  // namespace
}  // namespace qx::profiles::ui::testing
