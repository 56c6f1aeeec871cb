// The administration windows and the server dialog under a real keyboard and mouse, where they
// once went wrong: the archive rate took "-1" (stored as 65535), every administration dialog's
// Help showed text 348, a fresh server got no QUORUMIX_ADMIN from the first console, and after
// the last logout the captions read "Quorumix on Server " with an empty name.
#include "acceptance/console_on_display.h"
#include "testing/run_program.h"

namespace qx::acceptance {
namespace {

class AdministrationFaults : public ConsoleOnDisplay {
protected:
    // The user clicks into the main window first: the menu bar then takes Alt and a letter.
    void ClickIntoTheMainWindow() {
        const WindowInfo& main = mainWindow();
        ClickAt(
            Point{main.client.x + main.client.width / 2, main.client.y + main.client.height - 12});
        MovePointerAway();
    }
    std::optional<DialogOnScreen> OpenArchiveRate() {
        ClickIntoTheMainWindow();
        if (!OpenMenu({"&Administration", "Set METER.LOG &Archive Rate"})) return std::nullopt;
        return WaitForDialog("LOG_ARCHIVE_OPT");
    }
};

// "-1" in the days of "every N days": OK refuses it with its message, the dialog stays.
TEST_F(AdministrationFaults, ArchiveRateRefusesMinusOneDays) {
    const auto dialog = OpenArchiveRate();
    ASSERT_TRUE(dialog);
    Click(*dialog, 101);  // "Archive METER.LOG every"
    Click(*dialog, 102);  // the days
    Key("ctrl+a");
    Type("-1");
    Click(*dialog, 1);
    EXPECT_TRUE(WaitForWindow("Archive Rate Error")) << "no refusal of -1";
    Key("Enter");
    EXPECT_TRUE(WaitForWindow("Set METER.LOG Archive Rate", After(kReactionWait)))
        << "the dialog stays open";
}

// Help of an administration dialog opens the help window at the dialog's page, not text 348.
TEST_F(AdministrationFaults, ArchiveRateHelpOpensItsPage) {
    const auto dialog = OpenArchiveRate();
    ASSERT_TRUE(dialog);
    Click(*dialog, 199);
    EXPECT_TRUE(WaitForWindow("Quorumix Help - Setting the METER.LOG Archive Rate"))
        << "no help page for LOG_ARCHIVE_OPT";
}

// After the last server is logged out no server is current: the box of text 760 and the main
// window are captioned "Quorumix", not "Quorumix on Server " with an empty name.
TEST_F(AdministrationFaults, AfterTheLastLogoutTheCaptionsNameNoServer) {
    ClickIntoTheMainWindow();
    ASSERT_TRUE(OpenMenu({"&Server", "&Server"}));
    const auto dialog = WaitForDialog("CSERVER");
    ASSERT_TRUE(dialog);
    const Rect connected = dialog->ControlRect(210);
    ClickAt(Point{connected.x + connected.width / 2, connected.y + 8});  // ALPHA, the first line
    Click(*dialog, 221);                                                 // "Logou&t"
    const auto box = WaitForWindow("Quorumix( on Server )?");
    ASSERT_TRUE(box) << "no box of text 760";
    EXPECT_EQ(box->caption, "Quorumix");
    Key("Enter");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const auto main = screen().Refresh(mainWindow().id);
            return main && main->caption == "Quorumix";
        },
        After(kReactionWait)))
        << "the main window's caption: " << screen().Refresh(mainWindow().id)->caption;
}

// A fresh server, with nothing of the console on it: ALPHA alone, made by `qxnet init`.
class FreshServer : public AdministrationFaults {
protected:
    void CreateNetwork() override { Qxnet({"init", network().string(), "--server", "ALPHA"}); }
};

// The first console there creates QUORUMIX_ADMIN with its MISC_ITEMS as making a server current
// does, the grace period of 10 (byte 40) stored as LOCALMUSTLOAD shows it.
TEST_F(FreshServer, TheFirstConsoleCreatesTheAdministrationObject) {
    std::string dump;
    EXPECT_TRUE(WaitUntil(
        [&] {
            dump = qx::testing::RunProgram({(qx::testing::BinDirectory() / "qxnet").string(),
                                            "bindery", "dump", "ALPHA", "QUORUMIX_ADMIN"})
                       .output;
            return dump.find("property MISC_ITEMS") != std::string::npos;
        },
        After(kReactionWait)))
        << dump;
    EXPECT_NE(dump.find("20: 00 00 00 00 00 00 00 00 0A 00"), std::string::npos) << dump;
}

}  // namespace
}  // namespace qx::acceptance
