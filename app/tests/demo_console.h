// The console's windows on the headless host over an embedded network in a temporary
// directory (testing/demo_network.h: by default the demo network, the workstation logged in to
// ALPHA as SUPERVISOR), with the real service libraries beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/console_run.h"
#include "catalog/console_resources.h"
#include "strings/string_table.h"
#include "testing/demo_network.h"
#include "ui/headless/headless_host.h"

namespace qx::app::testing {

namespace fs = std::filesystem;

using qx::testing::BinDirectory;

class DemoConsole : public qx::testing::DemoNetwork {
protected:
    void TearDown() override {
        CloseConsole();
        DemoNetwork::TearDown();
    }

    // Start-up up to the message loop on the headless host.
    void OpenConsole(std::vector<std::string> args = {}) {
        CloseConsole();
        console::startup::StartUpOptions options;
        options.args = {"quorumix"};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.libraryDirectory = BinDirectory().string();
        options.instanceLockPath = (root / "run" / "quorumix.lock").string();
        run = app::OpenConsole(host, std::move(options), registerParts);
        ASSERT_NE(run, nullptr);
    }

    // Closes the main window (the exit sequence) and forgets the run.
    void CloseConsole() {
        if (run && run->mainWindow && !run->mainWindow->Closed()) run->mainWindow->Close();
        run.reset();
    }

    console::ConsoleSession& session() { return *run->session; }
    state::AppState& state() { return run->session->state(); }
    ui::Window& mainWindow() { return *run->mainWindow; }
    std::vector<std::string> Texts() const { return host.MessageTexts(); }
    bool ShowedText(int id) const {
        for (const std::string& t : host.MessageTexts())
            if (t.find(res::LoadText(id)) != std::string::npos) return true;
        return false;
    }

    ui::headless::HeadlessHost host{res::ConsoleResources()};
    PartRegistration registerParts;
    std::unique_ptr<ConsoleRun> run;
};

}  // namespace qx::app::testing
