// Server selection on the embedded network: the dialog "CSERVER" driven as a user would, with
// its lists, Login, Logout and OK.
#include "console/server_selection/server_selection.h"
#include "console/server_selection/server_lists.h"
#include "demo_console.h"
#include "menus/menus.h"

namespace qx::app::testing {
namespace {

using namespace console::server_selection;

// The tests play the dialog step by step, with no modal loop: OpenDialog gives it, the User calls
// act on it, and host.Finish closes it and answers its result. In this dialog item 1 is OK and
// item 2 is Cancel.
class ServerSelectionTest : public DemoConsole {
protected:
    // Opens the dialog over the main window; the test drives it and calls Finish.
    std::unique_ptr<ui::Dialog> OpenDialog() {
        // The fixture keeps the procedure because the dialog works through it after this method
        // has returned. A second call destroys the procedure before it, so finish the first dialog
        // before opening another.
        procedure = session().serverSelection().NewDialog();
        return host.Open(kServerDialogTemplate, *procedure, mainWindow().Id());
    }
    static std::vector<std::string> Items(ui::Dialog& d, int list) {
        std::vector<std::string> items;
        for (int i = 0; i < d.ItemCount(list); ++i) items.push_back(d.ItemText(list, i));
        return items;
    }
    // The search starts at the top (-1) and answers -1 when no entry begins with the prefix.
    static int Find(ui::Dialog& d, int list, const std::string& prefix) {
        return d.FindPrefix(list, -1, prefix);
    }
    // Selects a server of the resources list and logs in to it.
    void LogInFromResources(ui::Dialog& d, const std::string& server, const std::string& user,
                            const std::string& password) {
        // The server must still be in the resources list, so it can't be one already connected. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        const int index = d.FindExact(kResourcesList, -1, server);
        ASSERT_GE(index, 0) << server << " is not in the resources list";
        d.UserSelectItem(kResourcesList, index);
        // Selecting in the resources list offers Login and takes OK away, since OK works on a
        // connected server. After a good login the two buttons change places.
        EXPECT_TRUE(d.IsEnabled(kLoginButton));
        EXPECT_FALSE(d.IsEnabled(1));
        d.UserType(kLoginNameEdit, user);
        d.UserType(kPasswordEdit, password);
        d.UserClick(kLoginButton);
    }
    void Choose(ui::Dialog& d, const std::string& server) {
        // A connected entry is the server's name, a tab and more text. With the tab in the prefix,
        // "ALPHA" can't match a longer name that begins the same way.
        const int index = Find(d, kConnectedList, server + "\t");
        ASSERT_GE(index, 0) << server << " is not connected";
        d.UserSelectItem(kConnectedList, index);
        // OK may be refused, as for OLDIE below, so the caller checks Ended() itself.
        d.UserClick(1);
    }
    std::unique_ptr<ui::DialogProcedure> procedure;
};

TEST_F(ServerSelectionTest, ListsTheDemoNetworkWithItsIcons) {
    OpenConsole();
    auto d = OpenDialog();
    const std::vector<std::string> connected = Items(*d, kConnectedList);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0], ConnectedServerEntry("ALPHA", state().CurrentConnection));
    EXPECT_EQ(d->SelectedIndex(kConnectedList), 0) << "the current server is selected";
    EXPECT_EQ(d->ItemIcon(kConnectedList, 0), "NLMup");

    const std::vector<std::string> resources = Items(*d, kResourcesList);
    // ALPHA is missing because it is connected, and CHARLIE because its domain is still closed.
    // The order counts too: the indexes 0 and 2 used below stand for BRAVO and the domain.
    EXPECT_EQ(resources, (std::vector<std::string>{"BRAVO", "DELTA", "zWQUORUMIX"}));
    EXPECT_EQ(d->ItemIcon(kResourcesList, 0), "NWserverR");
    EXPECT_EQ(d->ItemIcon(kResourcesList, 2), "WFWwg");
    EXPECT_EQ(d->Text(kLoginNameEdit), "SUPERVISOR");
    EXPECT_EQ(d->List(kConnectedList)->TabStops().size(), 1u);

    // The domain opens into its NT servers.
    d->UserSelectItem(kResourcesList, 2);
    EXPECT_FALSE(d->IsEnabled(kLoginButton)) << "no login to a workgroup or domain";
    d->UserDoubleClickItem(kResourcesList, 2);
    // Opening the domain changes the list, so CHARLIE's entry is searched for afresh by the "zS"
    // that NT server entries begin with.
    const int charlie = Find(*d, kResourcesList, "zS");
    ASSERT_GE(charlie, 0) << ::testing::PrintToString(Items(*d, kResourcesList));
    EXPECT_EQ(NtServerOfEntry(d->ItemText(kResourcesList, charlie)), "CHARLIE");
    EXPECT_EQ(d->ItemIcon(kResourcesList, charlie), "NTup");
    host.Finish(*d);
}

