// The daily activity graph (window class "Graph1ViewClass"): one day of the local history's
// half-hour table, opened from a day column of the history graph window.
#pragma once

#include "console/console_session.h"
#include "graphs/history_tables.h"

namespace qx::graphs::ui {
// Opens the daily activity graph (Graph1ViewClass) on day `dayIndex` (0 = the first day of the
// history's range), or moves the open one to that day. False when it could not open.
bool OpenDailyGraph(console::ConsoleSession& console, LocalHistory& history, int dayIndex);
// Closes the daily graph if it is open (the history window calls it when it closes).
void CloseDailyGraph(console::ConsoleSession& console);
}  // namespace qx::graphs::ui
