// Server selection and the current-server set-up on the embedded demo network, where they once
// went wrong: a box opened from inside the drawing of a list entry, pings that opened registry
// connections, an NT refusal that left half a server current, the registry read before any
// server was chosen, a logout undone at once, and "&Reports" left grayed by the server before.
#include <regex>

#include "admin/admin_object.h"
#include "console/server_selection/server_lists.h"
#include "console/server_selection/server_selection.h"
#include "demo_console.h"
#include "menus/menus.h"

namespace qx::app::testing {
namespace {

using namespace console::server_selection;

class ServerFaults : public DemoConsole {
protected:
    // What REG_Init answers for CHARLIE, the demo network's NT server.
    void SetCharlieRegistryAnswer(int answer) {
        const fs::path path = network() / "network.json";
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        const std::string json = text.str();
        const std::size_t charlie = json.find("\"name\": \"CHARLIE\"");
        ASSERT_NE(charlie, std::string::npos);
        std::smatch field;
        const std::string rest = json.substr(charlie);
        ASSERT_TRUE(std::regex_search(rest, field, std::regex("\"reg_init_answer\": [0-9]+")));
        std::ofstream(path) << json.substr(0, charlie) << field.prefix()
                            << "\"reg_init_answer\": " << answer << field.suffix();
    }

    std::unique_ptr<ui::Dialog> OpenDialog() {
        procedure = session().serverSelection().NewDialog();
        return host.Open(kServerDialogTemplate, *procedure, mainWindow().Id());
    }
    // Opens the demo domain in the resources list; answers the index of CHARLIE's entry.
    int OpenDomain(ui::Dialog& d) {
        d.UserDoubleClickItem(kResourcesList, d.FindExact(kResourcesList, -1, "zWQUORUMIX"));
        return d.FindPrefix(kResourcesList, -1, "zS");
    }
    // Draws every entry of both lists as the window system would.
    void DrawEveryEntry(ui::Dialog& d) {
        for (int list : {kConnectedList, kResourcesList})
            for (int i = 0; i < d.ItemCount(list); ++i) host.DrawListItem(d, list, i);
    }
    std::unique_ptr<ui::DialogProcedure> procedure;
};

// CHARLIE refusing its registry (5) once made the drawing of its entry open text 754 inside the
// paint, which the Qt host does not survive; a ping that went through also left a registry
// connection to CHARLIE open behind the user's back.
TEST_F(ServerFaults, DrawingTheNtEntriesOpensNoBoxAndNoRegistryConnection) {
    for (int answer : {5, 0}) {
        SCOPED_TRACE(answer);
        SetCharlieRegistryAnswer(answer);
        OpenConsole();
        host.ClearRecords();
        auto d = OpenDialog();
        const int charlie = OpenDomain(*d);
        ASSERT_GE(charlie, 0);
        EXPECT_NO_THROW(DrawEveryEntry(*d));
        EXPECT_TRUE(Texts().empty()) << Texts().front();
        EXPECT_EQ(d->ItemIcon(kResourcesList, charlie), "NTup")
            << "CHARLIE's metering service answers the ping, whatever its registry says";
        host.Finish(*d);

        auto again = OpenDialog();
        EXPECT_EQ(again->FindPrefix(kConnectedList, -1, "zS"), -1)
            << "no registry connection was opened by the ping";
        host.Finish(*again);
    }
}

// 22102: the NT server is current without rights, with its own name, caption and menus, also
// after the dialog is cancelled.
TEST_F(ServerFaults, InsufficientRightsMakeTheNtServerCurrentWhole) {
    SetCharlieRegistryAnswer(22102);
    OpenConsole();
    auto d = OpenDialog();
    const int charlie = OpenDomain(*d);
    ASSERT_GE(charlie, 0);
    d->UserDoubleClickItem(kResourcesList, charlie);
    ASSERT_EQ(Texts(), std::vector<std::string>{
                           res::LoadText(res::IDS_HAVE_INSUFFICIENT_ACCESS_PRIVILEGES)});
    d->UserClick(2);
    EXPECT_EQ(host.Finish(*d), 2);

    EXPECT_TRUE(state().IsNT);
    EXPECT_FALSE(state().HasSupervisorRights);
    EXPECT_EQ(state().ServerName, "CHARLIE");
    EXPECT_EQ(state().Caption, "Quorumix on NT Server CHARLIE");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on NT Server CHARLIE");
    EXPECT_EQ(state().MaxConnections, 1000);
    const ui::Menu& menu = mainWindow().MenuBar();
    EXPECT_FALSE(menu.IsEnabled(res::kCmdNotifyUsers)) << "the menus of an NT server";
    EXPECT_FALSE(menu.IsEnabled(res::kCmdExcludeUsers));
    EXPECT_EQ(state().MeterPathValue[0], 0) << "nothing of ALPHA's METER_PATH stays";
}

// Only the NT libraries: the server dialog is the first thing the user meets.
TEST_F(ServerFaults, WithoutTheNetWareLibraryNothingReadsTheRegistryBeforeTheDialog) {
    const fs::path libraries = root / "nt-only";
    fs::create_directories(libraries);
    for (const char* name : {"libqxdll16.so", "libqxnt16.so"})
        fs::create_symlink(BinDirectory() / name, libraries / name);
    std::vector<std::string> shownBeforeTheDialog;
    host.AnswerDialog(kServerDialogTemplate, [&](ui::Dialog& d) {
        shownBeforeTheDialog = Texts();
        d.UserClick(2);
    });
    CloseConsole();
    console::startup::StartUpOptions options;
    options.args = {"quorumix"};
    options.libraryDirectory = libraries.string();
    options.instanceLockPath = (root / "run" / "quorumix.lock").string();
    run = app::OpenConsole(host, std::move(options), registerParts);
    ASSERT_NE(run, nullptr);
    ASSERT_FALSE(run->exitCode);
    EXPECT_EQ(host.DialogsRun(), std::vector<std::string>{kServerDialogTemplate});
    EXPECT_TRUE(shownBeforeTheDialog.empty()) << shownBeforeTheDialog.front();
    EXPECT_EQ(Texts(),
              std::vector<std::string>{res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED)});
}

// Logging out of the workstation's default server leaves it logged out: the default connection
// is not taken up again from the workstation's ticket.
TEST_F(ServerFaults, LogoutOfTheDefaultServerStaysALogout) {
    OpenConsole();
    auto d = OpenDialog();
    const int alpha = d->FindPrefix(kConnectedList, -1, "ALPHA\t");
    ASSERT_GE(alpha, 0);
    d->UserSelectItem(kConnectedList, alpha);
    d->UserClick(kLogoutButton);
    EXPECT_EQ(d->FindPrefix(kConnectedList, -1, "ALPHA\t"), -1)
        << ::testing::PrintToString(d->ItemText(kConnectedList, 0));
    EXPECT_EQ(Texts(), std::vector<std::string>{res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED)})
        << "no server is current now";
    EXPECT_EQ(state().ServerName, "");
    EXPECT_FALSE(mainWindow().MenuBar().IsEnabled(res::kCmdLicenses));
    uint16_t conn = 0;
    EXPECT_NE(session().context().nw().NW_GetDefaultConnectionID(&conn), 0);
    host.Finish(*d);
}

