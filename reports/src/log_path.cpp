/*
 * Builds the log path in the form the mode asks for, and takes the chosen file name off it again.
 */
#include "reports/log_path.h"

namespace qx::reports {

std::string BuildLogPath(int mode, const LogPathInputs& in) {
    // An empty result means that no meter path is set.
    if (!in.meterPath || in.meterPath->empty()) return {};
    std::string value = *in.meterPath;
    if (mode == kLogPathAsStored) return value;
    if (value.back() != '\\') value += '\\';

    std::string directory;
    if (in.isNT) {
        directory = "\\\\" + in.serverName + "\\" + value;
    } else if (mode == kLogPathWithChoice && in.uncPathsNeeded) {
        std::string unc = value;
        if (size_t colon = unc.find(':'); colon != std::string::npos) unc.erase(colon, 1);
        directory = "\\\\" + in.serverName + "\\" + unc;
    } else {
        directory = value;
    }
    if (mode == kLogPathWithChoice) directory += in.currentChoice;
    return directory;
}

std::string LogDirectoryOf(const std::string& path, const std::string& choice) {
    // A path that does not end in the choice is returned whole.
    if (path.size() >= choice.size() &&
        path.compare(path.size() - choice.size(), choice.size(), choice) == 0)
        return path.substr(0, path.size() - choice.size());
    return path;
}

}  // namespace qx::reports
