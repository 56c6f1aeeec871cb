// ConsoleSession — the console's windows for one run: the console context, the window system,
// the shared brushes and pictures, the main window, the command registry, the busy bar, the
// current log choice and the IPX handle. The main window, the dispatcher and every dialog of the
// console receive it. The program's ConsoleRun (app/console_run.h) owns it for the whole run.
// Not to be confused with net::ConsoleContext, the part below the windows that it holds, with
// reports::session::ReportSession (one report run) or network::WorkstationSession (a
// workstation's connections inside the network engine).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/command_registry.h"
#include "console/helpers/busy_bar.h"
#include "console/helpers/shared_brushes.h"
#include "console/server_selection/server_selection.h"
#include "console/startup/server_setup.h"
#include "net/console_context.h"
#include "ui/window_system.h"

namespace qx::console {

// The icons and bitmaps the main window set-up loads for the whole run, and the display.
struct SharedPictures {
    std::vector<std::string> icons;  // the names found in the resources
    int systemIconWidth = 32;
    int pixelsPerInchX = 96;
    int pixelsPerInchY = 96;
    // Above 110 pixels per inch or wider than 799 pixels, and then dialog base units of 8 × 16
    // or a screen wider than 800 pixels (the profile editor lays its pages out by it).
    bool largeDisplay = false;
};

// The IPX handle; this pair marks that IPX is unavailable.
inline constexpr uint32_t kIpxUnavailableHandle = 0x12345678;
inline constexpr uint16_t kGlobalLicenseSocket = 0xF3F3;

inline constexpr const char* kDefaultLogChoice = "METER.LOG";

class ConsoleSession {
public:
    ConsoleSession(net::ConsoleContext& context, ui::WindowSystem& system);
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    net::ConsoleContext& context() { return context_; }
    state::AppState& state() { return context_.state(); }
    ui::WindowSystem& system() { return system_; }
    CommandRegistry& commands() { return commands_; }
    helpers::BusyBar& busyBar() { return busyBar_; }
    console::server_selection::ServerSelection& serverSelection() { return serverSelection_; }
    ui::Window* mainWindow() { return mainWindow_; }
    void SetMainWindow(ui::Window* window);

    helpers::SharedBrushes brushes;
    SharedPictures pictures;
    std::string currentLogChoice = kDefaultLogChoice;
    uint32_t ipxHandle = 0;
    bool ipxSocketOpen = false;  // the global-license work opened socket 0xF3F3
    // Releases of later parts run by the exit sequence (graph memory, ...).
    std::vector<std::function<void()>> exitSteps;

    // The current-server set-up with its menu work: SetUpCurrentServer, then the plan applied
    // to the main window's menu; "/installreg" and "/removereg" close the main window.
    void SetUpCurrentServer();
    // Loads the current log choice from the server (the all-files flag of MISC_ITEMS: all
    // METER.* files, else "METER.LOG") and shows it in menu item 799 (text 399).
    void LoadLogChoice();
    void ShowLogChoiceInMenu();
    // The METER.LOG directory of the current server; empty when METER_PATH is not defined.
    std::string LogDirectory() const;
    // Runs the dialog of templateName with the procedure registered for it, owned by the main
    // window; false when no part registered it (a message says so).
    bool RunRegisteredDialog(const std::string& templateName);

private:
    net::ConsoleContext& context_;
    ui::WindowSystem& system_;
    CommandRegistry commands_;
    helpers::BusyBar busyBar_;
    console::server_selection::ServerSelection serverSelection_;
    ui::Window* mainWindow_ = nullptr;
};

// Text of a command whose dialog is not part of this build.
inline constexpr const char* kCommandNotAvailableText =
    "This command is not available in this version of Quorumix.";

}  // namespace qx::console
