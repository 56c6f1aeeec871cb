// The license profiles' one entry point into the console: RegisterProfileWindows registers the
// profile dialogs with the console session's command registry, so their menu commands open
// them. The console program calls it once, in its list of the subsystems (app/console_parts.h).
#pragma once

#include "console/console_session.h"

namespace qx::profiles::ui {

void RegisterProfileWindows(console::ConsoleSession& session);

}  // namespace qx::profiles::ui
