// The license profile windows on the Qt host, offscreen, on the demo network: the License
// Registry with a global and a single profile, the editor on each of its nine pages (and one
// page of the large-display template), LP_TIME_R with some restricted hours, and the replicator
// on ALPHA (REPLICATE_LP) and on an NT server (REPLICATE_LPNT), saved as PNG files in
// <build>/profiles-snapshots/ to be looked at.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "profiles/check_out.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_options.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_files.h"
#include "profiles/ui/active_users_dialog.h"
#include "profiles/ui/check_out_dialog.h"
#include "profiles/ui/in_use_connections_dialog.h"
#include "profiles/ui/profile_editor.h"
#include "profiles/ui/replicator_dialog.h"
#include "profiles/ui/time_restrictions_dialog.h"
#include "registry_on_network.h"
#include "testing/qt_snapshots.h"
#include "testing/run_program.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"

namespace qx::profiles::ui {
namespace {

namespace fs = std::filesystem;
using ::qx::ui::Dialog;

// The directory comes from the build as a macro, so this file compiles only where QX_SNAPSHOT_DIR
// is defined.
const std::string kSnapshots = QX_SNAPSHOT_DIR;

// A picture that cannot be saved is a non-fatal failure carrying its name, so the remaining
// windows of the test are still opened and saved.
void Grab(QWidget& w, const std::string& name) {
    EXPECT_TRUE(qx::testing::SaveSnapshot(w, kSnapshots, name)) << name;
}

// A dialog procedure that, once its dialog is on screen, hands it to `look`, which ends it.
template <class Procedure>
class Looked : public Procedure {
public:
    using Look = std::function<void(Dialog&, QWidget&)>;
    // The look comes first and everything after it is forwarded to the wrapped procedure's own
    // constructor, so one wrapper serves procedures with different parameters.
    template <class... Args>
    explicit Looked(Look look, Args&&... args)
        : Procedure(std::forward<Args>(args)...), look_(std::move(look)) {}
    // The procedure's own OnOpen runs first, so the look finds the dialog as that has set it up.
    // The look itself is put off to a timer because it needs the modal widget on screen, which it
    // can fetch only once the event loop runs.
    void OnOpen(Dialog& d) override {
        Procedure::OnOpen(d);
        // The timer fires after this call has returned, so the lambda copies a pointer instead of
        // capturing the parameter `d` by reference.
        Dialog* dialog = &d;
        QTimer::singleShot(200, [this, dialog] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            look_(*dialog, *w);
            // Ends the dialog for looks that only take pictures, and for those an ASSERT has left
            // early, since that returns from the look alone. Otherwise RunDialog would keep
            // waiting. Looks that already ended it, as through Escape or OK, are not ended a
            // second time.
            if (!dialog->Ended()) dialog->End(2);
        });
    }

private:
    Look look_;
};

// Runs the console on the NetWare server with the Qt host as its window system. SetUp builds the
// hooks, then the context, then the session, each needing the one before; TearDown releases
// session and context in reverse, while the hooks and the host last until the fixture is
// destroyed.
class QtProfileWindows : public testing::RegistryOnNetwork {
protected:
    // GoogleTest calls this once before it constructs the suite's first fixture, so Qt is started
    // before the `qt` member is built.
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("profiles_ui_qt_tests"); }
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        qtHooks = std::make_unique<console::startup::WindowSystemHooks>(qt);
        // Leaves SetUp when the core fails to start, because the next line dereferences `context`.
        // GoogleTest then skips the test body but still calls TearDown.
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/false, qt, *qtHooks));
        session = std::make_unique<console::ConsoleSession>(*context, qt);
        // Nothing below may stop on a message box: the refresh message is suppressed.
        state().NlmGridBytes[0] = 1;
        MakeProfiles();
    }
    // The session goes first because it was built on the context. The context may be null when
    // SetUp stopped early, hence the test. Pending Qt events are processed before the base class
    // takes its part down.
    void TearDown() override {
        session.reset();
        if (context) console::startup::ReleaseConsole(*context);
        context.reset();
        QApplication::processEvents();
        RegistryOnNetwork::TearDown();
    }

    // Only WORDPERFECT gets a maximum, notes and options, so the editor pages have something to
    // show; the other four exist as plain rows for the lists.
    void MakeProfiles() {
        for (const char* name : {"WORDPERFECT", "LOTUS123", "EXCEL", "ACCESS", "OFFICE_SUITE"})
            ASSERT_EQ(CreateProfile(c(), name), 0);
        SetProfileMaximum(c(), "WORDPERFECT", 25);
        EnableGlobal(c(), "WORDPERFECT");
        SetProfileNote(c(), "WORDPERFECT", 1, "Word processor, version 6.1");
        SetProfileNote(c(), "WORDPERFECT", 2, "Serial 1234-5678");
        // The options are changed in this local copy alone; nothing reaches the stored profile
        // until WriteProfileOptions at the end.
        ProfileOptions o = LoadOrCreateProfileOptions(c(), "WORDPERFECT");
        o.SetEarlyRequest(2);
        o.SetDoNotAlert(true);
        o.SetLicensesOwned(30);
        o.SetCostPerLicense(295);
        o.SetSuite(kSuiteOfApplications);
        // Restricts hours 0 to 6 on days 1 to 5, which is 5 × 7 = 35 hours in one block. The
        // single hour 23 of day 6 below lies apart from it, making 36.
        for (int day = 1; day <= 5; ++day)
            for (int hour = 0; hour < 7; ++hour)
                o.SetRestricted(TimeRestrictionBit(day, hour), true);
        o.SetRestricted(TimeRestrictionBit(6, 23), true);
        WriteProfileOptions(c(), "WORDPERFECT", o);
    }

    ::qx::ui::qt::QtHost qt{res::ConsoleResources()};
    // Declared after `qt`, from which it is built: members are destroyed in reverse order, so the
    // hooks go before the host.
    std::unique_ptr<console::startup::WindowSystemHooks> qtHooks;
};

