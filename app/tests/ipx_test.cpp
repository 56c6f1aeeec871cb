// The main window's set-up without IPX: the two global-license commands are grayed for the run,
// in the menu and on the toolbar.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_classes.h"
#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "menus/menus.h"
#include "net/testing/fake_clock.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"
#include "ui/headless/headless_host.h"

namespace qx::app {
namespace {

// Opens the main window over fake NetWare and NT libraries and checks how the result of
// IPX_Initialize reaches the session's handle, the menu and the toolbar. The test parameter is
// that result: 0 means IPX is available, another value that it is not. The fakes go into the
// context before the session and the window are built, so that the set-up calls them.
class IpxTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(IpxTest, GlobalLicenseCommandsFollowIpx) {
    const uint16_t answer = GetParam();
    const bool available = answer == 0;
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    net::testing::FakeClock clock;
    net::testing::FakeNetWare nw;
    nw.IPX_Initialize = [answer](uint32_t* task, uint16_t, uint16_t) -> uint16_t {
        // The handle is written on success only; 0x42 is arbitrary and is looked for again in
        // session.ipxHandle.
        if (answer == 0) *task = 0x42;
        return answer;
    };
    net::testing::FakeNt nt;
    net::testing::RecordingWindowHooks hooks;
    net::ConsoleContext context(host, hooks);
    context.libraries().InstallForTest(nw.Entries(), true, nt.Entries(), true);
    console::ConsoleSession session(context, host);
    MainWindow procedure(session);
    ui::Window* window =
        host.OpenWindow(WindowSpecOfClass(kMainWindowClass, "Quorumix", 0, 0, 550, 250), procedure);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(session.ipxHandle, available ? 0x42u : console::kIpxUnavailableHandle);
    for (int command : {res::kCmdOnlineGlobal, res::kCmdGlobalSummaries}) {
        EXPECT_EQ(window->MenuBar().IsEnabled(command), available);
        EXPECT_EQ(procedure.toolbar().Find(command)->enabled, available);
    }
    // A command outside the global-license pair stays enabled for each answer, so the graying does
    // not spread.
    EXPECT_TRUE(window->MenuBar().IsEnabled(res::kCmdHistoryGraph));
    EXPECT_EQ(context.state().MainWindow, window->Id()) << "message boxes are owned by it";
    window->Close();
}

// One success and two different nonzero results, which must both count as unavailable.
INSTANTIATE_TEST_SUITE_P(Answers, IpxTest,
                         ::testing::Values(uint16_t{0}, uint16_t{0xFFFF}, uint16_t{255}));

}  // namespace
}  // namespace qx::app
