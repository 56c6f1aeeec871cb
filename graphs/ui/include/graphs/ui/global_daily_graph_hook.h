// The daily graph of a global history (mode 56: the 24 hours of a day with the highest number
// of concurrent users across the servers) is drawn from the hourly table of the global
// summaries, which come with the global-license windows. Until then this entry opens nothing
// and says that it is not available; the daily graph window knows the mode and draws a global
// day as an empty window.
#pragma once

#include <string>

#include "console/console_session.h"

namespace qx::graphs::ui {

inline constexpr const char* kGlobalDailyGraphNotAvailableText =
    "The global daily graph is not available in this version of Quorumix.";

// Opens the daily graph of day `dayIndex` (0..`lastDayIndex`) of the global history of
// `license`. Not built yet: shows the text above and answers false.
bool OpenGlobalDailyGraph(console::ConsoleSession& console, int dayIndex, int lastDayIndex,
                          const std::string& license);

}  // namespace qx::graphs::ui