TEST_F(QtProfileWindows, RegistryEditorPagesAndTimeRestrictions) {
    Looked<LicenseRegistryDialog> registryLook(
        [](Dialog& d, QWidget& w) {
            // MakeProfiles created five profiles, so at least five rows are expected; a lower
            // bound lets the list hold other rows as well.
            EXPECT_GE(d.ItemCount(kRegistryList), 5);
            d.SetItemSelected(kRegistryList, d.FindExact(kRegistryList, -1, "EXCEL"), true);
            Grab(w, "registry");
        },
        *session);
    qt.RunDialog(LicenseRegistryDialog::kTemplate, registryLook, 0);

    // The editor takes its profile from `currentProfile`. The same state object serves all three
    // editor runs below, so it has to outlive them.
    RegistryState work;
    work.currentProfile = "WORDPERFECT";
    Looked<ProfileEditorDialog> editor(
        [](Dialog& d, QWidget& w) {
            // Pages are numbered from 1, and the bound is asked of the dialog, so a page added to
            // the template gets its picture too.
            for (int page = 1; page <= d.PageCount(); ++page) {
                d.UserChoosePage(page);
                Grab(w, "editor_page_" + std::to_string(page));
            }
            d.UserEscape();
        },
        *session, work);
    qt.RunDialog(kEditorTemplate, editor, 0);

    Looked<ProfileEditorDialog> large(
        [](Dialog& d, QWidget& w) {
            d.UserChoosePage(kPageNotesCosts);
            Grab(w, "editor_large_notes");
            d.UserEscape();
        },
        *session, work);
    qt.RunDialog(kEditorLargeTemplate, large, 0);

    // A counted change: the closing editor shows the refresh message from its destruction on
    // the real host too.
    state().NlmGridBytes[0] = 0;
    // Filled by the timer below through a reference, and read only after RunDialog has returned.
    // It stays empty when no message box appears, and the comparison with the caption then reports
    // that.
    std::string shown;
    Looked<ProfileEditorDialog> changed(
        [&shown](Dialog& d, QWidget&) {
            d.UserClick(kDoNotAlert);
            // Set before OK is clicked, because the message box runs its own modal loop while the
            // editor closes and nothing after that point could reach it. The timer fires inside
            // that loop, when the box is the active modal widget.
            QTimer::singleShot(300, [&shown] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                shown = box->windowTitle().toStdString();
                Grab(*box, "editor_refreshed");
                // Closing the box ends its modal loop; without this the RunDialog call below would
                // not return.
                box->close();
            });
            d.UserClick(kEditorOk);
        },
        *session, work);
    qt.RunDialog(kEditorTemplate, changed, 0);
    EXPECT_EQ(shown, state().Caption);
    state().NlmGridBytes[0] = 1;

    Looked<TimeRestrictionsDialog> times(
        [](Dialog& d, QWidget& w) {
            EXPECT_TRUE(d.Caption().ends_with("WORDPERFECT"));
            Grab(w, "time_restrictions");
        },
        *session, "WORDPERFECT");
    qt.RunDialog(TimeRestrictionsDialog::kTemplate, times, 0);

    // The larger geometry (80 × 13 cells) on a screen of 120 pixels per inch, drawn through
    // the headless host's recording.
    ::qx::ui::headless::HeadlessHost large120{res::ConsoleResources()};
    large120.SetScreen({1280, 1024, 120, 120});
    TimeRestrictionsDialog wide(*session, "WORDPERFECT");
    // Open on the headless host enters no modal loop, so the plain procedure is used without the
    // Looked wrapper, and the dialog is painted and finished by direct calls.
    auto dialog = large120.Open(TimeRestrictionsDialog::kTemplate, wide);
    const auto paint = large120.PaintDialog(*dialog);
    EXPECT_TRUE(::qx::ui::qt::RenderRecordingToPng(
        *paint, {700, 420}, &res::ConsoleResources(),
        qx::testing::SnapshotPath(kSnapshots, "time_restrictions_120dpi")));
    large120.Finish(*dialog);
}

