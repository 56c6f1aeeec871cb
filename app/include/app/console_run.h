// The console from launch to its message loop, on any window system: the start-up of the
// console core, the 3-D controls and the window classes, the brushes, the main window (550 × 250
// at (0, 0), hidden for "/installreg" and "/removereg"), the current-server set-up with its
// menus. The `quorumix` program runs it on the Qt host; tests run it on the headless host.
#pragma once

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "console/console_session.h"
#include "console/startup/start_up.h"
#include "console/startup/window_system_hooks.h"
#include "ui/window_system.h"

namespace qx::app {

// One run of the console. Members are declared in the order they must be built.
struct ConsoleRun {
    explicit ConsoleRun(ui::WindowSystem& system) : hooks(system) {}
    console::startup::WindowSystemHooks hooks;
    console::startup::StartUpResult startUp;
    std::unique_ptr<console::ConsoleSession> session;
    std::unique_ptr<MainWindow> mainProcedure;
    ui::Window* mainWindow = nullptr;
    // Set when the console ended during start-up (no message loop to run).
    std::optional<int> exitCode;
};

// Registrations run after the console's own list (RegisterConsoleParts); tests add or replace
// dialogs and actions here.
using PartRegistration = std::function<void(console::ConsoleSession&)>;

// Every step up to the message loop. With exitCode set the console has ended.
std::unique_ptr<ConsoleRun> OpenConsole(ui::WindowSystem& system,
                                        console::startup::StartUpOptions options,
                                        const PartRegistration& registerParts = {});

// The dialogs of this part (About, CSERVER).
void RegisterWindowParts(console::ConsoleSession& session);

// OpenConsole, then the message loop; answers the program's exit code.
int RunConsole(ui::WindowSystem& system, console::startup::StartUpOptions options,
               const PartRegistration& registerParts = {});

}  // namespace qx::app
