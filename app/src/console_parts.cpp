#include "app/console_parts.h"

#include "admin/ui/admin_windows.h"
#include "app/console_run.h"
#include "graphs/ui/graph_windows.h"
#include "profiles/ui/profile_windows.h"
#include "reports/ui/report_windows.h"

namespace qx::app {

void RegisterConsoleParts(console::ConsoleSession& session) {
    RegisterWindowParts(session);                   // About, CSERVER
    profiles::ui::RegisterProfileWindows(session);  // QLS_1 and the profile editor
    reports::ui::RegisterReportWindows(session);    // SELECT_LOG, the definitions, the preview, 339
    admin::ui::RegisterAdminWindows(session);       // the server administration dialogs
    graphs::ui::RegisterGraphWindows(session);      // SELECT_HLS and the history gathering
}

}  // namespace qx::app
