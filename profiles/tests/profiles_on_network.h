// The profile record on the embedded demo network, with the real service libraries beside the
// test program and the network tool: ALPHA (NetWare 3, SUPERVISOR without password) and CHARLIE
// (Windows NT, reached through "/nt CHARLIE" as the server dialog connects to it).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "console/startup/server_setup.h"
#include "console/startup/start_up.h"
#include "net/directory_types.h"
#include "net/testing/recorders.h"
#include "profiles/profile_segments.h"
#include "testing/demo_network.h"
#include "testing/run_program.h"

namespace qx::profiles::testing {

namespace fs = std::filesystem;

class ProfilesOnNetwork : public qx::testing::DemoNetwork {
protected:
    void TearDown() override {
        if (context) app::ReleaseConsole(*context);
        context.reset();
        DemoNetwork::TearDown();
    }

    // The network tool's standard output; the test fails when the tool does.
    std::string QxnetOutput(std::vector<std::string> args) {
        args.insert(args.begin(), (qx::testing::BinDirectory() / "qxnet").string());
        const qx::testing::ProgramResult result = qx::testing::RunProgram(args);
        EXPECT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
        return result.output;
    }

    // Starts the console's core on ALPHA, or on CHARLIE when `nt`.
    void Start(bool nt = false) {
        app::StartUpOptions options;
        options.args = {"quorumix"};
        if (nt) options.args.insert(options.args.end(), {"/nt", "CHARLIE"});
        options.libraryDirectory = qx::testing::BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        app::StartUpResult started = app::StartConsole(std::move(options), boxes, hooks);
        ASSERT_NE(started.context, nullptr) << "exit code " << started.exitCode;
        context = std::move(started.context);
        lock = std::move(started.instanceLock);
        app::ServerSetUpHooks setUpHooks;
        setUpHooks.openServerDialog = [this] { ConnectCharlie(); };
        app::SetUpCurrentServer(*context, setUpHooks);
        ASSERT_EQ(context->state().IsNT, nt);
        ASSERT_TRUE(context->state().HasSupervisorRights);
    }

    app::ConsoleContext& c() { return *context; }
    unsigned changes() const { return context->state().ProfileChangeCount; }

    // Every segment of the property until a read fails, with its more-segments flag.
    std::vector<StoredSegment> Segments(const std::string& name, const char* property) {
        return ReadAllProfileSegments(*context, name, property);
    }
    std::vector<uint8_t> Flags(const std::string& name, const char* property) {
        std::vector<uint8_t> flags;
        for (const StoredSegment& s : Segments(name, property)) flags.push_back(s.more);
        return flags;
    }
    // The names ScanProperty lists for the profile.
    std::vector<std::string> PropertyNames(const std::string& name) {
        std::vector<std::string> names;
        uint32_t sequence = net::kScanStart;
        net::ScannedProperty found;
        for (int i = 0; i < 64 &&
                        context->store().ScanProperty(context->state().CurrentConnection,
                                                      name.c_str(), net::kTypeLicenseProfile, "*",
                                                      &sequence, &found) == 0;
             ++i) {
            names.emplace_back(found.name);
            if (!found.moreProperties) break;
        }
        return names;
    }

    fs::path root;
    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;
    std::unique_ptr<app::ConsoleContext> context;
    app::InstanceLock lock;

private:
    void ConnectCharlie() {
        app::AppState& s = context->state();
        char server[48] = "CHARLIE";
        const uint16_t code = context->nt().REG_Init(server);
        ASSERT_TRUE(code == 0 || code == 0x6969) << "REG_Init " << code;
        s.NtRequested = false;
        s.IsNT = true;
        s.IsNDS = false;
        s.HasSupervisorRights = true;
        s.ServerName = "CHARLIE";
        s.Caption = app::NtCaption(s.ServerName);
    }
};

}  // namespace qx::profiles::testing
