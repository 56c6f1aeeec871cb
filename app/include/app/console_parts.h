// The one list of the console's subsystems: each plugs its windows into the console session
// through one registration entry point. OpenConsole calls RegisterConsoleParts, so the Qt program
// and the headless test console register the same parts. Profiles, administration, graphs and
// global licenses join the list with their own Register…Windows as they come.
#pragma once

#include "console/console_session.h"

namespace qx::app {

void RegisterConsoleParts(console::ConsoleSession& session);

}  // namespace qx::app
