// The administration dialogs plugged into the running console: each administration command of
// the main menu opens its dialog through the dispatcher; a license profile manager is refused
// the list of managers (text 768).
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

}  // namespace
}  // namespace qx::app::testing