// With no server current the captions name none ("Quorumix", not "Quorumix on Server " with an
// empty name), and with no NetWare connection left the resources still list the network's
// NetWare servers, so the user logs in again without restarting the console.
TEST_F(ServerFaults, AfterTheLastLogoutTheUserLogsInAgain) {
    OpenConsole();
    auto d = OpenDialog();
    d->UserSelectItem(kConnectedList, d->FindPrefix(kConnectedList, -1, "ALPHA\t"));
    d->UserClick(kLogoutButton);
    ASSERT_EQ(state().ServerName, "");
    EXPECT_EQ(state().Caption, "Quorumix");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].request.text,
              res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED));
    EXPECT_EQ(host.MessageBoxes()[0].request.caption, "Quorumix");
    EXPECT_EQ(d->ItemCount(kConnectedList), 0);
    for (const char* server : {"ALPHA", "BRAVO", "DELTA"})
        EXPECT_GE(d->FindExact(kResourcesList, -1, server), 0) << server;

    d->UserSelectItem(kResourcesList, d->FindExact(kResourcesList, -1, "ALPHA"));
    d->UserType(kLoginNameEdit, "SUPERVISOR");
    d->UserType(kPasswordEdit, "");
    d->UserClick(kLoginButton);
    const int alpha = d->FindPrefix(kConnectedList, -1, "ALPHA\t");
    ASSERT_GE(alpha, 0) << "logged in again";
    d->UserSelectItem(kConnectedList, alpha);
    d->UserClick(1);
    ASSERT_TRUE(d->Ended());
    host.Finish(*d);
    EXPECT_EQ(state().ServerName, "ALPHA");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on Server ALPHA");
    EXPECT_TRUE(mainWindow().MenuBar().IsEnabled(res::kCmdLicenses));
}

// Logging out of the default server while an NT server is current lasts: the workstation's
// ticket ends, so the next start finds no default connection (text 333) instead of ALPHA
// again. CHARLIE stays current and usable, and the resources still list the NetWare servers.
TEST_F(ServerFaults, LogoutOfTheDefaultServerWhileAnNtServerIsCurrentLasts) {
    OpenConsole();
    auto d = OpenDialog();
    d->UserDoubleClickItem(kResourcesList, OpenDomain(*d));
    ASSERT_TRUE(d->Ended());
    host.Finish(*d);
    ASSERT_TRUE(state().IsNT);

    auto again = OpenDialog();
    again->UserSelectItem(kConnectedList, again->FindPrefix(kConnectedList, -1, "ALPHA\t"));
    again->UserClick(kLogoutButton);
    EXPECT_EQ(again->FindPrefix(kConnectedList, -1, "ALPHA\t"), -1);
    EXPECT_GE(again->FindExact(kResourcesList, -1, "ALPHA"), 0);
    host.Finish(*again);
    EXPECT_TRUE(state().IsNT);
    EXPECT_EQ(state().ServerName, "CHARLIE");
    EXPECT_EQ(state().DefaultNetWareConnection, 0) << "no default connection is left";
    net::Segment meterPath{};
    EXPECT_TRUE(admin::ReadAdminSegment(session().context(), admin::kMeterPathProperty, meterPath))
        << "CHARLIE's registry still answers";

    host.ClearRecords();
    OpenConsole();
    ASSERT_TRUE(run->exitCode);
    EXPECT_EQ(*run->exitCode, -1);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{res::LoadText(res::IDS_QUORUMIX_UNABLE_GET_DEFAULT)});
}