// REPLICATE_LP filled: two profiles and two servers chosen, BRAVO attached (SRVconico), DELTA
// not (SRVresico), existing-only and confirm set.
TEST_F(QtProfileWindows, ReplicatorOnNetWare) {
    // The attach call fills in the connection that the login uses. Both come before the dialog
    // opens, so that its server list shows BRAVO as attached.
    uint16_t bravo = 0;
    c().nw().NW_AttachToFileServer("BRAVO", 0, &bravo);
    ASSERT_EQ(c().nw().NW_LoginToFileServer(bravo, "SUPERVISOR", 0x0100, ""), 0);
    Looked<ReplicatorDialog> look(
        [](Dialog& d, QWidget& w) {
            // Rows are looked up by name, so the test does not depend on list order. Each call
            // adds to the selection, leaving both names chosen.
            for (const char* name : {"EXCEL", "WORDPERFECT"})
                d.UserSelectItem(kReplicateProfiles, d.FindExact(kReplicateProfiles, -1, name));
            for (const char* name : {"BRAVO", "DELTA"})
                d.UserSelectItem(kReplicateServers, d.FindExact(kReplicateServers, -1, name));
            d.UserClick(kReplicateExistingOnly);
            d.UserClick(kReplicateConfirm);
            d.UserType(kReplicatePassword, "SECRET");
            // OK is only checked for being enabled and is not clicked, so the dialog is closed by
            // the wrapper and no replication is started.
            EXPECT_TRUE(d.IsEnabled(kReplicateOk));
            Grab(w, "replicate_lp");
        },
        *session, false);
    qt.RunDialog(ReplicatorDialog::kTemplate, look, 0);
}

