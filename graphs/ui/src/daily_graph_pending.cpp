// Stands in for the daily activity graph until it is part of this build: nothing opens.
#include "graphs/ui/daily_graph_window.h"

namespace qx::graphs::ui {

bool OpenDailyGraph(app::windows::ConsoleSession& console, LocalHistory& history, int dayIndex) {
    (void)console;
    (void)history;
    (void)dayIndex;
    return false;
}

void CloseDailyGraph(app::windows::ConsoleSession& console) { (void)console; }

}  // namespace qx::graphs::ui
