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
        app::StartUpOptions options;
        options.args = {"quorumix"};
        options.libraryDirectory = qx::testing::BinDirectory().string();
        options.instanceLockPath = (root / "quorumix.lock").string();
        startUp = app::StartConsole(std::move(options), host, hooks);
        ASSERT_NE(startUp.context, nullptr);
        session = std::make_unique<app::windows::ConsoleSession>(*startUp.context, host);
        RegisterReportWindows(*session);
    }
    void TearDown() override {
        session.reset();
        if (startUp.context) app::ReleaseConsole(*startUp.context);
        startUp.context.reset();
        DemoNetwork::TearDown();
    }

    app::ConsoleContext& context() { return *startUp.context; }

    Host host{res::ConsoleResources()};
    app::WindowSystemHooks hooks{host};
    app::StartUpResult startUp;
    std::unique_ptr<app::windows::ConsoleSession> session;
};

}  // namespace qx::reports::testing
