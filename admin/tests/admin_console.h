// The administration dialogs on the headless host over the embedded demo network (testing/
// demo_network.h: the workstation logged in to ALPHA as SUPERVISOR), with the real service
// libraries: the console's start-up core, a console session with the administration windows
// registered, and the stored bytes read back through the console's store and `qxnet bindery
// dump`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "admin/admin_object.h"
#include "admin/ui/admin_windows.h"
#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "strings/string_table.h"
#include "testing/demo_network.h"
#include "testing/run_program.h"
#include "ui/headless/headless_host.h"

namespace qx::admin::ui::testing {

using qx::testing::BinDirectory;

class AdminConsole : public qx::testing::DemoNetwork {
protected:
    void TearDown() override {
        Close();
        DemoNetwork::TearDown();
    }

    // The console's start-up on the current login, then the current-server set-up.
    void Open(std::vector<std::string> args = {}) {
        Close();
        console::startup::StartUpOptions options;
        options.args = {"quorumix"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        startUp = console::startup::StartConsole(std::move(options), host, hooks);
        ASSERT_NE(startUp.context, nullptr);
        session = std::make_unique<console::ConsoleSession>(*startUp.context, host);
        RegisterAdminWindows(*session);
        session->SetUpCurrentServer();
    }

    void Close() {
        if (!startUp.context) return;
        session.reset();
        console::startup::ReleaseConsole(*startUp.context);
        startUp.context.reset();
    }

    net::ConsoleContext& context() { return *startUp.context; }
    state::AppState& state() { return startUp.context->state(); }

    // Runs a registered dialog with the script.
    void Run(const std::string& templateName, qx::ui::headless::DialogScript script) {
        host.AnswerDialog(templateName, std::move(script));
        ASSERT_TRUE(session->RunRegisteredDialog(templateName));
    }

    struct Read {
        uint16_t code = 0;
        net::Segment data{};
        uint8_t more = 0;
        uint8_t flags = 0;
    };
    Read Segment(const char* property, uint8_t number = 1) {
        Read r;
        r.code = context().store().ReadPropertyValue(
            state().CurrentConnection, AdminObjectNameFor(state()), net::kTypeAdminObject, property,
            number, r.data.data(), &r.more, &r.flags);
        return r;
    }
    void Write(const char* property, const net::Segment& data, uint8_t number = 1,
               uint8_t more = net::kLastSegment) {
        net::Segment ignored{};
        EnsureAdminProperty(context(), property, net::kStaticFlags, net::kConsoleSecurity,
                            &ignored);
        ASSERT_EQ(WriteAdminSegment(context(), property, number, data, more), 0);
    }

    // `qxnet bindery dump SERVER QUORUMIX_ADMIN`, as an administrator would check it.
    std::string Dump(const std::string& server = "ALPHA") {
        qx::testing::ProgramOptions options;
        options.errorsInOutput = true;
        const auto result = qx::testing::RunProgram(
            {(BinDirectory() / "qxnet").string(), "bindery", "dump", server, "QUORUMIX_ADMIN"}, {},
            options);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }

    bool ShowedText(const std::string& text) const {
        for (const std::string& t : host.MessageTexts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    console::startup::WindowSystemHooks hooks{host};
    console::startup::StartUpResult startUp;
    std::unique_ptr<console::ConsoleSession> session;
};

}  // namespace qx::admin::ui::testing
