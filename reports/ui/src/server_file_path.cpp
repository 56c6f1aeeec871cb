#include "reports/ui/server_file_path.h"

#include <algorithm>
#include <cctype>

#include "reports/session/report_session.h"

namespace qx::reports::ui {

bool IsServerPath(const std::string& name) {
    if (name.starts_with("\\\\")) return true;
    const size_t colon = name.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    return std::all_of(name.begin(), name.begin() + static_cast<long>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::string ServerPathOnThisMachine(console::ConsoleSession& console, const std::string& path) {
    std::string unc = path;
    if (!unc.starts_with("\\\\")) {
        // "SYS:\REPORTS\MARCH.TXT" is "\\SERVER\SYS\REPORTS\MARCH.TXT" on the current server.
        std::erase(unc, ':');
        unc = "\\\\" + console.state().ServerName + "\\" + unc;
    }
    session::ReportSession session(console.context(), console.currentLogChoice);
    return session.Resolver()(unc).string();
}

}  // namespace qx::reports::ui