// With another server attached, that one becomes current when the default server is logged out.
TEST_F(ServerFaults, LogoutOfTheDefaultServerMakesAnotherAttachedOneCurrent) {
    OpenConsole();
    auto d = OpenDialog();
    d->UserSelectItem(kResourcesList, d->FindExact(kResourcesList, -1, "DELTA"));
    d->UserClick(kLoginButton);
    d->UserSelectItem(kConnectedList, d->FindPrefix(kConnectedList, -1, "ALPHA\t"));
    d->UserClick(kLogoutButton);
    EXPECT_EQ(d->FindPrefix(kConnectedList, -1, "ALPHA\t"), -1);
    EXPECT_EQ(state().ServerName, "DELTA");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on Server DELTA");
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    host.Finish(*d);
}

// NLM_GRID's switches are those of the server current: ALPHA's "do not ping" (byte 16) does not
// stay when DELTA, which has no NLM_GRID, becomes current.
TEST_F(ServerFaults, NlmGridSwitchesFollowTheCurrentServer) {
    OpenConsole();
    net::ObjectStore& store = session().context().store();
    const uint16_t alpha = state().CurrentConnection;
    ASSERT_EQ(store.CreateProperty(alpha, net::kAdminObjectName, net::kTypeAdminObject, "NLM_GRID",
                                   0, 0x31),
              0);
    net::Segment grid{};
    grid[16] = 1;
    ASSERT_EQ(store.WritePropertyValue(alpha, net::kAdminObjectName, net::kTypeAdminObject,
                                       "NLM_GRID", 1, grid.data(), 0),
              0);
    OpenConsole();
    ASSERT_EQ(state().NlmGridBytes[1], 1);
    auto d = OpenDialog();
    EXPECT_EQ(d->ItemIcon(kResourcesList, OpenDomain(*d)), "NTno") << "ALPHA says: do not ping";
    d->UserSelectItem(kResourcesList, d->FindExact(kResourcesList, -1, "DELTA"));
    d->UserClick(kLoginButton);
    d->UserSelectItem(kConnectedList, d->FindPrefix(kConnectedList, -1, "DELTA\t"));
    d->UserClick(1);
    ASSERT_TRUE(d->Ended());
    host.Finish(*d);
    ASSERT_EQ(state().ServerName, "DELTA");
    EXPECT_EQ(state().NlmGridBytes[1], 0);
    auto again = OpenDialog();
    EXPECT_EQ(again->ItemIcon(kResourcesList, OpenDomain(*again)), "NTup");
    host.Finish(*again);
}

// "&Reports" after the set-up of a NetWare 3 server without rights is what a fresh start there
// gives, whichever server was current before.
TEST_F(ServerFaults, ReportsMenuAsAFreshStartGivesIt) {
    Login("DELTA", "SUPERVISOR");
    Qxnet({"user", "add", "DELTA", "JDOE"});
    Login("DELTA", "JDOE");
    OpenConsole();
    const bool freshStart = !mainWindow().MenuBar().FindPopup("&Reports")->IsGrayed();
    EXPECT_TRUE(freshStart);
    CloseConsole();

    Login("BRAVO", "SUPERVISOR");
    OpenConsole();
    ASSERT_TRUE(state().NdsNotAuthenticated);
    ASSERT_TRUE(mainWindow().MenuBar().FindPopup("&Reports")->IsGrayed());
    auto d = OpenDialog();
    const int delta = d->FindExact(kResourcesList, -1, "DELTA");
    ASSERT_GE(delta, 0);
    d->UserSelectItem(kResourcesList, delta);
    d->UserType(kLoginNameEdit, "JDOE");
    d->UserClick(kLoginButton);
    d->UserSelectItem(kConnectedList, d->FindPrefix(kConnectedList, -1, "DELTA\t"));
    d->UserClick(1);
    ASSERT_TRUE(d->Ended());
    host.Finish(*d);
    ASSERT_EQ(state().ServerName, "DELTA");
    EXPECT_FALSE(state().HasSupervisorRights);
    EXPECT_EQ(!mainWindow().MenuBar().FindPopup("&Reports")->IsGrayed(), freshStart);
}

}  // namespace
}  // namespace qx::app::testing
