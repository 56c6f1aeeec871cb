// The console's windows on the headless host over an embedded network in a temporary
// directory, with the real service libraries beside the test program. By default the demo
// network: ALPHA (NetWare 3), BRAVO (NetWare 4 without NDS authentication), CHARLIE (Windows NT,
// domain QUORUMIX), DELTA (NetWare 3 without the metering service); the workstation is logged
// in to ALPHA as SUPERVISOR (no password).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalog/console_resources.h"
#include "run_program.h"
#include "strings/string_table.h"
#include "ui/headless/headless_host.h"
#include "app/console_run.h"

namespace qx::app::windows::testing {

namespace fs = std::filesystem;

inline fs::path BinDirectory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

class DemoConsole : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx-windows-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        fs::create_directories(root / "config");
        ::setenv("QX_NETWORK", network().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::unsetenv("QX_REQUESTER");
        ::unsetenv("QX_LIBRARY_DIR");
        CreateNetwork();
        if (HasFailure()) return;
        Login("ALPHA", "SUPERVISOR");
    }

    void TearDown() override {
        CloseConsole();
        fs::remove_all(root);
    }

    // The network of the test; the demo network unless a fixture says otherwise.
    virtual void CreateNetwork() { Qxnet({"demo", network().string(), "--no-logs"}); }

    fs::path network() const { return root / "network"; }

    void Qxnet(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), (BinDirectory() / "qxnet").string());
        ProgramResult result = RunProgram(args, input);
        ASSERT_EQ(result.exitCode, 0) << args[1] << ": " << result.output;
    }

    void Login(const std::string& server, const std::string& user,
               const std::string& password = "") {
        Qxnet({"login", server, user, "--password-stdin"}, password + "\n");
    }

    // Start-up up to the message loop on the headless host.
    void OpenConsole(std::vector<std::string> args = {}) {
        CloseConsole();
        StartUpOptions options;
        options.args = {"quorumix"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        run = windows::OpenConsole(host, std::move(options), registerParts);
        ASSERT_NE(run, nullptr);
    }

    // Closes the main window (the exit sequence) and forgets the run.
    void CloseConsole() {
        if (run && run->mainWindow && !run->mainWindow->Closed()) run->mainWindow->Close();
        run.reset();
    }

    ConsoleSession& session() { return *run->session; }
    AppState& state() { return run->session->state(); }
    ui::Window& mainWindow() { return *run->mainWindow; }
    std::vector<std::string> Texts() const { return host.MessageTexts(); }
    bool ShowedText(int id) const {
        for (const std::string& t : host.MessageTexts())
            if (t.find(res::LoadText(id)) != std::string::npos) return true;
        return false;
    }

    fs::path root;
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    PartRegistration registerParts;
    std::unique_ptr<ConsoleRun> run;
};

}  // namespace qx::app::windows::testing
