// The reports' one entry point into the console: RegisterReportWindows registers the report
// dialogs with the console session's command registry, so their menu commands open them. The
// console program calls it once, in its list of the subsystems (app/console_parts.h).
#pragma once

#include "console/console_session.h"

namespace qx::reports::ui {

// "SELECT_LOG" (menu command 799): the log choice reaches the session and menu item 799.
// "300", the report definition dialog (command 887), and "SAVED_RPTS" (command 883).
void RegisterReportWindows(console::ConsoleSession& session);

}  // namespace qx::reports::ui
