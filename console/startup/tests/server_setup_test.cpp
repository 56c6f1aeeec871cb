// The current-server set-up without its menu work: messages, rights, license-manager standing,
// and the menu decisions it hands to the main window.
#include <gtest/gtest.h>

#include "console/startup/server_setup.h"
#include "console_fixture.h"
#include "strings/string_table.h"

namespace qx::console::startup {
namespace {

using E = MenuItemState;
constexpr E kOn = MenuItemState::Enabled;
constexpr E kOff = MenuItemState::Grayed;

class CurrentServer : public ConsoleFixture {
protected:
    MenuPlan RunSetUp() {
        ServerSetUpHooks setUpHooks;
        setUpHooks.openServerDialog = [this] {
            ++dialogs;
            // Left empty, it acts like a dialog that was closed without changing anything.
            if (onDialog) onDialog();
        };
        return SetUpCurrentServer(*context, setUpHooks);
    }

    void ExpectItems(const MenuPlan& plan, std::initializer_list<std::pair<int, E>> expected) {
        for (auto [command, itemState] : expected) {
            // Checked apart from the state, so that a command the plan leaves out is reported as
            // such.
            EXPECT_TRUE(plan.Names(command)) << command;
            EXPECT_EQ(plan.StateOf(command), itemState) << command;
        }
    }

    int dialogs = 0;
    std::function<void()> onDialog;
};

TEST_F(CurrentServer, NetWare3Supervisor) {
    MenuPlan plan = RunSetUp();
    EXPECT_TRUE(state().HasSupervisorRights);
    EXPECT_FALSE(state().IsLicenseManager);
    EXPECT_TRUE(requestCodes.empty());  // no license-manager question for a supervisor
    // The four grayed commands at the end are the ones that NdsSupervisorGetsTheNdsCommands sees
    // enabled on a directory server.
    ExpectItems(plan, {{160, kOn},
                       {463, kOn},
                       {431, kOn},
                       {303, kOn},
                       {621, kOn},
                       {445, kOn},
                       {4340, kOff},
                       {4210, kOff},
                       {4335, kOff},
                       {7211, kOff}});
    EXPECT_EQ(plan.administration, kOn);
    EXPECT_EQ(plan.reports, kOn);
    EXPECT_FALSE(plan.endConsole);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialogs, 0);
}

// Without supervisor rights the set-up asks one question, request 225, and the answer decides both
// command 160 and the administration menu: 0 makes the user a license manager, 0x89FF does not.
TEST_F(CurrentServer, LicenseManagerWithoutRights) {
    struct {
        uint16_t nlmAnswer;
        bool manager;
        E licenses;
    } cases[] = {{0, true, kOn}, {0x89FF, false, kOff}};
    for (auto c : cases) {
        SCOPED_TRACE(c.nlmAnswer);
        accessLevel = 0x11;
        nlmAnswer = c.nlmAnswer;
        // The codes pile up over the passes; without this the second pass would find 225 twice.
        requestCodes.clear();
        MenuPlan plan = RunSetUp();
        EXPECT_FALSE(state().HasSupervisorRights);
        EXPECT_EQ(state().IsLicenseManager, c.manager);
        EXPECT_EQ(requestCodes, std::vector<uint8_t>{225});
        EXPECT_EQ(plan.StateOf(160), c.licenses);
        EXPECT_EQ(plan.administration, c.licenses);
        if (!c.manager) {
            EXPECT_EQ(plan.reports, kOn);  // "&Reports" as a fresh start gives it
        }
    }
}

// The rights found by the first run are still in the state at the second. They must not be reused,
// because the server or the login may have changed in between.
TEST_F(CurrentServer, RightsAreAskedAgainAtEverySetUp) {
    RunSetUp();
    RunSetUp();
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 2);
}

TEST_F(CurrentServer, NetWare2IsRefusedWithText325) {
    major = 2;
    MenuPlan plan = RunSetUp();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           res::FormatText(res::IDS_SERVER_NOT_RUNNING_NW386_325, "ALPHA")});
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
    // This is what sets the refusal apart from that of an unauthenticated NetWare 4 server, where
    // the flag is set and the reports menu is grayed too.
    EXPECT_FALSE(state().NdsNotAuthenticated);
    EXPECT_EQ(plan.StateOf(160), kOff);
    EXPECT_EQ(plan.administration, kOff);
    EXPECT_EQ(plan.reports, kOn);
}

TEST_F(CurrentServer, NetWare4WithoutNdsLoginIsRefusedWithText654) {
    major = 4;
    // A name other than the usual ALPHA shows that the message takes it from the server that was
    // asked.
    serverName = "BRAVO";
    MenuPlan plan = RunSetUp();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           res::FormatText(res::IDS_NOT_AUTHENTICATED_VIA_NDS_654, "BRAVO")});
    EXPECT_TRUE(state().NdsNotAuthenticated);
    EXPECT_EQ(plan.StateOf(160), kOff);
    EXPECT_EQ(plan.reports, kOff);
}

