#include "app/console_parts.h"

#include "app/console_run.h"
#include "reports/ui/report_windows.h"

namespace qx::app::windows {

void RegisterConsoleParts(ConsoleSession& session) {
    RegisterWindowParts(session);            // About, CSERVER
    reports::RegisterReportWindows(session);  // SELECT_LOG
}

}  // namespace qx::app::windows
