// The user list of an NDS server starts with "Supervisor" (object ID 1, bytes reversed), also
// when the scan finds nothing else.
#include <gtest/gtest.h>

#include "catalog/console_resources.h"
#include "console/helpers/list_fillers.h"
#include "net/console_context.h"
#include "net/testing/fake_clock.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"
#include "ui/headless/headless_host.h"

namespace qx::console::helpers {
namespace {

TEST(FillUserListOnNds, StartsWithSupervisor) {
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    net::testing::FakeClock clock;
    net::testing::FakeNetWare nw;  // every scan answers 255: no further users
    net::testing::FakeNt nt;
    net::testing::RecordingWindowHooks hooks;
    net::ConsoleContext context(host, hooks);
    context.libraries().InstallForTest(nw.Entries(), true, nt.Entries(), true);
    context.state().IsNDS = true;

    ui::DialogProcedure procedure;
    auto dialog = host.Open("CSERVER", procedure);
    EXPECT_EQ(FillUserList(context, ListTarget{*dialog, 211}, ""), 1);
    EXPECT_EQ(dialog->ItemText(211, 0), "Supervisor\t" + std::string(40, '0') + "01000000");
    EXPECT_EQ(hooks.hourglassOn, hooks.hourglassOff);
    EXPECT_GT(hooks.hourglassOn, 0);
    host.Finish(*dialog);
}

}  // namespace
}  // namespace qx::console::helpers
