// quorumix — the console on the Qt host: start-up, the main window, the current-server set-up,
// the message loop and the exit sequence. The service libraries are loaded from the program's
// own directory (or $QX_LIBRARY_DIR).
#include <QApplication>

#include <unistd.h>

#include "app/console_run.h"
#include "catalog/console_resources.h"
#include "ui/qt/qt_host.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quorumix Administrator");
    QApplication::setOrganizationName("Quorumix");
    qx::ui::qt::QtHost host(qx::res::ConsoleResources());

    qx::console::startup::StartUpOptions options;
    options.args.assign(argv, argv + argc);
    options.instance = static_cast<uintptr_t>(::getpid());
    return qx::app::RunConsole(host, std::move(options));
}
