// The help file: WinHelp's QUORUMIX.HLP replaced by a small index file of our own in the help
// folder. Each line of the index is "context page-file title" (context 0 is the contents); the
// pages are HTML files beside it. A missing index, an unknown context or a missing page is a
// failure the caller reports (text 348).
#pragma once

#include <optional>
#include <string>

namespace qx::ui {

struct HelpTopic {
    unsigned context = 0;
    std::string page;  // full path of the HTML page
    std::string title;
};

// Finds the page of context in the help file file (a name like "QUORUMIX.HLP", looked up in
// directory case-insensitively).
std::optional<HelpTopic> FindHelpTopic(const std::string& directory, const std::string& file,
                                       unsigned context);

}  // namespace qx::ui