TEST_F(ServerSelectionTest, LogsInToDeltaAndSwitchesToIt) {
    OpenConsole();
    auto d = OpenDialog();
    LogInFromResources(*d, "DELTA", "SUPERVISOR", "");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    EXPECT_TRUE(d->IsEnabled(1));
    EXPECT_FALSE(d->IsEnabled(kLoginButton));
    // A login moves the server: DELTA leaves the resources and appears among the connected ones.
    EXPECT_EQ(d->FindExact(kResourcesList, -1, "DELTA"), -1);
    const int delta = Find(*d, kConnectedList, "DELTA\t");
    ASSERT_GE(delta, 0);
    EXPECT_EQ(d->ItemIcon(kConnectedList, delta), "NLMdn") << "DELTA runs no metering service";

    Choose(*d, "DELTA");
    EXPECT_TRUE(d->Ended());
    host.Finish(*d);
    EXPECT_EQ(state().ServerName, "DELTA");
    EXPECT_EQ(state().Caption, "Quorumix on Server DELTA");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on Server DELTA");
    // The current connection must be the very one the login made, not just one with DELTA's name.
    EXPECT_EQ(state().CurrentConnection, session().serverSelection().lastAttachedConnection);
    EXPECT_TRUE(state().HasSupervisorRights);
    EXPECT_NE(state().MeterPathValue[0], 0) << "DELTA's METER_PATH was read";
    EXPECT_TRUE(mainWindow().MenuBar().IsEnabled(res::kCmdLicenses));
}

TEST_F(ServerSelectionTest, WrongPasswordIsRefused) {
    Login("DELTA", "SUPERVISOR");
    Qxnet({"user", "add", "DELTA", "JDOE", "--password-stdin"}, "SECRET\n");
    // Adding JDOE needed a login to DELTA; this one goes back to ALPHA before the console starts.
    Login("ALPHA", "SUPERVISOR");
    OpenConsole();
    auto d = OpenDialog();
    LogInFromResources(*d, "DELTA", "JDOE", "WRONG");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    // This refers into the host's records, so it is read before ClearRecords empties them.
    const ui::MessageBoxRequest& box = host.MessageBoxes()[0].request;
    EXPECT_EQ(box.caption, res::LoadText(res::IDS_QUORUMIX_FAILED_LOGIN));
    // rfind from position 0 tests only how the text begins; what follows is left open.
    EXPECT_EQ(box.text.rfind("Login Failed, Check Login Name and re-enter Password.", 0), 0u);
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_EQ(Find(*d, kConnectedList, "DELTA"), -1) << "the failed login was undone";

    host.ClearRecords();
    d->UserClick(kLoginButton);  // the password typed is remembered; still wrong
    // The records were cleared, so the one box counted here comes from the second try.
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
    d->UserType(kPasswordEdit, "SECRET");
    d->UserClick(kLoginButton);
    EXPECT_GE(Find(*d, kConnectedList, "DELTA\t"), 0);
    host.Finish(*d);

    // NewDialog makes a new procedure, so the password shown has outlived the first dialog.
    auto again = OpenDialog();
    EXPECT_EQ(again->Text(kPasswordEdit), "SECRET") << "shown again the next time";
    host.Finish(*again);
}

TEST_F(ServerSelectionTest, NtServerWithSharesBecomesCurrent) {
    OpenConsole();
    auto d = OpenDialog();
    d->UserDoubleClickItem(kResourcesList, d->FindExact(kResourcesList, -1, "zWQUORUMIX"));
    // Double-clicking the NT server connects to it and ends the dialog, with no click on OK.
    d->UserDoubleClickItem(kResourcesList, Find(*d, kResourcesList, "zS"));
    EXPECT_TRUE(d->Ended());
    host.Finish(*d);
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    EXPECT_TRUE(state().IsNT);
    EXPECT_EQ(state().ServerName, "CHARLIE");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on NT Server CHARLIE");
    const ui::Menu& menu = mainWindow().MenuBar();
    EXPECT_FALSE(menu.IsEnabled(res::kCmdNotifyUsers));
    EXPECT_FALSE(menu.IsEnabled(res::kCmdExcludeUsers));
    EXPECT_TRUE(menu.IsEnabled(res::kCmdLicenses));
}

TEST_F(ServerSelectionTest, LogoutOfTheCurrentServerFallsBackToTheDefault) {
    OpenConsole();
    // Noted now, because the current connection becomes DELTA's once DELTA is chosen.
    const uint16_t alpha = state().CurrentConnection;
    auto d = OpenDialog();
    LogInFromResources(*d, "DELTA", "SUPERVISOR", "");
    Choose(*d, "DELTA");
    host.Finish(*d);
    ASSERT_EQ(state().ServerName, "DELTA");

    auto again = OpenDialog();
    const int delta = Find(*again, kConnectedList, "DELTA\t");
    ASSERT_GE(delta, 0);
    again->UserSelectItem(kConnectedList, delta);
    again->UserClick(kLogoutButton);
    // The fallback happens at the logout itself, while the dialog is still open and before any OK.
    EXPECT_EQ(state().CurrentConnection, alpha);
    EXPECT_EQ(state().ServerName, "ALPHA");
    EXPECT_EQ(mainWindow().Caption(), "Quorumix on Server ALPHA");
    EXPECT_EQ(Items(*again, kConnectedList),
              std::vector<std::string>{ConnectedServerEntry("ALPHA", alpha)});
    EXPECT_GE(again->FindExact(kResourcesList, -1, "DELTA"), 0);
    host.Finish(*again);
}

