// The history graph window is not part of this build yet: a gathering with activity ends with
// the console's message that the window is not available. Replaced by the window's own opening
// when the history graph comes.
#include "graphs/ui/history_window_hook.h"

#include "graphs/history_texts.h"

namespace qx::graphs::ui {

bool IsHistoryWindowOpen(app::windows::ConsoleSession& console, const LocalHistory& history) {
    return history.historyWindowOpen || console.system().FindWindow(kHistoryViewClass) != nullptr;
}

bool OpenHistoryWindow(app::windows::ConsoleSession& console, LocalHistory& history) {
    (void)history;
    console.context().Show(kHistoryWindowNotAvailableText, console.state().Caption,
                           ::qx::ui::MessageIcon::Information);
    return false;
}

}  // namespace qx::graphs::ui
