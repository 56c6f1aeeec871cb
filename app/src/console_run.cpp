/*
 * Opens the console step by step and then runs its message loop. OpenConsole gathers what the
 * console needs in one ConsoleRun, which holds the session, the main window's procedure and the
 * window. A run that comes back with an exit code set is over before the loop starts. RunConsole
 * returns that code, or hands control to the window system and returns what the loop gives back.
 */
#include "app/console_run.h"

#include "app/about_box.h"
#include "app/command_dispatch.h"
#include "app/console_parts.h"
#include "app/window_classes.h"
#include "console/startup/command_line.h"

namespace qx::app {

void RegisterWindowParts(console::ConsoleSession& session) {
    session.commands().RegisterDialog(
        kAboutDialog, [](console::ConsoleSession& s) { return std::make_unique<AboutBox>(s); });
    session.commands().RegisterDialog(
        kServerDialog, [](console::ConsoleSession& s) { return s.serverSelection().NewDialog(); });
}

std::unique_ptr<ConsoleRun> OpenConsole(ui::WindowSystem& system,
                                        console::startup::StartUpOptions options,
                                        const PartRegistration& registerParts) {
    // The run is made first because StartConsole is handed its hooks.
    auto run = std::make_unique<ConsoleRun>(system);
    // Start-up steps 1, 3-5 (one instance, the libraries, the command line, the default server).
    run->startUp = console::startup::StartConsole(std::move(options), system, run->hooks);
    if (!run->startUp.context) {
        run->exitCode = run->startUp.exitCode;
        return run;
    }
    net::ConsoleContext& context = *run->startUp.context;
    state::AppState& state = context.state();

    // 2. The 3-D controls (the window system draws every control in the 3-D look) and the
    // window classes.
    state.Ctl3dActive = true;
    if (!RegisterWindowClasses(system.Resources())) {
        // No main window exists yet whose exit sequence would release the console, so it is done
        // here.
        console::startup::ReleaseConsole(context);
        run->exitCode = 0;
        return run;
    }

    // 6. The brushes.
    run->session = std::make_unique<console::ConsoleSession>(context, system);
    console::ConsoleSession& session = *run->session;
    // MainWindow::OnPaint fills with session.brushes, so the brushes must be there before the
    // window opens.
    session.brushes = console::helpers::CreateSharedBrushes(state.RunningUnderOS2);
    RegisterConsoleParts(session);
    if (registerParts) registerParts(session);

    // 7. The main window.
    ui::WindowSpec spec = WindowSpecOfClass(kMainWindowClass, state.Caption, 0, 0, kMainWindowWidth,
                                            kMainWindowHeight);
    spec.hidden = console::startup::MainWindowStartsHidden(state);
    run->mainProcedure = std::make_unique<MainWindow>(session);
    run->mainWindow = system.OpenWindow(spec, *run->mainProcedure);
    if (!run->mainWindow) {
        console::startup::ReleaseConsole(context);
        run->exitCode = -1;
        return run;
    }

    // 8. The current-server set-up; "/installreg" and "/removereg" end the console here.
    session.SetUpCurrentServer();
    // If the set-up closed the window, the exit sequence has already released the console, and
    // only the code is left to set.
    if (run->mainWindow->Closed()) run->exitCode = 0;
    return run;
}

int RunConsole(ui::WindowSystem& system, console::startup::StartUpOptions options,
               const PartRegistration& registerParts) {
    std::unique_ptr<ConsoleRun> run = OpenConsole(system, std::move(options), registerParts);
    // The test is for a value being present, so an exit code of 0 also skips the loop.
    if (run->exitCode) return *run->exitCode;
    const int code = system.Run();
    return code;
}

}  // namespace qx::app
