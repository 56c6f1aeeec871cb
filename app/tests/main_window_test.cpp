// The main window on the demo network: its creation, picture and menus, the menu states after
// the current-server set-up for each kind of server, and the guards of the command table.
#include "app/main_window.h"
#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"

namespace qx::app::testing {
namespace {

using namespace res;

class MainWindowTest : public DemoConsole {};

// An empty exitCode means the start went through and the console stays open. The check is an
// ASSERT because every later line reads the window and the state of that open console.
TEST_F(MainWindowTest, OpensOnTheDefaultServer) {
    OpenConsole();
    ASSERT_FALSE(run->exitCode);
    ui::Window& w = mainWindow();
    EXPECT_EQ(w.Caption(), "Quorumix on Server ALPHA");
    EXPECT_EQ(w.ClassName(), "QuorumixApp");
    EXPECT_EQ((ui::Size{w.Spec().width, w.Spec().height}), (ui::Size{550, 250}));
    EXPECT_EQ((ui::Point{w.Spec().x, w.Spec().y}), (ui::Point{0, 0}));
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(state().MainWindow, w.Id());
    EXPECT_EQ(w.MenuBar().ItemText(kCmdCurrentLogFile), "&Current log file: METER.LOG");
    EXPECT_EQ(run->mainProcedure->toolbar().Count(), 10);
    EXPECT_TRUE(w.MenuBar().IsEnabled(kCmdOnlineGlobal)) << "IPX is there on the demo network";
    EXPECT_TRUE(Texts().empty());

    // 6211 stands once, right before 621.
    EXPECT_EQ(w.MenuBar().CountItems(kCmdLocalMustLoad), 1);
    const ui::MenuItem* admin = w.MenuBar().FindPopup("&Administration");
    ASSERT_NE(admin, nullptr);
    // The bound is written as i + 1 < size() because size() is unsigned: with no children, size()
    // - 1 would wrap to a huge value and the loop would run past the end. It also keeps children[i
    // + 1] in range on the last pass.
    for (std::size_t i = 0; i + 1 < admin->children.size(); ++i)
        if (admin->children[i + 1].id == kCmdExcludeUsers) {
            EXPECT_EQ(admin->children[i].id, kCmdLocalMustLoad);
        }

    auto canvas = host.PaintWindow(w);
    const std::vector<std::string> lines = canvas->Lines();
    bool picture = false;
    // Painting is checked through the recorded draw calls. The flag takes the result of the last
    // draw of the picture, so it holds only if that draw fills exactly kMainPictureRect.
    for (const ui::DrawCall& call : canvas->Calls())
        if (call.op == ui::DrawCall::Op::DrawPicture && call.text == "QuorumixBMP")
            picture = call.rect == kMainPictureRect;
    EXPECT_TRUE(picture);
}

// The exit goes through the window's own menu command, not through DispatchCommand. Closing has to
// leave nothing behind: the window id in the state is back to 0, the NetWare library is unloaded
// and the brushes are deleted.
TEST_F(MainWindowTest, ExitCommandRunsTheExitSequence) {
    OpenConsole();
    mainWindow().UserCommand(kCmdExit);
    EXPECT_TRUE(mainWindow().Closed());
    EXPECT_EQ(state().MainWindow, 0u);
    EXPECT_FALSE(session().context().libraries().NetWareLoaded());
    EXPECT_FALSE(session().brushes.created);
}

TEST_F(MainWindowTest, InstallRegistryNeverShowsTheWindow) {
    OpenConsole({"/installreg"});
    // Here the exit code must be set, the reverse of a normal start. The ASSERT comes first
    // because the next line dereferences the optional.
    ASSERT_TRUE(run->exitCode);
    EXPECT_EQ(*run->exitCode, 0);
    EXPECT_FALSE(mainWindow().Spec().x != 0);
    EXPECT_TRUE(mainWindow().Closed());
    EXPECT_FALSE(mainWindow().IsVisible());
}

TEST_F(MainWindowTest, RemoveRegistryEndsAfterTheServerDialog) {
    OpenConsole({"/removereg"});
    ASSERT_TRUE(run->exitCode);
    EXPECT_EQ(*run->exitCode, 0);
    EXPECT_TRUE(mainWindow().Closed());
    EXPECT_FALSE(mainWindow().IsVisible());
    // The list is checked before its first entry is read. The server dialog has to be the first
    // one run, even though the main window is never visible.
    ASSERT_FALSE(host.DialogsRun().empty());
    EXPECT_EQ(host.DialogsRun()[0], "CSERVER");
}

// ---- menu states after SetUpCurrentServer

// The menu items a server set-up leaves enabled (a pop-up: not grayed).
struct MenuEnabled {
    // Every flag starts false, so a case names only what stays enabled and anything it leaves out
    // is expected to be disabled. For example, {.reports = true} demands that the other five are
    // off.
    bool licenses = false, administration = false, reports = false, notifyUsers = false,
         licenseManagers = false, ndsPassword = false;
    bool operator==(const MenuEnabled&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MenuEnabled. Without it a failed comparison would print the raw bytes of the struct instead of
// the six flags.
void PrintTo(const MenuEnabled& m, std::ostream* os) {
    *os << "licenses " << m.licenses << ", administration " << m.administration << ", reports "
        << m.reports << ", notify users " << m.notifyUsers << ", license managers "
        << m.licenseManagers << ", NDS password " << m.ndsPassword;
}

struct MenuCase {
    const char* name;
    const char* server;
    const char* user;
    std::vector<std::string> args;
    MenuEnabled enabled;
    // The text is formatted with the case's server name before it is compared, so BRAVO's case
    // expects its message with BRAVO filled in.
    int message = 0;  // a text the set-up shows, 0 none
};

class MenuStates : public DemoConsole, public ::testing::WithParamInterface<MenuCase> {};

// The order matters: the account is added first, then logged in, and only then is the console
// opened, since the menus are read as the opening left them. Nothing is dispatched in between.
TEST_P(MenuStates, FollowTheServerAndTheRights) {
    const MenuCase& c = GetParam();
    // SUPERVISOR is used as it is on every server; any other user, such as JSMITH on ALPHA, is
    // first created with the qxnet tool.
    if (std::string(c.user) != "SUPERVISOR") {
        Qxnet({"user", "add", c.server, c.user});
    }
    Login(c.server, c.user);
    OpenConsole(c.args);
    ASSERT_FALSE(run->exitCode);
    const ui::Menu& menu = mainWindow().MenuBar();
    // Commands are asked for by id, but the two pop-ups are found by their caption and count as
    // enabled when they are not grayed. A renamed pop-up therefore has to be renamed here too.
    const MenuEnabled enabled{.licenses = menu.IsEnabled(kCmdLicenses),
                              .administration = !menu.FindPopup("&Administration")->IsGrayed(),
                              .reports = !menu.FindPopup("&Reports")->IsGrayed(),
                              .notifyUsers = menu.IsEnabled(kCmdNotifyUsers),
                              .licenseManagers = menu.IsEnabled(kCmdLicenseManagers),
                              .ndsPassword = menu.IsEnabled(kCmdNdsAdminPassword)};
    EXPECT_EQ(enabled, c.enabled);
    // These two hold for every kind of server: migration to NDS stays disabled, and the set-up
    // leaves exactly one must-load item.
    EXPECT_FALSE(menu.IsEnabled(kCmdMigrateToNds));
    EXPECT_EQ(menu.CountItems(kCmdLocalMustLoad), 1);
    if (c.message)
        EXPECT_EQ(Texts(), std::vector<std::string>{res::FormatText(c.message, c.server)});
    else
        EXPECT_TRUE(Texts().empty()) << Texts().front();
}

// Everything a supervisor of a metered server has (the NDS password needs NDS).
constexpr MenuEnabled kSupervisorMenus{.licenses = true,
                                       .administration = true,
                                       .reports = true,
                                       .notifyUsers = true,
                                       .licenseManagers = true};

// DELTA has the same menus as ALPHA although it has no metering; that difference shows only when a
// command is dispatched, as in GlobalSummariesNeedTheMeteringServer. The NT case logs in to ALPHA,
// yet the command line moves the console to CHARLIE, where notifying users is off. The case names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Servers, MenuStates,
    ::testing::Values(
        MenuCase{"NetWare3Supervisor", "ALPHA", "SUPERVISOR", {}, kSupervisorMenus},
        MenuCase{"NetWare3WithoutRights",
                 "ALPHA",
                 "JSMITH",
                 {},
                 {.reports = true, .notifyUsers = true, .licenseManagers = true}},
        MenuCase{"NetWare3WithoutMetering", "DELTA", "SUPERVISOR", {}, kSupervisorMenus},
        MenuCase{"NetWare4WithoutNds",
                 "BRAVO",
                 "SUPERVISOR",
                 {},
                 {.notifyUsers = true, .licenseManagers = true},
                 IDS_NOT_AUTHENTICATED_VIA_NDS_654},
        MenuCase{
            "NtServerFromTheCommandLine",
            "ALPHA",
            "SUPERVISOR",
            {"/nt", "CHARLIE"},
            {.licenses = true, .administration = true, .reports = true, .licenseManagers = true}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the guards of the command table

class DispatchTest : public DemoConsole {
protected:
    // Each listed command gets an action that only notes its id in ran, so a test sees whether the
    // guards let the command through without opening a real window. Registration happens when the
    // console opens; a test that needs other parts has to replace registerParts before
    // OpenConsole.
    void SetUp() override {
        DemoConsole::SetUp();
        registerParts = [this](console::ConsoleSession& s) {
            for (int command : std::initializer_list<int>{kCmdLicenses, kCmdUsageReports,
                                                          kCmdGlobalSummaries, kCmdLicenseManagers,
                                                          kCmdNdsAdminPassword, kCmdRecallReport})
                s.commands().RegisterAction(
                    command, [this, command](console::ConsoleSession&) { ran.push_back(command); });
        };
    }
    // Goes straight to the command table and past the menu, so a guard can be tested even for an
    // item the menu shows as disabled.
    void Dispatch(int command) { DispatchCommand(session(), command); }
    // In order of running and not cleared within a test, so a later comparison also proves that
    // the earlier dispatches ran nothing.
    std::vector<int> ran;
};

TEST_F(DispatchTest, BlockedAndRightsDoNothing) {
    OpenConsole();
    // The flag is set on the open console, so the block can be tested on ALPHA without an NDS
    // server. It must come after OpenConsole, as the state belongs to the open console.
    state().NdsNotAuthenticated = true;
    for (int command : std::initializer_list<int>{kCmdLicenses, kCmdUsageReports, kCmdRecallReport,
                                                  kCmdCurrentLogFile, kCmdServerUpdate,
                                                  kCmdGlobalSummaries, kCmdHistoryGraph})
        Dispatch(command);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(Texts().empty());

    state().NdsNotAuthenticated = false;
    // Both have to be off, because either one is enough for the licenses: further down,
    // IsLicenseManager alone lets the command run.
    state().HasSupervisorRights = state().IsLicenseManager = false;
    Dispatch(kCmdLicenses);
    Dispatch(kCmdServerUpdate);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(Texts().empty()) << "304 without rights sends nothing and says nothing";

    state().IsLicenseManager = true;
    Dispatch(kCmdLicenses);
    EXPECT_EQ(ran, std::vector<int>{kCmdLicenses});
}

TEST_F(DispatchTest, LogPathMustBeDefined) {
    OpenConsole();
    // A path of zeros counts as not defined. Current log file has no recording action, so its
    // message box is the only sign that its guard stopped it; hence two boxes for two commands.
    state().MeterPathValue.fill(0);
    Dispatch(kCmdUsageReports);
    Dispatch(kCmdCurrentLogFile);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    for (const auto& box : host.MessageBoxes()) {
        EXPECT_EQ(box.request.text, LoadText(IDS_METER_LOG_PATH_HAS));
        EXPECT_EQ(box.request.icon, ui::MessageIcon::Information);
        EXPECT_EQ(box.request.caption, "Quorumix on Server ALPHA");
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(DispatchTest, LicenseManagerMayNotManageManagersNorThePassword) {
    OpenConsole();
    // Being a license manager opens the licenses but closes these two commands, and it does so
    // without any change to the supervisor flag.
    state().IsLicenseManager = true;
    Dispatch(kCmdLicenseManagers);
    Dispatch(kCmdNdsAdminPassword);
    EXPECT_EQ(Texts(), (std::vector<std::string>{LoadText(IDS_AS_LICENSE_PROFILE_MANAGER),
                                                 LoadText(IDS_AS_LICENSE_PROFILE_MANAGER_769)}));
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ui::MessageIcon::Error);
    EXPECT_TRUE(ran.empty());
    // With the flag off both run, even though the menu on ALPHA leaves the NDS password item
    // disabled: the dispatcher does not ask the menu.
    state().IsLicenseManager = false;
    Dispatch(kCmdLicenseManagers);
    Dispatch(kCmdNdsAdminPassword);
    EXPECT_EQ(ran, (std::vector<int>{kCmdLicenseManagers, kCmdNdsAdminPassword}));
}

TEST_F(DispatchTest, GlobalSummariesNeedTheMeteringServer) {
    Login("DELTA", "SUPERVISOR");
    OpenConsole();
    Dispatch(kCmdGlobalSummaries);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadText(IDS_STOP_QUORUMIX_NOT_LOADED)});
    EXPECT_TRUE(ran.empty());
    // Clears the first message, so that the next comparison sees only the text of the server
    // update.
    host.ClearRecords();
    Dispatch(kCmdServerUpdate);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadText(IDS_QUORUMIX_LICENSE_SERVER_NOT)});
}

TEST_F(DispatchTest, ServerUpdateAndGlobalSummariesOnAMeteredServer) {
    OpenConsole();
    // No recording action is registered for the server update, so its outcome is read from the
    // message text and ran stays empty until the summaries.
    Dispatch(kCmdServerUpdate);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadText(IDS_QUORUMIX_LICENSE_SERVER_REFRESHED)});
    Dispatch(kCmdGlobalSummaries);
    EXPECT_EQ(ran, std::vector<int>{kCmdGlobalSummaries});
}

TEST_F(DispatchTest, RecallNeedsSavedDefinitions) {
    OpenConsole();
    Dispatch(kCmdRecallReport);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadText(IDS_NO_REPORT_DEFINITIONS_FOUND)});
    EXPECT_EQ(host.MessageBoxes()[0].request.icon, ui::MessageIcon::Error);

    // CreateObject returns 0 on success. One report definition on the current connection is
    // enough, and the console need not be reopened, because the guard looks for definitions at
    // each dispatch.
    ASSERT_EQ(session().context().store().CreateObject(state().CurrentConnection, "MONTHLY",
                                                       net::kTypeReportDefinition, 0, 0x31),
              0);
    Dispatch(kCmdRecallReport);
    EXPECT_EQ(ran, std::vector<int>{kCmdRecallReport});
}

