// The global day is not part of this build: the entry answers with the console's message.
#include "graphs/ui/global_daily_graph_hook.h"

namespace qx::graphs::ui {

bool OpenGlobalDailyGraph(console::ConsoleSession& console, int dayIndex, int lastDayIndex,
                          const std::string& license) {
    (void)dayIndex;
    (void)lastDayIndex;
    (void)license;
    console.context().Show(kGlobalDailyGraphNotAvailableText, console.state().Caption,
                           ::qx::ui::MessageIcon::Information);
    return false;
}

}  // namespace qx::graphs::ui
