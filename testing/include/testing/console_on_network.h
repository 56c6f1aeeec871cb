// ConsoleCoreOnNetwork: a DemoNetwork test with the console's core started as the console starts
// it — the real service libraries beside the test program, the workstation's default connection
// (ALPHA as SUPERVISOR unless the fixture logs in elsewhere), the current-server set-up — or on
// CHARLIE (Windows NT) through "/nt CHARLIE", the server dialog connecting to it as the dialog
// does. Message boxes and window calls go to the recorders unless the fixture passes its own
// (a headless host, window-system hooks). Header only: the tests that use it link the console's
// core already, so the support library does not.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "console/startup/server_setup.h"
#include "console/startup/start_up.h"
#include "net/console_context.h"
#include "net/testing/recorders.h"
#include "testing/demo_network.h"

namespace qx::testing {

class ConsoleCoreOnNetwork : public DemoNetwork {
protected:
    void TearDown() override {
        if (context) console::startup::ReleaseConsole(*context);
        context.reset();
        DemoNetwork::TearDown();
    }

    // Starts the console's core on the logged-in server, or on CHARLIE when `nt`, and runs the
    // current-server set-up; fails the test when the core does not start or `nt` is not what it
    // started on.
    void StartCore(bool nt, ui::MessageBoxes& messageBoxes, net::WindowHooks& windowHooks) {
        console::startup::StartUpOptions options;
        options.args = {"quorumix"};
        if (nt) options.args.insert(options.args.end(), {"/nt", "CHARLIE"});
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        console::startup::StartUpResult started =
            console::startup::StartConsole(std::move(options), messageBoxes, windowHooks);
        ASSERT_NE(started.context, nullptr) << "exit code " << started.exitCode;
        context = std::move(started.context);
        lock = std::move(started.instanceLock);
        console::startup::ServerSetUpHooks setUpHooks;
        setUpHooks.openServerDialog = [this] { ConnectCharlie(); };
        console::startup::SetUpCurrentServer(*context, setUpHooks);
        ASSERT_EQ(context->state().IsNT, nt);
    }
    // The same with the recording message boxes and window hooks.
    void StartCore(bool nt = false) { StartCore(nt, boxes, hooks); }

    net::ConsoleContext& c() { return *context; }

    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    std::unique_ptr<net::ConsoleContext> context;
    console::startup::InstanceLock lock;

private:
    // What the server dialog does for "/nt CHARLIE": connects the NT library to CHARLIE and
    // makes it the current server, with supervisor rights.
    void ConnectCharlie() {
        state::AppState& s = context->state();
        char server[48] = "CHARLIE";
        const uint16_t code = context->nt().REG_Init(server);
        ASSERT_TRUE(code == 0 || code == 0x6969) << "REG_Init " << code;
        s.NtRequested = false;
        s.IsNT = true;
        s.IsNDS = false;
        s.HasSupervisorRights = true;
        s.ServerName = "CHARLIE";
        s.Caption = state::NtCaption(s.ServerName);
    }
};

}  // namespace qx::testing
