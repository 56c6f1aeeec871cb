// The administration dialogs plugged into the running console: each administration command of
// the main menu opens its dialog through the dispatcher; a license profile manager is refused
// the list of managers (text 768); a server made current gets its administration object.
#include "admin/ui/local_load_dialog.h"
#include "app/command_dispatch.h"
#include "demo_console.h"
#include "menus/menus.h"

namespace qx::app::testing {
namespace {

class AdminWindowsTest : public DemoConsole {};

TEST_F(AdminWindowsTest, EveryAdministrationCommandOpensItsDialog) {
    OpenConsole();
    const std::vector<std::pair<int, std::string>> commands = {
        {res::kCmdCustomizeMessages, "CUSTOMIZE_USER_MSGS"},
        {res::kCmdArchiveRate, "LOG_ARCHIVE_OPT"},
        {res::kCmdMeterLogPath, "DEF_METER_PATH"},
        {res::kCmdLocalMustLoad, "LOCALMUSTLOAD"},
        {res::kCmdNotifyUsers, "NOTIFY_U"},
        {res::kCmdExcludeUsers, "DONT_METER_U"},
        {res::kCmdLicenseManagers, "LP_MGRS"},
        {res::kCmdServerOptions, "NLM_OPT_GRID"},
        {res::kCmdTimezone, "TZ_DLG"},
    };
    for (const auto& [command, dialog] : commands) {
        bool opened = false;
        host.AnswerDialog(dialog, [&](ui::Dialog& d) {
            opened = true;
            d.UserClick(2);
        });
        DispatchCommand(session(), command);
        EXPECT_TRUE(opened) << command << " " << dialog;
    }
    EXPECT_TRUE(Texts().empty());

    // The License Registry's closing question runs the time zone by its template name.
    bool opened = false;
    host.AnswerDialog("TZ_DLG", [&](ui::Dialog& d) {
        opened = true;
        d.UserClick(2);
    });
    EXPECT_TRUE(session().RunRegisteredDialog("TZ_DLG"));
    EXPECT_TRUE(opened);
}

TEST_F(AdminWindowsTest, ManagersAreRefusedToAManager) {
    OpenConsole();
    state().IsLicenseManager = true;
    bool opened = false;
    host.AnswerDialog("LP_MGRS", [&](ui::Dialog& d) {
        opened = true;
        d.UserClick(2);
    });
    DispatchCommand(session(), res::kCmdLicenseManagers);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(ShowedText(res::IDS_AS_LICENSE_PROFILE_MANAGER));
}

// Fresh servers with nothing of the console on them: ALPHA (NetWare 3) and ECHO (Windows NT).
class FreshServers : public DemoConsole {
protected:
    void CreateNetwork() override {
        Qxnet({"init", network().string(), "--server", "ALPHA", "--server", "ECHO:NT"});
    }
    // `qxnet bindery dump SERVER QUORUMIX_ADMIN`, as an administrator would look.
    static std::string AdminDump(const std::string& server) {
        return qx::testing::RunProgram({(BinDirectory() / "qxnet").string(), "bindery", "dump",
                                        server, "QUORUMIX_ADMIN"})
            .output;
    }
    // The grace period LOCALMUSTLOAD shows, the dialog cancelled.
    std::string GracePeriodShown() {
        std::string shown;
        host.AnswerDialog("LOCALMUSTLOAD", [&](ui::Dialog& d) {
            shown = d.Text(admin::ui::kGracePeriodEdit);
            d.UserClick(2);
        });
        DispatchCommand(session(), res::kCmdLocalMustLoad);
        return shown;
    }
};

// Making a server current creates QUORUMIX_ADMIN with a MISC_ITEMS that holds its defaults
// (45 days at bytes 10 and 15, a grace period of 10 at byte 40), so LOCALMUSTLOAD shows what is
// stored: 10, also after a Cancel.
TEST_F(FreshServers, MakingAServerCurrentCreatesTheAdministrationObject) {
    ASSERT_NE(AdminDump("ALPHA").find("no object matches QUORUMIX_ADMIN"), std::string::npos);
    OpenConsole();
    const std::string alpha = AdminDump("ALPHA");
    EXPECT_NE(alpha.find("object QUORUMIX_ADMIN"), std::string::npos) << alpha;
    const std::size_t misc = alpha.find("property MISC_ITEMS");
    ASSERT_NE(misc, std::string::npos) << alpha;
    EXPECT_NE(alpha.find("00: 00 00 00 00 00 00 00 00 00 00 2D 00 00 00 00 2D", misc),
              std::string::npos)
        << alpha;
    EXPECT_NE(alpha.find("20: 00 00 00 00 00 00 00 00 0A 00", misc), std::string::npos) << alpha;
    EXPECT_EQ(GracePeriodShown(), "10");
    EXPECT_EQ(GracePeriodShown(), "10") << "what was shown is what is stored";

    Login("ECHO", "ADMINISTRATOR");
    ASSERT_NE(AdminDump("ECHO").find("no object matches QUORUMIX_ADMIN"), std::string::npos);
    host.SetDefaultAnswer(ui::MessageAnswer::Cancel);  // no METER.LOG path asked for
    OpenConsole({"/nt", "ECHO"});
    ASSERT_TRUE(state().IsNT);
    const std::string echo = AdminDump("ECHO");
    EXPECT_NE(echo.find("property MISC_ITEMS"), std::string::npos) << echo;
    EXPECT_EQ(GracePeriodShown(), "10");
}

}  // namespace
}  // namespace qx::app::testing