TEST_F(DispatchTest, UnknownAndUnregisteredCommands) {
    // Drops the fixture's actions before the console opens. An id the table does not know is
    // ignored silently, while a known command without an action reports that it is not available.
    registerParts = {};
    OpenConsole();
    Dispatch(12345);
    EXPECT_TRUE(Texts().empty());
    Dispatch(kCmdBaseContext);  // the NDS base context dialog is not part of this build yet
    EXPECT_EQ(Texts(), std::vector<std::string>{console::kCommandNotAvailableText});
}

TEST_F(DispatchTest, ReplicationFollowsTheServerKind) {
    std::vector<std::string> opened;
    registerParts = [&](console::ConsoleSession& s) {
        // The name is captured by value because the loop variable changes, while opened is shared
        // by reference. The null procedure means no dialog runs, so the noted name is the only
        // trace. The same function serves both openings below, which registers the dialogs in each
        // new session.
        for (const char* name : {"REPLICATE_LP", "REPLICATE_LPNT", "LNTC_DLG"})
            s.commands().RegisterDialog(name, [&opened, name](console::ConsoleSession&) {
                opened.push_back(name);
                return std::unique_ptr<ui::DialogProcedure>();  // no template yet: nothing runs
            });
    };
    OpenConsole();
    state().NdsNotAuthenticated = true;
    Dispatch(kCmdReplicate);
    EXPECT_TRUE(opened.empty()) << "blocked on NetWare";
    state().NdsNotAuthenticated = false;
    Dispatch(kCmdReplicate);
    EXPECT_EQ(opened, std::vector<std::string>{"REPLICATE_LP"});

    CloseConsole();
    opened.clear();
    OpenConsole({"/nt", "CHARLIE"});
    ASSERT_TRUE(state().IsNT);
    state().NdsNotAuthenticated = true;  // not a guard of the NT replication
    Dispatch(kCmdReplicate);
    EXPECT_EQ(opened, std::vector<std::string>{"REPLICATE_LPNT"});

    // The server version on an NT server offers the list of its connections.
    host.ClearRecords();
    // The answer must be in place before the dispatch, because the message box is raised and
    // answered inside it. Ok leads on to the connection list, which is then the last name in
    // opened.
    host.AnswerMessageBox(LoadText(IDS_LIST_CURRENT_USE_CONNECTIONS), ui::MessageAnswer::Ok);
    Dispatch(kCmdServerVersion);
    EXPECT_EQ(opened.back(), "LNTC_DLG");
}

