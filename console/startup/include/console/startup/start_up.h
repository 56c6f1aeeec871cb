// Start-up of the console up to the window work: one instance only, the two service libraries,
// the command line, the default NetWare connection and the initial server set-up. The console's
// main program calls StartConsole; with a context it goes on to the window steps (brushes, window
// classes, main window, SetUpCurrentServer, message loop) and, at the end, ReleaseConsole.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/startup/single_instance.h"
#include "net/console_context.h"

namespace qx::console::startup {

struct StartUpOptions {
    std::vector<std::string> args;         // argv, args[0] the program
    std::string libraryDirectory;          // empty: net::LibraryDirectory()
    std::string instanceLockPath;          // empty: DefaultInstanceLockPath()
    uintptr_t instance = 0;                // the program instance
    std::unique_ptr<net::NdsMapping> nds;  // null: no NDS mapping
    // Tests: fills the libraries instead of loading them from libraryDirectory.
    std::function<void(net::ServiceLibraries&, ui::MessageBoxes&)> loadLibraries;
};

struct StartUpResult {
    // Set when the console goes on; then exitCode is meaningless.
    std::unique_ptr<net::ConsoleContext> context;
    // The lock that keeps a second console out; keep it until the end of the run.
    InstanceLock instanceLock;
    // The program's exit code when context is null: 0 (second instance) or -1 (no libraries,
    // no default NetWare connection).
    int exitCode = 0;
};

// Steps 1, 3, 4 and 5 of the start-up, and the environment flags of step 6:
// 1. a second instance shows text 331 (error icon, empty caption) and ends with 0;
// 3. loads the libraries; neither loaded: text 759 (error icon) and -1;
// 4. the command-line options;
// 5. with the NetWare library: the default connection (text 333 and -1 when there is none, the
//    libraries freed), then InitialServerSetUp.
StartUpResult StartConsole(StartUpOptions options, ui::MessageBoxes& boxes,
                           net::WindowHooks& hooks);

// The releases of the exit sequence that do not concern windows: the NDS context, REG_DeInit,
// both libraries. (The IPX socket of the global-license work is closed by its owner first.)
void ReleaseConsole(net::ConsoleContext& context);

}  // namespace qx::console::startup
