#include "graphs/ui/graph_windows.h"

#include <memory>

#include "graphs/history_tables.h"
#include "graphs/ui/select_history_license_dialog.h"

namespace qx::graphs::ui {

void RegisterGraphWindows(app::windows::ConsoleSession& session) {
    // One local history for the run: the selection, the gathering and the graph windows share it.
    auto history = std::make_shared<LocalHistory>();
    session.commands().RegisterDialog(
        SelectHistoryLicenseDialog::kTemplate, [history](app::windows::ConsoleSession& console) {
            return std::make_unique<SelectHistoryLicenseDialog>(console, *history);
        });
    session.exitSteps.push_back([history] { history->Release(); });
}

}  // namespace qx::graphs::ui