TEST_F(CurrentServer, NdsSupervisorGetsTheNdsCommands) {
    major = 4;
    dsAuthenticated = true;
    nds->context = true;
    // The passes differ only in the bindery context. When it is empty, 4340 and 4210 are grayed,
    // while 4335 and 7211 stay enabled because they do not depend on it.
    struct {
        std::string binderyContext;
        E migration;
    } cases[] = {{"OU=SALES.O=ACME", kOn}, {"", kOff}};
    for (auto& c : cases) {
        nds->binderyContext = c.binderyContext;
        MenuPlan plan = RunSetUp();
        EXPECT_TRUE(state().IsNDS);
        EXPECT_TRUE(state().HasSupervisorRights);
        ExpectItems(
            plan, {{160, kOn}, {4340, c.migration}, {4210, c.migration}, {4335, kOn}, {7211, kOn}});
    }
}

TEST_F(CurrentServer, NtServer) {
    state().IsNT = true;
    // The registry code changes a single item: command 445 is grayed when it is set, and the other
    // states are the same in both passes.
    for (bool code6969 : {false, true}) {
        state().LastRegistryInitCode6969 = code6969;
        state().IsLicenseManager = true;  // the standing on the NetWare server chosen before
        // Set again in each pass, because the set-up before it has cleared the flag.
        state().NdsPartialRights = true;
        MenuPlan plan = RunSetUp();
        EXPECT_FALSE(state().IsLicenseManager) << "commands 445 and 4335 would refuse the NT admin";
        EXPECT_FALSE(state().NdsPartialRights);
        ExpectItems(plan, {{160, kOn},
                           {463, kOff},
                           {621, kOff},
                           {445, code6969 ? kOff : kOn},
                           {4340, kOff},
                           {4210, kOff},
                           {4335, kOff},
                           {7211, kOff}});
        EXPECT_EQ(plan.administration, kOn);
        EXPECT_EQ(plan.reports, kOn);
    }
    EXPECT_TRUE(nw.calls.empty());
}

TEST_F(CurrentServer, OnlyTheNtLibraryOpensTheServerDialogAtOnce) {
    Install(/*netWare=*/false, /*nt=*/true);
    state().IsNT = true;
    state().NtForcedByMissingLibrary = true;
    // onDialog is empty here, so the name is still missing after the dialog, and that brings up
    // the message expected below.
    state().ServerName.clear();
    MenuPlan plan = RunSetUp();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(state().IsNT);
    // The flag is used up by the dialog it caused, so a later set-up is not forced into the same
    // dialog by it.
    EXPECT_FALSE(state().NtForcedByMissingLibrary);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{res::LoadText(res::IDS_NO_CURRENT_SERVER_SELECTED)});
    EXPECT_EQ(plan.StateOf(160), kOn);
}

TEST_F(CurrentServer, NamedNtServerOpensTheDialog) {
    state().NtRequested = true;
    state().ServerName.clear();
    // The state changes in the middle of the set-up, so the menu decisions must be made after the
    // dialog returns. Command 463 shows it: enabled for a NetWare 3 supervisor, grayed on an NT
    // server.
    onDialog = [this] {  // the dialog connects to the named server
        state().IsNT = true;
        state().ServerName = "CHARLIE";
    };
    MenuPlan plan = RunSetUp();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.shown.empty());    // text 760 only after the forced dialog
    EXPECT_EQ(plan.StateOf(463), kOff);  // set up as the NT server the dialog chose
}

TEST_F(CurrentServer, InstallRegistryEndsAfterTheDialog) {
    state().NtRequested = true;
    state().InstallRegistry = true;
    MenuPlan plan = RunSetUp();
    EXPECT_EQ(dialogs, 1);
    // The console ends here, so the plan carries no menu items; a caller has to look at endConsole
    // before it applies the rest.
    EXPECT_TRUE(plan.endConsole);
    EXPECT_TRUE(plan.items.empty());
}

// The removal is asked for through the text given to REG_Init. Answer 0 ends the console silently,
// 5 ends it after one message; endConsole is set either way.
TEST_F(CurrentServer, RemoveRegistryAsksTheLibraryAndEnds) {
    state().NtRequested = true;
    state().RemoveRegistry = true;
    std::vector<std::string> inits;
    for (uint16_t answer : {uint16_t{0}, uint16_t{5}}) {
        SCOPED_TRACE(answer);
        // Emptied so that each pass counts only its own messages.
        boxes.shown.clear();
        ntFake.REG_Init = [&](char* text) -> uint16_t {
            // The text begins with a zero byte, so building a string from the pointer alone would
            // give an empty one. The first character is taken by itself and the rest is read from
            // the second.
            inits.push_back(std::string(1, text[0]) + (text + 1));
            return answer;
        };
        MenuPlan plan = RunSetUp();
        EXPECT_TRUE(plan.endConsole);
        // The length 5 is given for the same reason: one zero byte and the four letters.
        EXPECT_EQ(inits.back(), std::string("\0KILL", 5));
        if (answer == 0) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "QUORUMIX: ERROR REMOVING REGISTRY!");
            EXPECT_EQ(boxes.shown[0].caption, "Value");
            EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Information);
            // The message has no owner window.
            EXPECT_EQ(boxes.shown[0].owner, 0u);
        }
    }
}

}  // namespace
}  // namespace qx::console::startup
