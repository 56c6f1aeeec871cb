#include "graphs/ui/graph_windows.h"

#include <memory>

#include "graphs/history_tables.h"
#include "graphs/ui/history_window_hook.h"
#include "graphs/ui/select_history_license_dialog.h"

namespace qx::graphs::ui {

void RegisterGraphWindows(console::ConsoleSession& session) {
    // One local history for the run: the selection, the gathering and the graph windows share it.
    auto history = std::make_shared<LocalHistory>();
    session.commands().RegisterDialog(
        SelectHistoryLicenseDialog::kTemplate, [history](console::ConsoleSession& console) {
            return std::make_unique<SelectHistoryLicenseDialog>(console, *history);
        });
    // At exit the history graph window (and with it the daily graph) closes while the session
    // it draws from still exists, then the tables go.
    session.exitSteps.push_back([&session, history] {
        if (::qx::ui::Window* window = session.system().FindWindow(kHistoryViewClass))
            window->Close();
        history->Release();
    });
}

}  // namespace qx::graphs::ui
