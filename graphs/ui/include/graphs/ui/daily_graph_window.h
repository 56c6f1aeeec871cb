// The daily activity graph (Graph1ViewClass): one day of a local history by half hour.
#pragma once

#include "console/console_session.h"
#include "graphs/history_tables.h"

namespace qx::graphs::ui {
// Opens the daily activity graph (Graph1ViewClass) on day `dayIndex` (0 = the first day of the
// history's range), or moves the open one to that day. False when it could not open.
bool OpenDailyGraph(app::windows::ConsoleSession& console, LocalHistory& history, int dayIndex);
// Closes the daily graph if it is open (the history window calls it when it closes).
void CloseDailyGraph(app::windows::ConsoleSession& console);
}