TEST_F(ServerSelectionTest, OkWithoutSelectionAndCancel) {
    OpenConsole();
    auto d = OpenDialog();
    // The dialog opens with the current server selected, so the selection is taken away first to
    // reach the refusal.
    d->SelectItem(kConnectedList, -1);
    d->UserClick(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{res::LoadText(res::IDS_NO_SERVER_SELECTED_UNABLE)});
    EXPECT_FALSE(d->Ended());
    d->UserClick(2);
    EXPECT_EQ(host.Finish(*d), 2);
    EXPECT_EQ(state().ServerName, "ALPHA");
}

TEST_F(ServerSelectionTest, UnreachableNamedNtServer) {
    OpenConsole({"/nt", "NOWHERE"});
    // No exit code means that the console is still running after the refused connection.
    ASSERT_FALSE(run->exitCode);
    ASSERT_FALSE(host.MessageBoxes().empty());
    const ui::MessageBoxRequest& box = host.MessageBoxes()[0].request;
    EXPECT_EQ(box.caption, res::LoadText(res::IDS_AUTO_CONNECT_NAMED_NT));
    EXPECT_EQ(box.text, res::FormatText(res::IDS_CONNECTION_REGISTRY_WAS_DENIED, "NOWHERE"));
    EXPECT_FALSE(state().NtRequested);
    EXPECT_FALSE(state().IsNT);
    EXPECT_EQ(state().ServerName, "ALPHA") << "the console goes on";
}

// A network of its own: ALPHA and the NetWare 2 server OLDIE.
class SmallNetwork : public ServerSelectionTest {
protected:
    // Replaces the demo network for this fixture, while the dialog helpers are inherited
    // unchanged.
    void CreateNetwork() override {
        Qxnet({"init", network().string(), "--server", "ALPHA", "--server", "OLDIE:NW2"});
    }
};

TEST_F(SmallNetwork, NetWare2ServerIsRefused) {
    OpenConsole();
    auto d = OpenDialog();
    // The login to a NetWare 2 server succeeds; the refusal comes only when OK tries to make it
    // current.
    LogInFromResources(*d, "OLDIE", "SUPERVISOR", "");
    ASSERT_TRUE(Texts().empty()) << Texts().front();
    Choose(*d, "OLDIE");
    EXPECT_FALSE(d->Ended());
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           res::FormatText(res::IDS_SERVER_NOT_RUNNING_NW386, "OLDIE")});
    // The refused switch leaves nothing of OLDIE in the state: name and connection are ALPHA's
    // again.
    EXPECT_EQ(state().ServerName, "ALPHA");
    EXPECT_EQ(state().CurrentConnection, state().DefaultNetWareConnection);
    EXPECT_EQ(state().LoginName, "SUPERVISOR");
    host.Finish(*d);
}

}  // namespace
}  // namespace qx::app::testing

namespace qx::app::testing {
namespace {

TEST_F(ServerSelectionTest, ServerListForGlobalLicenseWork) {
    OpenConsole();
    auto d = OpenDialog();
    // Opening the dialog has already filled this list, so it is emptied for the count of three
    // below to hold.
    d->ResetList(kResourcesList);
    // The last argument sets the column order: true puts the address before the name, false the
    // name before the address.
    EXPECT_EQ(
        console::server_selection::FillServerList(session().context(), *d, kResourcesList, true),
        0);
    // The address is the network number as the console reads it everywhere (the first four
    // bytes of NET_ADDRESS taken as a little-endian value), the same text as NetworkNumberText.
    const std::string alpha = state().NetworkNumberText;
    // Four bytes give eight characters, two for each byte.
    ASSERT_EQ(alpha.size(), 8u);
    EXPECT_GE(d->FindExact(kResourcesList, -1, alpha + "\tALPHA"), 0)
        << ::testing::PrintToString(Items(*d, kResourcesList));
    EXPECT_EQ(d->ItemCount(kResourcesList), 3) << "the three NetWare servers";
    d->ResetList(kResourcesList);
    console::server_selection::FillServerList(session().context(), *d, kResourcesList, false);
    EXPECT_GE(d->FindExact(kResourcesList, -1, "ALPHA\t" + alpha), 0);

    // The global-license hosts are asked for unless the NT probe answered.
    for (int probe : {0, 1, 242}) {
        SCOPED_TRACE(probe);
        state().NtProbe = probe;
        int asked = 0;
        console::server_selection::FillServerList(session().context(), *d, kResourcesList, false,
                                                  [&](ui::Dialog&, int) { ++asked; });
        EXPECT_EQ(asked, probe == 0 ? 1 : 0);
    }
    // The probe value belongs to the session's state and would otherwise stay at 242 while the
    // dialog is finished.
    state().NtProbe = 0;
    host.Finish(*d);
}

}  // namespace
}  // namespace qx::app::testing
