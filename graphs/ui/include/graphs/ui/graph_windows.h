// RegisterGraphWindows: the history graphs' one entry point into the console — SELECT_HLS on
// menu command 471 (and its toolbar button), which opens the history graph window, with the
// local history's tables for the whole run; the console's exit sequence closes the history
// window and releases the tables.
#pragma once

#include "console/console_session.h"

namespace qx::graphs::ui {

void RegisterGraphWindows(console::ConsoleSession& session);

}  // namespace qx::graphs::ui