TEST_F(DispatchTest, AboutBoxAndToolbarReachTheDispatcher) {
    OpenConsole();
    std::string version, ntLine;
    // The handler runs while Dispatch is still busy with the dialog, so it copies the texts out
    // before the click that ends it; the checks then read the copies.
    host.AnswerDialog("About", [&](ui::Dialog& d) {
        version = d.Text(425);
        ntLine = d.Text(2314);
        d.UserClick(1);
    });
    Dispatch(kCmdAbout);
    EXPECT_EQ(version, "Version 3.1b");
    EXPECT_NE(ntLine, " ") << "both libraries are there";

    // The server button: press and release over it opens the server dialog.
    host.AnswerDialog("CSERVER", [](ui::Dialog& d) { d.UserClick(2); });
    mainWindow().UserMouseDown({160, 20});
    mainWindow().UserMouseUp({160, 20});
    // The count includes the About box from above: entry 0 is About and entry 1 is the server
    // dialog.
    ASSERT_EQ(host.DialogsRun().size(), 2u);
    EXPECT_EQ(host.DialogsRun()[1], "CSERVER");
    // Pressed there, released elsewhere: nothing.
    mainWindow().UserMouseDown({160, 20});
    // The button acts on release, not on press. Moving from y 20 to y 120 leaves it, so the
    // release opens nothing and the count stays at 2.
    mainWindow().UserMouseMove({160, 120});
    mainWindow().UserMouseUp({160, 120});
    EXPECT_EQ(host.DialogsRun().size(), 2u);
}

}  // namespace
}  // namespace qx::app::testing
