// Start-up up to the window work.
#include "console/startup/start_up.h"

#include "console/startup/command_line.h"
#include "console/startup/server_setup.h"
#include "strings/string_table.h"

namespace qx::console::startup {
namespace {

// This platform is neither OS/2 nor Windows NT underneath; both environment flags stay clear.
void SetEnvironmentFlags(state::AppState& state) {
    state.RunningUnderOS2 = false;
    state.RunningOnWindowsNT = false;
}

}  // namespace

StartUpResult StartConsole(StartUpOptions options, ui::MessageBoxes& boxes,
                           net::WindowHooks& hooks) {
    StartUpResult result;

    // 1. One console per user.
    const std::string lockPath =
        options.instanceLockPath.empty() ? DefaultInstanceLockPath() : options.instanceLockPath;
    std::string lockError;
    if (!result.instanceLock.Acquire(lockPath, &lockError) && lockError.empty()) {
        boxes.Show({.text = res::LoadText(res::IDS_QUORUMIX_CURRENTLY_RUNNING_UNABLE),
                    .caption = "",
                    .icon = ui::MessageIcon::Error});
        result.exitCode = 0;
        return result;
    }
    // A lock file that cannot be opened at all does not keep the console from running.

    auto context = std::make_unique<net::ConsoleContext>(boxes, hooks, std::move(options.nds));
    state::AppState& state = context->state();
    state.Instance = options.instance;

    // 3. The service libraries.
    state.LocalMachineName.clear();
    net::ServiceLibraries& libraries = context->libraries();
    if (options.loadLibraries)
        options.loadLibraries(libraries, boxes);
    else
        libraries.Load(
            options.libraryDirectory.empty() ? net::LibraryDirectory() : options.libraryDirectory,
            boxes);
    if (!libraries.NetWareLoaded() && !libraries.NtLoaded()) {
        context->Show(res::LoadText(res::IDS_QUORUMIX_UNABLE_INITIALIZE_QXNWDLL), state.Caption,
                      ui::MessageIcon::Error);
        result.exitCode = -1;
        return result;
    }
    state.NtLibraryIsNtVariant = libraries.NtLibraryIsNtVariant();
    state.LocalMachineName = libraries.LocalMachineName();
    if (!libraries.NetWareLoaded()) {
        state.IsNT = true;
        state.NtForcedByMissingLibrary = true;
    }

    // 4. The command line.
    ApplyCommandLine(options.args, state);

    // 5. The default NetWare connection and the first reading of the server.
    if (libraries.NetWareLoaded()) {
        if (context->nw().NW_GetDefaultConnectionID(&state.CurrentConnection) != 0) {
            context->Show(res::LoadText(res::IDS_QUORUMIX_UNABLE_GET_DEFAULT), state.Caption,
                          ui::MessageIcon::Error);
            libraries.FreeAll();
            result.exitCode = -1;
            return result;
        }
        InitialServerSetUp(*context);
    }

    // 6. (The brushes belong to the window system.)
    SetEnvironmentFlags(state);

    result.context = std::move(context);
    return result;
}

void ReleaseConsole(net::ConsoleContext& context) {
    context.nds().FreeNdsContext();
    context.nt().REG_DeInit();
    context.libraries().FreeAll();
}

}  // namespace qx::console::startup
