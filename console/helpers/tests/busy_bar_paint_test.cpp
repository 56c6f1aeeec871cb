// BusyBarText paints the bar before it returns: the global-license and NDS waits that write into
// it dispatch no messages, so a bar that were only invalidated would stay blank.
#include <gtest/gtest.h>

#include "catalog/console_resources.h"
#include "console/helpers/busy_bar.h"
#include "ui/headless/headless_host.h"

namespace qx::console::helpers {
namespace {

TEST(BusyBarPaint, EachTextIsOnTheBarAtOnce) {
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    BusyBar bar(host);
    ui::Window* window = bar.Open(0, 60);
    ASSERT_NE(window, nullptr);
    bar.Text(10, 5, "Polling ALPHA", ui::Rgb(0, 0, 255), ui::Rgb(255, 255, 255));
    std::vector<std::shared_ptr<ui::RecordingCanvas>> paints = host.UpdatePaints(*window);
    ASSERT_EQ(paints.size(), 1u) << "painted without a message dispatched";
    EXPECT_EQ(paints[0]->Texts(), std::vector<std::string>{"Polling ALPHA"});

    bar.Text(10, 30, "Polling DELTA", ui::Rgb(255, 0, 0), ui::Rgb(255, 255, 255));
    paints = host.UpdatePaints(*window);
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[1]->Texts(), (std::vector<std::string>{"Polling ALPHA", "Polling DELTA"}));
    EXPECT_EQ(host.PendingCount(), 0u);
}

}  // namespace
}  // namespace qx::console::helpers
