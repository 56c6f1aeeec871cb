// Where a gathering with activity goes next: the history graph window (class
// "HistoryViewClass", history_window.h) on the gathered tables.
#pragma once

#include "console/console_session.h"
#include "graphs/history_tables.h"

namespace qx::graphs::ui {

inline constexpr const char* kHistoryViewClass = "HistoryViewClass";

// Whether a history graph window is open (a new gathering is refused while it is).
bool IsHistoryWindowOpen(console::ConsoleSession& console, const LocalHistory& history);

// Opens the history graph window on `history` (which then marks HistoryWindowOpened and, on
// closing, HistoryWindowClosed). False when no window opened: the caller clears the license.
bool OpenHistoryWindow(console::ConsoleSession& console, LocalHistory& history);

}  // namespace qx::graphs::ui
