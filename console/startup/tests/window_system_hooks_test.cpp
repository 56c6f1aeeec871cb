// The core's waits and its hourglass reach the window system.
#include <gtest/gtest.h>

#include "console/startup/window_system_hooks.h"
#include "net/console_wait.h"
#include "net/service_entries.h"
#include "net/testing/fake_clock.h"
#include "ui/headless/headless_host.h"

namespace qx::console::startup {
namespace {

class NoResources : public ui::ResourceCatalog {
public:
    const ui::DialogTemplate* FindDialog(const std::string&) const override { return nullptr; }
    const ui::MenuTemplate* FindMenu(const std::string&) const override { return nullptr; }
    const ui::Picture* FindPicture(const std::string&) const override { return nullptr; }
    std::string HelpDirectory() const override { return "/nonexistent"; }
};

TEST(WindowSystemHooks, ServeTheCoreOnTheHeadlessHost) {
    NoResources resources;
    ui::headless::HeadlessHost host(resources);
    WindowSystemHooks hooks(host);
    {
        net::HourglassScope hourglass(hooks);
        EXPECT_EQ(host.HourglassDepth(), 1);
    }
    EXPECT_EQ(host.HourglassDepth(), 0);
    hooks.Beep();
    EXPECT_EQ(host.Beeps(), 1);

    // An OS/2 wait of 112 ms pumps the host's queue and ends on the platform clock.
    net::testing::FakeClock clock;
    const uint32_t start = clock.ticks;
    net::WaitTicks(112, /*runningUnderOS2=*/true, net::StubNetWareEntries(), hooks);
    EXPECT_EQ(clock.ticks - start, 112u);
}

}  // namespace
}  // namespace qx::console::startup
