/*
 * Looks up a help page by context number in a plain-text index file and stops at the first
 * matching entry. The index is found by name without regard to case; a folder that cannot be
 * opened leaves the path empty, so the answer is no topic.
 */
#include "ui/help.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/text_case.h"

namespace qx::ui {
std::optional<HelpTopic> FindHelpTopic(const std::string& directory, const std::string& file,
                                       unsigned context) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path index;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.is_regular_file(ec) && EqualsNoCase(entry.path().filename().string(), file))
            index = entry.path();
    if (index.empty()) return std::nullopt;
    std::ifstream in(index);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // An entry holds number, page and title: "12 intro.htm Getting started" yields page
        // intro.htm and the rest of the line as title.
        std::istringstream fields(line);
        unsigned number = 0;
        std::string page;
        if (!(fields >> number >> page) || number != context) continue;
        std::string title;
        std::getline(fields >> std::ws, title);
        const fs::path full = index.parent_path() / page;
        // A page must stay inside the help folder.
        if (page.find("..") != std::string::npos || !fs::is_regular_file(full, ec))
            return std::nullopt;
        return HelpTopic{context, full.string(), title};
    }
    return std::nullopt;
}

}  // namespace qx::ui