// The replicator on CHARLIE, one of three NT servers of a workgroup: the workgroup opened into
// the other two, one chosen, new-only set.
class QtNtReplicator : public testing::RegistryOnNetwork {
protected:
    static void SetUpTestSuite() { qx::testing::StartOffscreenQt("profiles_ui_qt_tests"); }
    // Replaces the usual network with one NetWare and three NT servers, so that CHARLIE has two
    // others, ECHO and FOXTROT, to offer as targets.
    void CreateNetwork() override {
        Qxnet({"init", network().string(), "--server", "ALPHA:NW3", "--server", "CHARLIE:NT",
               "--server", "ECHO:NT", "--server", "FOXTROT:NT"});
    }
    // ECHO and FOXTROT get no login here.
    void LogInAtStart() override {
        Login("ALPHA", "SUPERVISOR");
        Login("CHARLIE", "ADMINISTRATOR");
    }
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        qtHooks = std::make_unique<console::startup::WindowSystemHooks>(qt);
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/true, qt, *qtHooks));
        session = std::make_unique<console::ConsoleSession>(*context, qt);
        for (const char* name : {"PROJECT", "VISIO", "WINWORD"})
            ASSERT_EQ(CreateProfile(c(), name), 0);
        EnableGlobal(c(), "PROJECT");
    }
    void TearDown() override {
        session.reset();
        if (context) console::startup::ReleaseConsole(*context);
        context.reset();
        QApplication::processEvents();
        RegistryOnNetwork::TearDown();
    }

    ::qx::ui::qt::QtHost qt{res::ConsoleResources()};
    std::unique_ptr<console::startup::WindowSystemHooks> qtHooks;
};

TEST_F(QtNtReplicator, ReplicatorOnNt) {
    Looked<ReplicatorDialog> look(
        [](Dialog& d, QWidget& w) {
            d.UserSelectItem(kReplicateProfiles, d.FindExact(kReplicateProfiles, -1, "WINWORD"));
            // Choosing the workgroup's row opens it into its servers, so ECHO's row can be looked
            // up only afterwards. The ASSERT below keeps a failed lookup from being used as an
            // index.
            d.UserSelectItem(kReplicateServers, d.FindExact(kReplicateServers, -1, "zWWORKGROUP"));
            const int echo = d.FindExact(kReplicateServers, -1, "zSWORKGROUP:ECHO");
            ASSERT_GE(echo, 0);
            d.UserSelectItem(kReplicateServers, echo);
            d.UserClick(kReplicateNewOnly);
            EXPECT_TRUE(d.IsEnabled(kReplicateOk));
            Grab(w, "replicate_lpnt");
        },
        *session, true);
    qt.RunDialog(ReplicatorDialog::kNtTemplate, look, 0);
}

// ACTIVE_USERS with two live users (stations running WP.EXE in child processes) and a license
// checked out to one of them, and QLS_CHECKOUT with the server's logged-in connections.
TEST_F(QtProfileWindows, ActiveUsersAndCheckOut) {
    SetProfileMaximum(c(), "LOTUS123", 5);
    // The same path is given to the stations' run command below, which ties the program they start
    // to this profile.
    StoreFileEntry(c(), "LOTUS123", FileListKind::DosWindows, "SYS:\\APPS\\123\\123.EXE");
    // Holds the child processes until the end of the test, so both users are still running the
    // program while the two dialogs are open.
    std::vector<std::unique_ptr<qx::testing::RunningProgram>> runs;
    for (const char* user : {"JOE", "ANN"}) {
        Qxnet({"user", "add", "ALPHA", user});
        // The full name the detail field shows.
        net::Segment fullName{};
        const std::string name = std::string(user) == "JOE" ? "Joe Average" : "Ann Other";
        std::copy(name.begin(), name.end(), fullName.begin());
        c().store().CreateProperty(state().CurrentConnection, user, net::kTypeUser,
                                   "IDENTIFICATION", net::kStaticFlags, net::kConsoleSecurity);
        c().store().WritePropertyValue(state().CurrentConnection, user, net::kTypeUser,
                                       "IDENTIFICATION", 1, fullName.data(), net::kLastSegment);
        runs.push_back(std::make_unique<qx::testing::RunningProgram>(
            std::vector<std::string>{(qx::testing::BinDirectory() / "qxnet").string(), "run",
                                     "ALPHA", user, "SYS:\\APPS\\123\\123.EXE", "--hold", "120",
                                     "--password-stdin"},
            std::map<std::string, std::string>{}, "\n"));
        // Waits for the child to report its license, so the user is active before the next step
        // and before the list is read.
        const std::string granted = runs.back()->ReadLine(20000);
        ASSERT_NE(granted.find("granted (station "), std::string::npos) << granted;
        if (std::string(user) == "ANN") {
            // The 8 is the length of "station ". In "granted (station 12)" the word starts at
            // index 9, so the number is read from index 17, and stoul stops at the closing
            // bracket.
            const uint16_t station =
                static_cast<uint16_t>(std::stoul(granted.substr(granted.find("station ") + 8)));
            ConnectionFacts facts;
            ASSERT_TRUE(GetConnectionFacts(c(), station, &facts));
            uint32_t id = 0;
            c().store().GetObjectID(state().CurrentConnection, "LOTUS123", net::kTypeLicenseProfile,
                                    &id);
            ASSERT_EQ(CheckOutLicense(c(), "LOTUS123", id, station, facts), 0);
        }
    }
    Looked<ActiveUsersDialog> users(
        [](Dialog& d, QWidget& w) {
            // Three rows for two users: JOE and ANN each running the program, and ANN's
            // checked-out license as a row of its own.
            EXPECT_EQ(d.ItemCount(kUsersList), 3);
            d.UserSelectItem(kUsersList, 0);
            d.UserType(kUsersMessage, "Please save your work");
            Grab(w, "active_users");
            // The checked-out row is recognised by its first column, "OUT" followed by a tab,
            // wherever it stands in the list.
            const int out = d.FindPrefix(kUsersList, -1, "OUT\t");
            ASSERT_GE(out, 0);
            d.UserSelectItem(kUsersList, out);
            Grab(w, "active_users_checked_out");
        },
        *session, "LOTUS123", UsersView::Active);
    qt.RunDialog(ActiveUsersDialog::kTemplate, users, 0);

    Looked<CheckOutDialog> checkOut(
        [](Dialog& d, QWidget& w) {
            EXPECT_GE(d.ItemCount(kCheckOutList), 3);
            Grab(w, "qls_checkout");
        },
        *session, "LOTUS123", NtUserNames{});
    qt.RunDialog(CheckOutDialog::kTemplate, checkOut, 0);
}

