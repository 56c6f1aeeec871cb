// The report windows of one console session on the embedded demo network (ALPHA with its
// METER.LOG files, SUPERVISOR logged in), without the main window: the start-up core, a
// ConsoleSession on the given host and RegisterReportWindows.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "reports/ui/report_windows.h"
#include "testing/demo_network.h"

namespace qx::reports::testing {

template <typename Host>
class DefinitionConsole : public qx::testing::DemoNetwork {
protected:
    // The demo network with its log files.
    void CreateNetwork() override { Qxnet({"demo", network().string()}); }

    void SetUp() override {
        DemoNetwork::SetUp();
        console::startup::StartUpOptions options;
        options.args = {"quorumix"};
        options.libraryDirectory = qx::testing::BinDirectory().string();
        options.instanceLockPath = (root / "quorumix.lock").string();
        startUp = console::startup::StartConsole(std::move(options), host, hooks);
        ASSERT_NE(startUp.context, nullptr);
        session = std::make_unique<console::ConsoleSession>(*startUp.context, host);
        ui::RegisterReportWindows(*session);
    }
    void TearDown() override {
        session.reset();
        if (startUp.context) console::startup::ReleaseConsole(*startUp.context);
        startUp.context.reset();
        DemoNetwork::TearDown();
    }

    net::ConsoleContext& context() { return *startUp.context; }

    Host host{res::ConsoleResources()};
    console::startup::WindowSystemHooks hooks{host};
    console::startup::StartUpResult startUp;
    std::unique_ptr<console::ConsoleSession> session;
};

}  // namespace qx::reports::testing