// The same on an NT server: a license checked out to the console's own NT connection (its IPv4
// address), and LNTC_DLG with the server's in-use connections.
class QtProfileWindowsNt : public QtProfileWindows {
protected:
    // Calls RegistryOnNetwork::SetUp and passes over the direct base's, which would start the core
    // on NetWare and make its five profiles. TearDown is inherited and fits, since the same
    // members are filled in the same order.
    void SetUp() override {
        RegistryOnNetwork::SetUp();
        qtHooks = std::make_unique<console::startup::WindowSystemHooks>(qt);
        ASSERT_NO_FATAL_FAILURE(StartCore(/*nt=*/true, qt, *qtHooks));
        session = std::make_unique<console::ConsoleSession>(*context, qt);
        state().NlmGridBytes[0] = 1;
        ASSERT_EQ(CreateProfile(c(), "LOTUS123"), 0);
    }
};

TEST_F(QtProfileWindowsNt, ActiveUsersAndInUseConnections) {
    ConnectionFacts facts;
    ASSERT_TRUE(GetConnectionFacts(c(), 1, &facts));
    uint32_t id = 0;
    c().store().GetObjectID(state().CurrentConnection, "LOTUS123", net::kTypeLicenseProfile, &id);
    // The license is tied to the profile's object id and to the facts read for the connection, so
    // both are fetched first.
    ASSERT_EQ(CheckOutLicense(c(), "LOTUS123", id, 1, facts), 0);
    Looked<ActiveUsersDialog> users(
        [](Dialog& d, QWidget& w) {
            // No station runs a program here, so the checked-out license is the only row. The
            // check is fatal because the next line selects row 0.
            ASSERT_EQ(d.ItemCount(kUsersList), 1);
            d.UserSelectItem(kUsersList, 0);
            Grab(w, "active_users_nt");
        },
        *session, "LOTUS123", UsersView::Active);
    qt.RunDialog(ActiveUsersDialog::kTemplate, users, 0);

    Looked<InUseConnectionsDialog> connections(
        [](Dialog& d, QWidget& w) {
            EXPECT_EQ(d.ItemCount(kInUseList), 1);
            Grab(w, "lntc_dlg");
        },
        *session);
    qt.RunDialog(InUseConnectionsDialog::kTemplate, connections, 0);
}

}  // namespace
}  // namespace qx::profiles::ui
